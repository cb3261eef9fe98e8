"""The menu scene (scene 0): the showroom, the main menu, the garage root and their popups."""

from . import audio_scene
from .common import *  # noqa: F401,F403
from .level import LEVELS
from . import assists_panel, garage, help_panel, menu_choice, menu_daily, menu_offers, menu_profile, route_levels
from .menu_parts import GREEN, GREY, MENU, ORANGE, blocker, command, dialog, hidden, menu_call, panel_call, popup


MODES = ["City", "Hills", "Coast"]
MODE_PRICE = 70000

# What each level of each mode is called. The passengers a description counts are the level
# scene's own (`route_levels.PASSENGERS`, its `lvlCount`), so the menu never promises another number.
LEVEL_NAMES = [
    ["the depot loop", "the school run", "the high street", "the market run", "the hospital shuttle",
     "the stadium crowd", "the night shift", "under the bridge", "the airport link", "the rush hour"],
    ["the valley road", "the farm lanes", "the quarry climb", "the lakeside bend", "the village fair",
     "the pass in fog", "the orchard run", "the timber track", "the ridge road", "the summit hotel"],
    ["the harbour loop", "the beach huts", "the lighthouse lane", "the ferry connection", "the fish market",
     "the cliff road", "the surf camp", "the pier festival", "the storm detour", "the coast express"],
]

DRIVER_PRICES = [10100, 11500, 12000, 13300, 14200, 15000, 16600, 17600, 18900, 19900]

# The door slides back along the body when it opens.
DOOR_CLOSED = (1.26, 1.55, 4.6)
DOOR_OPEN = (1.32, 1.55, 3.45)
DOOR_OUT = (1.32, 1.55, 4.6)
DOOR_SECONDS = 0.6

# Camera poses: position and Euler angles. The move into the garage ends before the garage
# camera takes over (1.1 s after the press).
# It stands back far enough, and looks right of the coach, so the coach shows whole in the gap
# between the mode and level panels at 4:3 too.
MENU_VIEW = ((-7.97, 2.83, -15.3), (4.5, 38.7, 0.0))
# Where the showroom camera's orbit starts (yaw just under 360, the coach's nose).
GARAGE_VIEW = ((0.14, 4.13, -15.84), (8.0, -0.5, 0.0))
CAMERA_MOVE_SECONDS = 1.0

# The menu is laid out for the narrowest screen, 4:3 (960 x 720 canvas pixels): the mode panel
# holds the left edge, the level panel the right, and the showroom coach shows between them;
# wider screens only widen that gap. Rows from the top: the top bar, the profile card and tabs,
# the panels, the bottom bar.
TOP_BUTTON = (112, 64)
PANEL_TOP = -172
PANEL_HEIGHT = 440
MODE_WIDTH = 240
LEVEL_WIDTH = 340


# ---------------------------------------------------------------- the showroom


def keys(t0, a, t1, b):
    return [[t0] + list(a), [t1] + list(b)]


def door():
    close = {"name": "DoorClose", "loop": False, "tracks": [{"path": "", "position": [
        [0.0] + list(DOOR_OPEN), [DOOR_SECONDS / 2] + list(DOOR_OUT), [DOOR_SECONDS] + list(DOOR_CLOSED)]}]}
    open_ = {"name": "DoorOpen", "loop": False, "tracks": [{"path": "", "position": [
        [0.0] + list(DOOR_CLOSED), [DOOR_SECONDS / 2] + list(DOOR_OUT), [DOOR_SECONDS] + list(DOOR_OPEN)]}]}
    animator = {"type": "Animator", "defaultClip": "", "clips": [close, open_], "states": [
        {"parameter": "doorclose", "clip": "DoorClose"},
        {"parameter": "dooropen", "clip": "DoorOpen"},
    ]}
    return obj("busDoor", "BusDoor", [mesh("cube", "Glass"), animator], position=DOOR_OPEN, scale=(0.05, 2.1, 1.1))


