"""The garage in the menu scene: its controller, the tab strip, the upgrade panel with its
bars, one panel per item family with every item's picture, lock and price, the showroom
camera's drag area and the showroom coach that wears the looks.

How menu.py uses it (the smallest hooks):

    store_root():  children  [title, back] + garage.store_children()
    menu_scene():  objects   ... + garage.scene_objects()
    cameras():     the store camera's components  + [garage.showroom_camera()]
    showroom():    garage.showroom_coach(door())  in place of the plain showroom bus

`VehicleSelection` sits on an object of its own that is active from the menu's load, so its
first-frame restore dresses the shared materials before any level is played.
"""

from .common import binding, button, image, label, obj, rect, stretch, text
from . import coach
from . import garage_items as items

CONTROLLER = "garage"
CAMERA = "storeCamera"
SHOWROOM_BUS = "showroomBus"
NOT_ENOUGH = "garageNotEnough"  # the garage's popup (menu.py), which hides itself

TAB = (40, 60, 100, 235)
PANEL = (16, 22, 36, 225)
BUY = (214, 120, 30, 240)
GREY = (70, 70, 80, 235)
LOCK = (0, 0, 0, 150)
IN_USE_FRAME = (255, 214, 64, 60)

# The item panels stand in a narrow column on the right, three items a row, with the title and
# the back button in one row on top: the rest of the screen, even at 4:3, shows the coach
# (ShowroomFraming slides the picture into it).
COLUMNS = 3
CELL_W, CELL_H, CELL_GAP = 104, 100, 6
PANEL_PAD = 11
PANEL_W = COLUMNS * CELL_W + (COLUMNS - 1) * CELL_GAP + 2 * PANEL_PAD
TITLE_H = 58

SKIN_PRICE, COLOR_PRICE, SEAT_PRICE, TYRE_PRICE, RIM_PRICE, LOGO_PRICE, PACK_PRICE = (
    15000, 10000, 20000, 10000, 10000, 10000, 10000)

# The showroom camera's request per tab (1 to 7), as the camera's preset moves frame each family:
# 6 ends square on the door side, where the wheels' pictures and the logo face the camera; 7 is
# the seat camera.
CAMERA_MOVES = {"upgrades": 1, "skins": 2, "colors": 2, "seats": 7, "tyres": 6, "rims": 6, "logos": 6, "packs": 2}

# Close-ups of the garage camera (ShowroomFraming): (panel, shown while, subject, distance, lift).
# The wheels close up on the tyre and rim tabs; the roof from above while the roof's pack is on.
FOCUS = [("garageTyrePanel", "garageTyrePanel", "showWheelFrontR", 4.2, 0.4),
         ("garageRimPanel", "garageRimPanel", "showWheelFrontR", 4.2, 0.4),
         ("garagePacksPanel", "showPack4", "showPack4", 11.0, 8.0)]

SEAT_CAM_AT, SEAT_CAM_TURN, SEAT_CAM_FOV = (5.0, 4.7, 1.0), (36, -90, 0), 60.0

UPGRADES = [("Engine", "EngineUpgrade"), ("Nitro", "NitroUpgrade"), ("Handling", "HandlingUpgrade"),
            ("Speed", "SpeedUpgrade")]
# The bus's fixed performance bars: top speed, handling, acceleration, grip.
SPECS = [("Top speed", "top", 0.72), ("Handling", "handle", 0.55), ("Acceleration", "accel", 0.6),
         ("Grip", "grip", 0.8)]


def call(method, arg=None):
    b = binding(method, CONTROLLER, "VehicleSelection")
    if arg is not None:
        b["arg"] = arg
    return b


def show(id_):
    return binding("Show", id_, "MenuPanel")


def hide(id_):
    return binding("Hide", id_, "MenuPanel")


def camera_call(method):
    return binding(method, CAMERA, "RG_RotateAround")


def sprite_image(sprite):
    return {"type": "Image", "sprite": sprite, "color": [255, 255, 255, 255], "raycastTarget": False}


def colour_image(rgb):
    return {"type": "Image", "color": list(rgb) + [255], "raycastTarget": False}


# ---------------------------------------------------------------- item families


class Family:
    """One item family's panel: ids, pictures and the operations its buttons call."""

    def __init__(self, key, title, names, price, preview, choose, buy, back, first_free=True, picture=None,
                 buy_arg=lambda i: i):
        self.key, self.title, self.names, self.price = key, title, names, price
        self.preview, self.choose, self.buy, self.back = preview, choose, buy, back
        self.first_free, self.picture, self.buy_arg = first_free, picture, buy_arg

    def panel_id(self):
        return f"garage{self.key.capitalize()}Panel"

    def choose_id(self, i):
        return f"garage{self.key}Choose{i}"

    def buy_id(self, i):
        return f"garage{self.key}Buy{i}"

    def lock_id(self, i):
        return f"garage{self.key}Lock{i}"

    def cell(self, i, layout):
        owned = self.first_free and i == 0
        picture = obj(f"garage{self.key}Picture{i}", "Picture", [rect((0, 0), (1, 1), size=(-10, -30), position=(0, 9)),
                                                                  self.picture(i)])
        name = label(f"garage{self.key}Name{i}", "Name", self.names[i],
                     rect((0.5, 0), pivot=(0.5, 0), position=(0, 2), size=(CELL_W - 4, 22)), size=15)
        # "Use" on an owned item (child 0); the garage swaps it for the in-use mark (child 1) on the
        # item the bus wears.
        in_use = obj(f"garage{self.key}InUse{i}", "InUse", [stretch(), image(IN_USE_FRAME)], [
            label(f"garage{self.key}InUseText{i}", "Text", "In use",
                  rect((1, 1), pivot=(1, 1), position=(-3, -3), size=(62, 22)), size=15, bold=True,
                  color=(255, 214, 64, 255)),
        ], active=False)
        choose = obj(self.choose_id(i), "Choose", [stretch(), image((255, 255, 255, 0)),
                                                   {"type": "Button", "onClick": [call(self.choose, i)]}],
                     [label(f"garage{self.key}Use{i}", "Text", "Use",
                            rect((1, 1), pivot=(1, 1), position=(-4, -4), size=(44, 22)), size=16, bold=True,
                            color=(120, 230, 140, 255)), in_use], active=owned)
        buy = button(self.buy_id(i), "Buy", f"Buy {self.price}", rect((0.5, 0), pivot=(0.5, 0), position=(0, 26),
                                                                    size=(CELL_W - 6, 38)),
                     [call(self.buy, self.buy_arg(i))], color=BUY, active=False)
        buy["components"].append({"type": "MenuPanel"})
        buy["children"][0]["components"][1]["fontSize"] = 18
        lock = obj(self.lock_id(i), "Lock", [stretch(), image(LOCK),
                                             {"type": "Button", "onClick": [call(self.preview, i), show(self.buy_id(i))]}],
                   [label(f"garage{self.key}Locked{i}", "Text", f"{self.price}",
                          rect((0.5, 1), pivot=(0.5, 1), position=(0, -6), size=(CELL_W - 8, 22)), size=17, bold=True,
                          color=(255, 214, 64, 255)), buy], active=not owned)
        return obj(f"garage{self.key}Cell{i}", f"Item{i}", [layout, image((255, 255, 255, 30))],
                   [picture, name, choose, lock])

    def panel(self):
        cells = [self.cell(i, cell_rect(i, CELL_H)) for i in range(len(self.names))]
        rows = (len(self.names) + COLUMNS - 1) // COLUMNS
        return family_panel(self.panel_id(), self.title, cells, [call(self.back)],
                            TITLE_H + rows * (CELL_H + CELL_GAP) + CELL_GAP)