def showroom():
    floor = shape("showFloor", "Floor", "cube", "ShowroomFloor", (0, -0.05, 0), (40, 0.1, 40))
    turntable = shape("turntable", "Turntable", "cylinder", "Turntable", (0, 0.15, 0), (14, 0.15, 14))
    back = shape("showBackWall", "BackWall", "cube", "ShowroomWall", (0, 5, 14), (40, 10, 0.2))
    left = shape("showLeftWall", "LeftWall", "cube", "ShowroomWall", (14, 5, 0), (0.2, 10, 40))
    return obj("showroom", "Showroom", [], [floor, turntable, back, left, garage.showroom_coach(door())])


def cameras():
    (menu_pos, menu_rot), (garage_pos, garage_rot) = MENU_VIEW, GARAGE_VIEW
    move = {"name": "ToGarage", "loop": False, "tracks": [{
        "path": "",
        "position": keys(0.0, menu_pos, CAMERA_MOVE_SECONDS, garage_pos),
        "rotation": keys(0.0, menu_rot, CAMERA_MOVE_SECONDS, garage_rot),
    }]}
    start = obj("startCamera", "StartCamera", [
        camera(fov=60.0, far=500.0),
        {"type": "Animator", "defaultClip": "", "clips": [move], "states": [{"parameter": "Menu", "clip": "ToGarage"}]},
        {"type": "MenuCamera"},
    ], position=menu_pos, rotation=menu_rot, tag="MainCamera")
    store = obj("storeCamera", "StoreCamera", [camera(fov=60.0, far=500.0), garage.showroom_camera(),
                                               garage.showroom_framing()],
                position=garage_pos, rotation=garage_rot,
                active=False)
    return [start, store]


# ---------------------------------------------------------------- the main panel


def coins_box(id_, name, layout):
    return obj(id_ + "Box", name + "Box", [layout, image((0, 0, 0, 150))], [
        label(id_, name, "0", stretch(), size=34, bold=True, color=(255, 214, 64, 255)),
    ])


def top_right(k):
    """The k-th button of the top bar's right-hand group, from the right."""
    return rect((1, 1), pivot=(1, 1), position=(-24 - (TOP_BUTTON[0] + 12) * k, -20), size=TOP_BUTTON)


def top_bar():
    coins = coins_box("totalCoins", "totalCoins", rect((0, 1), pivot=(0, 1), position=(24, -20), size=(200, 64)))
    # The title fills the gap between the coins and the right-hand group, shrinking on narrow screens.
    left, right = 236, 24 + 3 * (TOP_BUTTON[0] + 12)
    title = label("title", "Title", "Coachline", rect((0, 1), (1, 1), pivot=(0.5, 1), position=((left - right) / 2, -20),
                                                      size=(-(left + right), 64)), size=60, bold=True)
    settings = button("settingsButton", "SettingsButton", "Settings", top_right(0),
                      [panel_call("settingsPanel", "Show")], color=GREY)
    leave = button("exitButton", "ExitButton", "Exit", top_right(1), [panel_call("exitDialog", "Show")], color=GREY)
    return [coins, title, settings, leave, audio_scene.menu_sound_button(panel_call, top_right(2))]


def bottom_bar():
    links = [("policyButton", "PolicyButton", "Privacy", "policy"),
             ("moreButton", "MoreGamesButton", "More games", "more"),
             ("rateButton", "RateUsButton", "Rate us", "rateus")]
    out = [button(id_, name, caption, rect((0, 0), pivot=(0, 0), position=(24 + 144 * i, 24), size=(136, 56)),
                  [command(cmd)], color=GREY)
           for i, (id_, name, caption, cmd) in enumerate(links)]
    out.append(button("garageButton", "GarageButton", "Garage",
                      rect((1, 0), pivot=(1, 0), position=(-24, 24), size=(200, 64)),
                      [command("selectCar"), panel_call("main", "Hide"), panel_call("store", "Show")],
                      color=ORANGE))
    out.append(button("driversButton", "DriversButton", "Drivers",
                      rect((1, 0), pivot=(1, 0), position=(-236, 24), size=(160, 64)),
                      [menu_call("Driver"), panel_call("driversPanel", "Show")], color=GREY))
    return out