def cell_rect(i, height):
    row, col = divmod(i, COLUMNS)
    return rect((0, 1), pivot=(0, 1), position=(PANEL_PAD + (CELL_W + CELL_GAP) * col,
                                                -TITLE_H - (height + CELL_GAP) * row), size=(CELL_W, height))


def family_panel(id_, title, children, back_calls, height):
    header = label(id_ + "Title", "Title", title, rect((0, 1), pivot=(0, 1), position=(14, -6), size=(196, 46)),
                   size=30, bold=True, align="left")
    back = button(id_ + "Back", "BackButton", "Back", rect((1, 1), pivot=(1, 1), position=(-PANEL_PAD, -6),
                                                         size=(112, 46)),
                  back_calls + [camera_call("backTargetFun"), call("ShowStorePanel")], color=GREY)
    return obj(id_, title.replace(" ", ""), [rect((1, 0.5), pivot=(1, 0.5), position=(-12, -40),
                                                  size=(PANEL_W, height)),
                                             image(PANEL), {"type": "MenuPanel"}], [header] + children + [back],
               active=False)


def families():
    return [
        Family("skin", "Skins", items.SKINS, SKIN_PRICE, "SkinLockTex", "SkinTex", "BuySkinMethod", "backSkin",
               picture=lambda i: sprite_image(items.skin_name(i))),
        Family("color", "Paint", [f"Colour {i}" for i in range(len(items.PAINT))], COLOR_PRICE, "SkinLockColor",
               "SkinColor", "BuyColorMethod", "backColor", picture=lambda i: colour_image(items.PAINT[i])),
        Family("seat", "Seat covers", items.SEATS, SEAT_PRICE, "SeatLockTex", "SeatTex", "BuySeatMethod", "backSeat",
               picture=lambda i: sprite_image(items.seat_name(i))),
        Family("tyre", "Tyres", items.TYRES, TYRE_PRICE, "TyreLockTex", "TyreTex", "BuyTyreMethod", "backTyre",
               picture=lambda i: sprite_image(items.tyre_name(i))),
        Family("rim", "Rims", items.RIMS, RIM_PRICE, "RimLockTex", "RimTex", "BuyRimMethod", "backRim",
               picture=lambda i: sprite_image(items.rim_name(i))),
        # Logos have no free one; logo k is button and picture k - 1, its buy takes k.
        Family("logo", "Logos", items.LOGOS, LOGO_PRICE, "LogoLockTex", "LogoTex", "BuyLogoMethod", "backLogo",
               first_free=False, picture=lambda i: sprite_image(items.logo_name(i)), buy_arg=lambda i: i + 1),
    ]


# ---------------------------------------------------------------- design packs


PACK_CELL_H = 180


def pack_buy_id(i):
    return f"garagePackBuy{i}"


def pack_unlock_id(i):
    return f"garagePackPrice{i}"


def packs_panel():
    cells = []
    for i, name in enumerate(items.PACKS):
        layout = cell_rect(i, PACK_CELL_H)
        picture = obj(f"garagePackPicture{i}", "Picture", [rect((0.5, 1), pivot=(0.5, 1), position=(0, -8),
                                                                size=(CELL_W - 8, 40)), sprite_image(items.pack_name(i))])
        try_ = button(f"garagePackTry{i}", "Try", name, rect((0.5, 1), pivot=(0.5, 1), position=(0, -54),
                                                             size=(CELL_W - 6, 42)), [call("PersonalizeFun", i)],
                      color=TAB)
        try_["children"][0]["components"][1]["fontSize"] = 18
        price = label(pack_unlock_id(i), "Price", f"{PACK_PRICE} coins",
                      rect((0.5, 1), pivot=(0.5, 1), position=(0, -102), size=(CELL_W - 6, 24)), size=16, bold=True,
                      color=(255, 214, 64, 255))
        price["active"] = False
        buy = button(pack_buy_id(i), "Buy", "Buy", rect((0.5, 1), pivot=(0.5, 1), position=(0, -130),
                                                      size=(CELL_W - 8, 42)),
                     [call("BuyDesignMethod", i)], color=BUY, active=False)
        cells.append(obj(f"garagePackCell{i}", f"Pack{i}", [layout, image((255, 255, 255, 30))],
                         [picture, try_, price, buy]))
    rows = (len(items.PACKS) + COLUMNS - 1) // COLUMNS
    return family_panel("garagePacksPanel", "Design packs", cells, [call("PersonalizeBack")],
                        TITLE_H + rows * (PACK_CELL_H + CELL_GAP) + CELL_GAP)


# ---------------------------------------------------------------- upgrades

UPGRADE_ROW_H, UPGRADE_ROW_STEP = 84, 90
SPEC_STEP = 30
SPEC_BAR_X = PANEL_PAD + 136
SPEC_BAR_W = PANEL_W - SPEC_BAR_X - PANEL_PAD - 4


def upgrade_panel():
    rows = []
    row_w = PANEL_W - 2 * PANEL_PAD
    for r, (name, method) in enumerate(UPGRADES):
        # Level (child 0) and price (child 1) first, as the garage reads them; the name and the
        # level on top, the price and the button under them.
        rows.append(obj(f"garageUpgradeRow{r}", name, [rect((0, 1), pivot=(0, 1),
                                                            position=(PANEL_PAD, -TITLE_H - UPGRADE_ROW_STEP * r),
                                                            size=(row_w, UPGRADE_ROW_H)), image((255, 255, 255, 25))], [
            label(f"garageUpgradeLevel{r}", "Level", "Lvl 0", rect((1, 1), pivot=(1, 1), position=(-12, -4),
                                                                   size=(110, 36)), size=22, align="right"),
            label(f"garageUpgradePrice{r}", "Price", "$0", rect((0, 0), pivot=(0, 0), position=(12, 6),
                                                                size=(150, 36)), size=22, color=(255, 214, 64, 255),
                  align="left"),
            label(f"garageUpgradeName{r}", "Name", name, rect((0, 1), pivot=(0, 1), position=(12, -4),
                                                              size=(170, 36)), size=24, bold=True, align="left"),
            button(f"garageUpgradeButton{r}", "UpgradeButton", "Upgrade",
                   rect((1, 0), pivot=(1, 0), position=(-8, 6), size=(140, 40)), [call(method)], color=BUY),
        ]))
    holder = obj("garageUpgradeRows", "Rows", [stretch()], rows)
    bars = []
    top = TITLE_H + UPGRADE_ROW_STEP * len(UPGRADES) + 4
    for k, (name, field, _) in enumerate(SPECS):
        y = -top - SPEC_STEP * k
        bars.append(label(f"garageSpecName{k}", name, name, rect((0, 1), pivot=(0, 1), position=(PANEL_PAD + 2, y),
                                                                 size=(128, 28)), size=18, align="left"))
        bars.append(obj(f"garageSpecBack{k}", "BarBack", [rect((0, 1), pivot=(0, 1), position=(SPEC_BAR_X, y - 6),
                                                               size=(SPEC_BAR_W, 16)), image((255, 255, 255, 40))]))
        bars.append(obj(f"garageSpec{field}", "Bar", [rect((0, 1), pivot=(0, 1), position=(SPEC_BAR_X, y - 6),
                                                           size=(SPEC_BAR_W, 16)), image((90, 200, 120, 255))]))
    specs = {"type": "CarSpecs", "upgradePannal": "garageUpgradeRows", "carNumb": 0}
    for _, field, value in SPECS:
        specs[field] = f"garageSpec{field}"
        specs[field + "Value"] = value
    panel = family_panel("garageUpgradePanel", "Upgrades", bars, [], top + SPEC_STEP * len(SPECS) + CELL_GAP)
    panel["components"].append(specs)
    # The rows are the panel's first child, as the garage reads them.
    panel["children"].insert(0, holder)
    return panel


# ---------------------------------------------------------------- tabs, drag area, controller