def mode_lock(i):
    caption = label(f"modeLock{i}Label", "Text", f"{MODES[i]}: {MODE_PRICE} coins", stretch(), size=22, bold=True)
    # The purchase first, so the note speaks only of a mode still locked.
    buy = {"type": "Button", "onClick": [menu_call("BuyMode", i), menu_choice.explain_lock(i)]}
    return obj(f"modeLock{i}", f"ModeLock{i}", [stretch(), image((20, 20, 20, 215)), buy], [caption])


def mode_panel():
    layout = rect((0, 1), pivot=(0, 1), position=(24, PANEL_TOP), size=(MODE_WIDTH, PANEL_HEIGHT))
    header = label("modeTitle", "Title", "Mode", rect((0.5, 1), pivot=(0.5, 1), position=(0, -10), size=(220, 44)),
                   size=32, bold=True)
    buttons, marks = [], []
    for i, name in enumerate(MODES):
        place = (0, 116 - 96 * i)
        marks.append(menu_choice.mark(f"modeMark{i}", place, (MODE_WIDTH - 20, 80)))
        b = button(f"mode{i}", f"Mode{i}", name, rect(position=place, size=(MODE_WIDTH - 20, 80)),
                   [menu_call("Modes", i)], color=GREEN)
        if i > 0:
            b["children"].append(mode_lock(i))
        buttons.append(b)
    return obj("modePanel", "ModePanel", [layout, image((0, 0, 0, 120))],
               [header] + menu_choice.steps("mode", "StepMode", MODE_WIDTH / 2 - 28) + marks + buttons
               + [menu_choice.lock_note()])


def description(mode, i):
    content = f"Level {i + 1}: {LEVEL_NAMES[mode][i]}, {route_levels.PASSENGERS[i]} passengers"
    suffix = "" if mode == 0 else str(mode)
    return hidden(label(f"levelDescription{suffix}_{i}", f"Description{i}", content, stretch(), size=26))


def level_panel():
    layout = rect((1, 1), pivot=(1, 1), position=(-24, PANEL_TOP), size=(LEVEL_WIDTH, PANEL_HEIGHT))
    header = label("levelTitle", "Title", "Level", rect((0.5, 1), pivot=(0.5, 1), position=(0, -10), size=(320, 44)),
                   size=32, bold=True)
    grid, marks = [], []
    for i in range(LEVELS):
        row, col = divmod(i, 5)
        place = (-128 + 64 * col, 120 - 64 * row)
        marks.append(menu_choice.mark(f"levelMark{i}", place, (58, 56)))
        level_button = button(f"level{i}", f"Level{i}", str(i + 1), rect(position=place, size=(58, 56)),
                              [menu_call("Levels", i)])
        level_button["children"].append(menu_choice.finished_tick(f"levelTick{i}"))
        grid.append(level_button)
    box = rect(position=(0, -40), size=(320, 88))
    shelves = [obj(f"levelDescriptions{'' if m == 0 else m}", f"LevelDescriptions{MODES[m]}", [box],
                   [description(m, i) for i in range(LEVELS)]) for m in range(len(MODES))]
    play = button("playButton", "PlayButton", "Play", rect(position=(0, -150), size=(280, 70)), [command("play")],
                  color=ORANGE)
    return obj("levelPanel", "LevelPanel", [layout, image((0, 0, 0, 120))],
               [header] + menu_choice.steps("level", "StepLevel", LEVEL_WIDTH / 2 - 28) + marks + grid + shelves
               + [play])


def main_panel():
    return obj("main", "Main", [stretch(), {"type": "MenuPanel"}], top_bar() + bottom_bar() + [mode_panel(),
                                                                                            level_panel()]
               + [menu_offers.tab_strip(), menu_profile.card(), menu_profile.bus_text(),
                  menu_choice.controller(len(MODES), LEVELS, MODES, MENU),
                  # Last, so its panel draws over the menu; its "?" ends the bottom bar's row of links.
                  help_panel.help_ui(rect((0, 0), pivot=(0, 0), position=(24 + 144 * 3, 24), size=(56, 56)),
                                     menu=True)])