TABS = [("upgrades", "Upgrades", "garageUpgradePanel"), ("skins", "Skins", "garageSkinPanel"),
        ("colors", "Paint", "garageColorPanel"), ("seats", "Seats", "garageSeatPanel"),
        ("tyres", "Tyres", "garageTyrePanel"), ("rims", "Rims", "garageRimPanel"), ("logos", "Logos", "garageLogoPanel"),
        ("packs", "Design packs", "garagePacksPanel")]


def tab_strip():
    buttons = []
    for k, (key, caption, panel) in enumerate(TABS):
        buttons.append(button(f"garageTab{k}", caption.replace(" ", ""), caption,
                              rect((0, 1), pivot=(0, 1), position=(0, -60 * k), size=(220, 52)),
                              [call("Cameratargets", CAMERA_MOVES[key]), show(panel), hide("garageTabs")], color=TAB))
    return obj("garageTabs", "Tabs", [rect((0, 0.5), pivot=(0, 0.5), position=(24, 0), size=(220, 480)),
                                      {"type": "MenuPanel"}], buttons)


def drag_area():
    """The whole screen under the panels: a press here drags the showroom camera round."""
    return obj("garageDragArea", "DragArea", [stretch(), {"type": "Button", "onClick": [],
                                                          "onPointerDown": [camera_call("DragStart")],
                                                          "onPointerUp": [camera_call("DragEnd")]}])


def wallet():
    return obj("garageWallet", "Wallet", [rect((1, 1), pivot=(1, 1), position=(-24, -20), size=(260, 64)),
                                          image((0, 0, 0, 150)), {"type": "GarageWallet", "youHave": "garageYouHave"}], [
        label("garageYouHave", "youHave", "", stretch(), size=34, bold=True, color=(255, 214, 64, 255)),
    ])


def store_children():
    return [drag_area(), tab_strip(), upgrade_panel()] + [f.panel() for f in families()] + [packs_panel(), wallet()]


def panel_ids():
    return [panel for _, _, panel in TABS]


WHEELS = [("FrontL", True), ("FrontR", False), ("RearL", True), ("RearR", False)]


def controller():
    fams = {f.key: f for f in families()}
    fields = {
        "type": "VehicleSelection",
        "upgradePanal": "garageUpgradePanel",
        "youHave": "garageYouHave",
        "upgrade": "garageUpgrade",
        "error": "garageError",
        "SkinMat": "SkinMat",
        "SkinLockMat": "SkinLockMat",
        "SeatMat": "SeatMat",
        "SeatLockMat": "SeatLockMat",
        "skinTexture": [items.skin_name(i) for i in range(len(items.SKINS))],
        "seatTexture": [items.seat_name(i) for i in range(len(items.SEATS))],
        "tyres": [items.tyre_name(i) for i in range(len(items.TYRES))],
        "rims": [items.rim_name(i) for i in range(len(items.RIMS))],
        "tyreRenderer": [f"showWheel{w}Tyre" for w, _ in WHEELS],
        "rimRenderer": [f"showWheel{w}Rim" for w, _ in WHEELS],
        "logos": [items.logo_name(i) for i in range(len(items.LOGOS))],
        "logoRenderer": coach.logo_renderer_id("show"),
        "LogoObject": "showLogo",
        "notEnoughMsg": NOT_ENOUGH,
        "BuyDesignButton": [pack_buy_id(i) for i in range(len(items.PACKS))],
        "DesignUnlockButton": [pack_unlock_id(i) for i in range(len(items.PACKS))],
        "Personalize": coach.pack_ids("show"),
        "ButtonSound": "buttonSound",
        "storepanel": "garageTabs",
        "storeOtherPanels": panel_ids(),
    }
    for key, field in (("skin", "Skin"), ("color", "Color"), ("seat", "Seat"), ("tyre", "Tyre"), ("rim", "Rim"),
                       ("logo", "Logo")):
        f = fams[key]
        fields[f"Buy{field}Button"] = [f.buy_id(i) for i in range(len(f.names))]
        fields[f"{field}UnlockButton"] = [f.choose_id(i) for i in range(len(f.names))]
    return obj(CONTROLLER, "VehicleSelection", [{"type": "AudioSource", "clip": "garageUpgrade", "volume": 1.0},
                                                fields])