# ---------------------------------------------------------------- dialogs, overlays and popups


def settings_panel():
    def display_call(method):
        return binding(method, "settingsPanel", "DisplaySettings")

    rows = [
        # Behind the two layout buttons: the frame of the one the level will start with.
        menu_choice.mark("controlMark0", (0, 124), (360, 64)),
        menu_choice.mark("controlMark1", (0, 50), (360, 64)),
        button("controlButtons", "ButtonsLayout", "Buttons", rect(position=(0, 124), size=(360, 64)),
               [menu_call("ChangeControlbtnz")]),
        button("controlSteering", "SteeringLayout", "Steering wheel", rect(position=(0, 50), size=(360, 64)),
               [menu_call("ChangeControlSteering")]),
        # The captions are the script's: it writes what is chosen.
        button("renderScale", "RenderScale", "Render scale 100%", rect(position=(0, -24), size=(360, 64)),
               [display_call("NextRenderScale")]),
        button("ecoMode", "EcoMode", "Eco mode: off", rect(position=(0, -98), size=(360, 64)),
               [display_call("EcoMode")]),
        button("trafficSetting", "TrafficSetting", "Traffic: Normal", rect(position=(0, -172), size=(360, 64)),
               [binding("NextTraffic", "settingsPanel", "TrafficSetting")]),
        assists_panel.open_button("settingsAssists", rect(position=(0, -246), size=(360, 64))),
        button("settingsClose", "CloseButton", "Close", rect(position=(0, -324), size=(200, 56)),
               [panel_call("settingsPanel", "Hide")], color=GREY),
    ]
    panel = dialog("settingsPanel", "SettingsPanel", "Settings", rows, box_size=(520, 680))
    panel["components"].append({"type": "DisplaySettings", "ScaleText": "renderScaleLabel", "EcoText": "ecoModeLabel"})
    panel["components"].append({"type": "TrafficSetting", "Label": "trafficSettingLabel"})
    return panel


def exit_dialog():
    rows = [
        button("exitYes", "YesButton", "Yes", rect(position=(-110, -60), size=(180, 70)), [command("yes")],
               color=ORANGE),
        button("exitNo", "NoButton", "No", rect(position=(110, -60), size=(180, 70)),
               [panel_call("exitDialog", "Hide")], color=GREY),
    ]
    return dialog("exitDialog", "ExitDialog", "Leave Coachline?", rows, box_size=(480, 260))


def drivers_panel():
    rows = []
    for i, price in enumerate(DRIVER_PRICES):
        col, row = divmod(i, 5)
        x, y = -240 + 480 * col, 130 - 64 * row
        rows.append(label(f"driverName{i}", f"Driver{i + 1}", f"Driver {i + 1}", rect(position=(x - 110, y),
                                                                                      size=(180, 56)), size=26))
        rows.append(button(f"driverHire{i}", f"Hire{i + 1}", f"Hire: {price}",
                           rect(position=(x + 100, y), size=(200, 56)), [menu_call("DiverHiring", i)], color=GREEN))
        rows.append(hidden(label(f"driverEmploye{i}", f"Employed{i + 1}", "Employed",
                                 rect(position=(x + 100, y), size=(200, 56)), size=26, bold=True,
                                 color=(120, 230, 140, 255))))
    # The balance where it is spent, worded as one.
    rows.append(menu_choice.wallet())
    rows.append(button("driversClose", "CloseButton", "Close", rect(position=(0, -215), size=(200, 60)),
                       [panel_call("driversPanel", "Hide")], color=GREY))
    return dialog("driversPanel", "DriversPanel", "Drivers", rows, box_size=(920, 520), tab_glow="tabDriversGlow")


def store_root():
    title = label("storeTitle", "Title", "Garage", rect((0.5, 1), pivot=(0.5, 1), position=(0, -16), size=(360, 80)),
                  size=60, bold=True)
    back = button("storeBack", "BackButton", "Back", rect((0, 1), pivot=(0, 1), position=(24, -20), size=(160, 64)),
                  [command("BackCar")], color=GREY)
    # Under the Back button, left of the title: the item panels hold the right-hand side.
    no_coins = popup("garageNotEnough", "NotEnoughMsg", "Not enough coins", (150, 30, 30, 240),
                     layout=rect((0, 1), pivot=(0, 1), position=(24, -92), size=(250, 40)))
    return obj("store", "Store", [stretch(), {"type": "MenuPanel"}],
               garage.store_children() + [title, back, no_coins], active=False)


def overlay(id_, name, caption):
    return obj(id_, name, [stretch(), image((8, 12, 20, 235)), blocker()], [
        label(id_ + "Label", "Text", caption, rect(size=(800, 90)), size=44, bold=True),
    ], active=False)


def menu_canvas():
    return canvas([
        main_panel(),
        store_root(),
        drivers_panel(),
        menu_offers.free_money_panel(),
        menu_daily.daily_panel(),
        *menu_profile.panels(),
        settings_panel(),
        *assists_panel.panels(),
        audio_scene.menu_sound_dialog(panel_call),
        exit_dialog(),
        popup("money", "Money", "+3000 coins", (30, 120, 40, 240)),
        popup("notEnoughMsg", "notEnoughMsg", "Not enough coins", (150, 30, 30, 240)),
        overlay("storepanel", "storepanel", "Back to the showroom..."),
        overlay("startpanel", "startpanel", "Welcome back"),
    ])


# ---------------------------------------------------------------- the controller


def main_menu():
    def each(prefix):
        return [f"{prefix}{i}" for i in range(LEVELS)]

    return obj(MENU, "MainMenu", [
        {"type": "AudioSource", "clip": "click", "volume": 1.0, "loop": False},
        {
            "type": "MainMenu",
            "StartCamera": "startCamera",
            "StoreCamera": "storeCamera",
            "Main": "main",
            "Store": "store",
            "storepanel": "storepanel",
            "startpanel": "startpanel",
            "BusDoor": "busDoor",
            "FreeMoneyButtons": menu_offers.offer_ids(),
            "DriverHire": [f"driverHire{i}" for i in range(len(DRIVER_PRICES))],
            "DriverEmploye": [f"driverEmploye{i}" for i in range(len(DRIVER_PRICES))],
            "TopButtonGlow": menu_offers.glow_ids(),
            "totalCoins": "totalCoins",
            "totalmoney": "totalmoney",
            "notEnoughMsg": "notEnoughMsg",
            "ButtonSound": "buttonSound",
            "Money": "money",
            "LevelDescription": each("levelDescription_"),
            "LevelDescription1": each("levelDescription1_"),
            "LevelDescription2": each("levelDescription2_"),
            "ModeLock1": "modeLock1",
            "ModeLock2": "modeLock2",
        },
        # Here, on an object that is never hidden: a first visit opens over a hidden main menu.
        {"type": "ChoiceMemory", "modes": len(MODES), "levels": LEVELS},
    ])


def menu_scene():
    return {"objects": [
        obj("admanager", "ADManager", [{"type": "ADManager"}]),
        obj("sun", "Directional Light", [{"type": "Light", "kind": "directional"}], rotation=(50, 150, 0)),
        showroom(),
    ] + cameras() + [
        main_menu(),
        obj("buttonSound", "ButtonSound", [{"type": "AudioSource", "clip": "click", "volume": 1.0, "loop": False}]),
        menu_canvas(),
        menu_daily.controller(),
        menu_profile.bus_logo(),
        menu_offers.share_and_rate(),
        *menu_profile.controllers(),
    ] + garage.scene_objects() + audio_scene.menu_objects()}


def assets():
    return {
        "material": {
            "ShowroomFloor": mat((200, 200, 205)),
            "ShowroomWall": mat((60, 70, 90)),
            "Turntable": mat((150, 150, 160), _Metallic=0.6),
            "ShowroomLamp": mat((255, 250, 220)),
        },
    }