def scene_objects():
    return [controller()]


def showroom_camera():
    # Yaw 360 faces the coach's nose: the preset moves turn from there (310 to 500).
    return {"type": "RG_RotateAround", "target": "showroomTarget", "distance": 16.0, "SeatCam": "garageSeatCam",
            "rotationSpeed": 0.3}


def showroom_framing():
    """On the garage camera: the coach slides into the part of the screen the open panel leaves."""
    return {"type": "ShowroomFraming", "showpiece": SHOWROOM_BUS, "panels": ["garageTabs"] + panel_ids(),
            "focusPanels": [f[0] for f in FOCUS], "focusShown": [f[1] for f in FOCUS],
            "focusPoints": [f[2] for f in FOCUS], "focusDistance": [f[3] for f in FOCUS],
            "focusLift": [f[4] for f in FOCUS]}


def showroom_coach(door):
    """The showroom's coach, turned to face the garage camera, with the seat camera inside."""
    wheels = []
    for w, left in WHEELS:
        axle = "Front" if w.startswith("Front") else "Rear"
        x = -1.15 if left else 1.15
        z = coach.WHEEL_Z[0] if axle == "Front" else coach.WHEEL_Z[1]
        wheel = obj(f"showWheel{w}", f"Wheel{w}", [{"type": "MeshRenderer", "mesh": "cylinder", "material": "Tyre"}],
                    coach.wheel_pictures(f"showWheel{w}", left), position=(x, 0.55, z), scale=(1.1, 0.15, 1.1),
                    rotation=(0, 0, 90))
        wheels.append(wheel)
    # Outside the door side, above the coach, looking down through the windows at the seats;
    # toward the nose, so the seats stand left of the panel on the right.
    seat_cam = obj("garageSeatCam", "SeatCam", [{"type": "Camera", "fieldOfView": SEAT_CAM_FOV, "farClipPlane": 60.0,
                                                 "viewport": [0, 0, 1, 1], "depth": 1.0}],
                   position=SEAT_CAM_AT, rotation=SEAT_CAM_TURN, active=False)
    target = obj("showroomTarget", "CameraTarget", [], position=(0, 1.6, 0))
    parts = (coach.shell("show", "SkinLockMat") + [coach.rear_door("show", "SkinLockMat"), door] +
             [coach.floor("show")] + coach.seat_rows("show", "SeatLockMat") + wheels + [coach.logo("show")] + coach.packs("show") +
             [seat_cam, target])
    return obj(SHOWROOM_BUS, "ShowroomBus", [], parts, position=(0, 0.3, 0), rotation=(0, 180, 0))


def level_bus_design(prefix):
    """The level bus's GameplayBusDesign, with the same pictures in the same order."""
    wheels = [f"wheel{w}" for w, _ in WHEELS]
    return {
        "type": "GameplayBusDesign",
        "LogoObject": f"{prefix}Logo",
        "logoRenderer": coach.logo_renderer_id(prefix),
        "logos": [items.logo_name(i) for i in range(len(items.LOGOS))],
        "tyres": [items.tyre_name(i) for i in range(len(items.TYRES))],
        "tyreRenderer": [f"{w}Tyre" for w in wheels],
        "rims": [items.rim_name(i) for i in range(len(items.RIMS))],
        "rimRenderer": [f"{w}Rim" for w in wheels],
        "Personalize": coach.pack_ids(prefix),
    }


def level_bus_dressing(prefix):
    """The logo and the design packs on the level's bus, hidden until owned."""
    return [coach.logo(prefix)] + coach.packs(prefix)


def assets():
    return {}
