"""Road stops of the level scene: toll plazas, gates, fuel stations, the fuel gauge and the two panels.

Every function returns finished scene objects (or component entries) and places nothing itself: the level
scene puts them on its routes. Ids are built from the `id_` argument, so one scene can hold several plazas
and stations as long as each gets its own `id_`.

Local frame of the world pieces: the bus drives along +z through the middle of the object (x = 0), on a
road about 8 m wide; `position` is the object's local position and `rotation` its local Euler angles in
degrees, so a plaza turned by `rotation=(0, 90, 0)` is driven through along +x.

How the pieces meet the scripts:
- `tool_plaza_controller(...)` goes on the bus (the object with the Rigidbody, as for `PlayerScript`).
- `gameplay_fuel_fields(...)` is merged into the `Gameplay` component entry.
- The panels bind their buttons to `Gameplay` and `ToolPlazaController` by target id ("gameplay" and "bus"
  unless given).
"""

import math

from . import colour_assist
from .common import binding, box_collider, button, image, label, obj, rect, shape, stretch, text
from .route_geometry import HALF_ROAD, LANE_OFFSET

# A toll passage costs this much; the caption of the pay button shows it.
TOLL_PRICE = 500
# Fuel offers: (operation, caption). The prices and amounts live in the game's code.
# The road-stop panels and their thumb-sized buttons, in canvas pixels (720 lines).
FUEL_BAND = (912, 168)
FUEL_BUTTON = (150, 84)
TOLL_BAND = (300, 160)
TOLL_BUTTON = (136, 84)

FUEL_OFFERS = (
    ("Fuel100", "+25 fuel\n100 coins"),
    ("Fuel300", "+50 fuel\n300 coins"),
    ("Fuel500", "Full tank\n500 coins"),
)

LANE_WIDTH = 7.0
BARRIER_SECONDS = 1.5
GATE_SECONDS = 1.0
# The plaza's local frame has the bus's lane centre at x = 0; the carriageway's centre line and kerbs
# follow from the road's width, so the plaza closes the whole road and not just the lane.
ROAD_CENTRE_X = -LANE_OFFSET
RIGHT_KERB_X = HALF_ROAD - LANE_OFFSET
LEFT_KERB_X = -HALF_ROAD - LANE_OFFSET
# The island between the two halves, with the booth the driver pays at on the left.
ISLAND = (1.6, 8.0)
ISLAND_Z = -1.0
# A bus placed on the toll stop's origin stands inside its volume with its nose this far short of the boom.
HELD_SHORT = 3.0
BUS_HALF_LENGTH = 6.0
# The gate's leaves stand this far past the boom; the gate's origin is where a bus stands clear of both.
GATE_AT = 14.0
GATE_ORIGIN = 7.0


def _keys(seconds, start, end):
    return [[0.0] + list(start), [seconds] + list(end)]


def _clip(name, seconds, start, end, loop=False):
    return {"name": name, "loop": loop, "tracks": [{"path": "", "rotation": _keys(seconds, start, end)}]}


def _solid(id_, name, material, position, scale, rotation=(0, 0, 0)):
    """A shape that the bus cannot drive through."""
    piece = shape(id_, name, "cube", material, position, scale, rotation=rotation)
    piece["components"].append(box_collider((1, 1, 1)))
    return piece


def _boom(id_, length, direction):
    """A striped boom from its pivot along local x by `direction` (-1 or 1), solid while it is down."""
    arm = _solid(f"{id_}Arm", "Arm", "TollBarrierArm", (direction * length / 2, 0, 0), (length, 0.18, 0.18))
    stripes = [shape(f"{id_}Stripe{k}", f"Stripe{k}", "cube", "TollBarrierStripe",
                     (direction * (0.9 + 1.4 * k), 0, 0), (0.6, 0.2, 0.2)) for k in range(int(length // 1.4))]
    return [arm] + stripes


# ---------------------------------------------------------------- toll plaza


def toll_barrier(id_, position=(0, 0, 0)):
    """The boom of a toll stop: pivot on the right-hand post, arm across the lane to the island.

    Its Animator starts disabled; enabling it (the toll is settled) plays the default clip, which lifts the
    arm once and holds it up. The arm's collider rides on it, so a lifted arm lets the bus through.
    """
    lift = _clip("Lift", BARRIER_SECONDS, (0, 0, 0), (0, 0, -80))
    length = RIGHT_KERB_X + 0.5 - (ROAD_CENTRE_X + ISLAND[0] / 2) - 0.1
    return obj(id_, "Barrier", [
        {"type": "Animator", "enabled": False, "defaultClip": "Lift", "clips": [lift], "states": []},
    ], _boom(id_, length, -1), position=position)


def toll_stop(id_, position=(0, 0, 0)):
    """The "ToolStop" volume in front of the barrier, with the barrier as its first child.

    `position` is the boom's place. A driven bus is held where its nose meets the volume, about 4.5 m
    short of the boom; the object itself stands where a bus placed on it is inside the volume and clear
    of the boom.
    """
    back = -(BUS_HALF_LENGTH + HELD_SHORT)
    at = (position[0], position[1], position[2] + back)
    return obj(id_, "ToolStop", [box_collider((LANE_WIDTH - 1, 4, 4), center=(0, 2, -2.5 - back), trigger=True)],
               [toll_barrier(f"{id_}Barrier", position=(RIGHT_KERB_X + 0.5, 1.1, -back))], position=at,
               tag="ToolStop")


def toll_lane(id_, position=(0, 0, 0), length=42.0):
    """The "TrafficTollLane" volume over the plaza's lane, ending at `position`.

    Its first child is a solid block across the lane one bus length behind the volume: enabled while the
    bus is in the lane, it keeps following traffic out of it; it starts disabled.
    """
    block = obj(f"{id_}Block", "LaneBlock", [{**box_collider((LANE_WIDTH, 3, 0.5), center=(0, 1.5, 0)),
                                             "enabled": False}], position=(0, 0, -length - 15))
    return obj(id_, "TollLane", [box_collider((LANE_WIDTH, 4, length), center=(0, 2, -length / 2), trigger=True)],
               [block], position=position, tag="TrafficTollLane")


def gate(id_, position=(0, 0, 0), rotation=(0, 0, 0), ahead=8.0, behind=6.5):
    """An "openGate" volume with its two leaves: they swing open while the bus is inside and close after.

    The leaves are the first and second children, each with an Animator driven by "opengate" and
    "closegate"; with neither set (the start) they keep their closed pose. They are solid, and swing away
    from a bus coming up to them. The leaves stand `behind` metres past the gate's origin, where a bus is
    inside the volume and clear of them; the volume reaches `behind` before the origin and `ahead` past
    the leaves, so it opens them well before the bus reaches them.
    """
    half = LANE_WIDTH / 2

    def leaf(suffix, name, x, swing):
        animator = {"type": "Animator", "defaultClip": "", "states": [
            {"parameter": "opengate", "clip": "Open"},
            {"parameter": "closegate", "clip": "Close"},
        ], "clips": [_clip("Open", GATE_SECONDS, (0, 0, 0), (0, swing, 0)),
                     _clip("Close", GATE_SECONDS, (0, swing, 0), (0, 0, 0))]}
        panel = _solid(f"{id_}{suffix}Panel", "Panel", "GateLeaf", (-x / 2, 1.2, 0), (half - 0.1, 2.2, 0.12))
        return obj(f"{id_}{suffix}", name, [animator], [panel], position=(x, 0, behind))

    posts = [_solid(f"{id_}Post{k}", f"Post{k}", "TollBooth", (x, 1.4, behind), (0.3, 2.8, 0.3))
             for k, x in enumerate((-half - 0.2, half + 0.2))]
    depth = behind * 2 + ahead
    return obj(id_, "Gate", [box_collider((LANE_WIDTH + 2, 4, depth), center=(0, 2, depth / 2 - behind),
                                          trigger=True)],
               [leaf("LeafLeft", "LeafLeft", -half, -90), leaf("LeafRight", "LeafRight", half, 90)] + posts,
               position=position, rotation=rotation, tag="openGate")


def closed_half(id_):
    """The other half of the road at the barrier: a fixed, closed boom from the left kerb to the island,
    a no-entry board on it and a cross painted in that lane, so the plaza cannot be driven round."""
    pivot = LEFT_KERB_X - 0.5
    length = ROAD_CENTRE_X - ISLAND[0] / 2 - 0.1 - pivot
    boom = obj(f"{id_}Boom", "ClosedBarrier", [], _boom(f"{id_}Boom", length, 1), position=(pivot, 1.1, 0))
    post = _solid(f"{id_}Post", "Post", "TollBooth", (pivot, 0.9, 0), (0.4, 1.8, 0.4))
    board = obj(f"{id_}Sign", "NoEntry", [], [
        shape(f"{id_}SignDisc", "Disc", "cylinder", "TollBarrierStripe", (0, 0, 0), (0.9, 0.03, 0.9),
              rotation=(90, 0, 0)),
        shape(f"{id_}SignBar", "Bar", "cube", "TollBarrierArm", (0, 0, -0.04), (0.6, 0.16, 0.02)),
    ], position=(pivot + length / 2, 1.75, -0.1))
    lane_x = (LEFT_KERB_X + ROAD_CENTRE_X) / 2
    cross = obj(f"{id_}Cross", "LaneClosed", [], [
        shape(f"{id_}Cross{k}", "Stroke", "cube", "TollSign", (0, 0.03, 0), (0.4, 0.01, 5.0), rotation=(0, angle, 0))
        for k, angle in enumerate((35, -35))
    ], position=(lane_x, 0, -16.0))
    return [boom, post, board, cross]


def toll_plaza(id_, position, rotation=(0, 0, 0), with_gate=True):
    """A toll plaza across the road: booths, canopy, toll lane, toll stop with its barrier, the other half
    closed, and a gate after it.

    The barrier stands at local z = 0; the toll lane covers the 42 m before it, the toll stop the last 4.5 m of
    those, and the gate (`with_gate`) has its leaves 14 m past the barrier. The booth the driver pays at
    stands on the island between the two halves (on the driver's left), the office on the right.
    Everything standing on the road is solid. Ids: `{id_}` root, `{id_}Stop` the "ToolStop" volume,
    `{id_}StopBarrier` the boom, `{id_}Lane` the "TrafficTollLane" volume, `{id_}Gate` the "openGate"
    volume. No script field refers to these: the bus's ToolPlazaController finds them by tag.
    """
    half = LANE_WIDTH / 2
    office = obj(f"{id_}Booth", "Booth", [box_collider((2.4, 3, 3.6), center=(0, 1.5, 0))], [
        shape(f"{id_}BoothWalls", "Walls", "cube", "TollBooth", (0, 1.4, 0), (2.4, 2.8, 3.6)),
        shape(f"{id_}BoothWindow", "Window", "cube", "TollGlass", (-1.21, 1.8, 0), (0.04, 1.0, 2.4)),
    ], position=(half + 2.0, 0, -1.0))
    island = obj(f"{id_}Island", "Island", [], [
        _solid(f"{id_}IslandKerb", "Kerb", "TollIsland", (0, 0.1, 0), (ISLAND[0], 0.2, ISLAND[1])),
        _solid(f"{id_}IslandBooth", "Booth", "TollBooth", (0, 1.5, -0.5), (1.2, 2.6, 3.0)),
        shape(f"{id_}IslandWindow", "Window", "cube", "TollGlass", (0.61, 1.9, -0.5), (0.04, 0.9, 2.2)),
        shape(f"{id_}IslandWindowBack", "WindowBack", "cube", "TollGlass", (-0.61, 1.9, -0.5), (0.04, 0.9, 2.2)),
        shape(f"{id_}IslandNose", "Nose", "cube", "TollBarrierStripe", (0, 0.45, -ISLAND[1] / 2 + 0.3),
              (ISLAND[0] - 0.1, 0.5, 0.5)),
    ], position=(ROAD_CENTRE_X, 0, ISLAND_Z))
    left_edge = LEFT_KERB_X - 2.0
    pillars = [_solid(f"{id_}Pillar{k}", f"Pillar{k}", "TollBooth", (x, 2.75, z), (0.5, 5.5, 0.5))
               for k, (x, z) in enumerate(((left_edge, -5), (left_edge, 3), (half + 3.5, -5), (half + 3.5, 3)))]
    canopy = shape(f"{id_}Canopy", "Canopy", "cube", "TollCanopy", (1.25, 5.7, -1), (LANE_WIDTH + 7, 0.4, 10))
    # The canopy over the closed half meets the lane's, so from the road it reads as one roof.
    canopy_left = (left_edge - 0.5, 1.25 - (LANE_WIDTH + 7) / 2)
    canopy2 = shape(f"{id_}CanopyLeft", "CanopyLeft", "cube", "TollCanopy",
                    ((canopy_left[0] + canopy_left[1]) / 2, 5.7, -1), (canopy_left[1] - canopy_left[0], 0.4, 10))
    sign = obj(f"{id_}Sign", "Sign", [], [
        shape(f"{id_}SignBoard", "Board", "cube", "TollSign", (0, 0, 0), (4, 0.9, 0.1)),
    ], position=(0, 4.9, -6.05))
    arrow = obj(f"{id_}LaneArrow", "LaneArrow", [], [
        shape(f"{id_}Arrow{k}", "Stroke", "cube", "TollLanePaint", (0.55 * side, 0.03, 0), (0.35, 0.01, 2.2),
              rotation=(0, -35 * side, 0)) for k, side in enumerate((-1, 1))
    ], position=(0, 0, -16.0))
    children = [toll_lane(f"{id_}Lane"), toll_stop(f"{id_}Stop"), office, island, canopy, canopy2, sign, arrow]
    children += closed_half(f"{id_}Closed") + pillars
    if with_gate:
        children.append(gate(f"{id_}Gate", position=(0, 0, GATE_ORIGIN), behind=GATE_AT - GATE_ORIGIN))
    return obj(id_, "ToolPlaza", [], children, position=position, rotation=rotation)


# ---------------------------------------------------------------- fuel station


def fuel_stop(id_, position=(0, 0, 0), length=14.0):
    """The "FuelStop" volume: while the bus is inside it the fuel button shows."""
    return obj(id_, "FuelStop", [box_collider((LANE_WIDTH, 4, length), center=(0, 2, 0), trigger=True)],
               position=position, tag="FuelStop")


def fuel_station(id_, position, rotation=(0, 0, 0)):
    """A filling station beside the road: forecourt, canopy and pumps on the bus's right, and the "FuelStop"
    volume over the road lane alongside the pumps.

    The pumps stand at local x = 6; the volume (`{id_}Stop`) covers the lane from z = -7 to 7. No script field
    refers to it: the bus's ToolPlazaController finds it by tag and shows the fuel button of
    `tool_plaza_controller`.
    """
    forecourt = shape(f"{id_}Forecourt", "Forecourt", "cube", "FuelForecourt", (7.5, 0.03, 0), (9, 0.05, 20))
    canopy = shape(f"{id_}Canopy", "Canopy", "cube", "FuelCanopy", (7.5, 5.2, 0), (8, 0.5, 14))
    posts = [shape(f"{id_}Post{k}", f"Post{k}", "cube", "FuelPumpBody", (7.5, 2.5, z), (0.4, 5, 0.4))
             for k, z in enumerate((-5, 5))]
    pumps = []
    for k, z in enumerate((-3, 3)):
        pumps.append(obj(f"{id_}Pump{k}", f"Pump{k}", [box_collider((0.8, 1.8, 1.2), center=(0, 0.9, 0))], [
            shape(f"{id_}Pump{k}Body", "Body", "cube", "FuelPumpBody", (0, 0.9, 0), (0.8, 1.8, 1.2)),
            shape(f"{id_}Pump{k}Screen", "Screen", "cube", "FuelPumpScreen", (-0.41, 1.4, 0), (0.02, 0.4, 0.7)),
        ], position=(6.0, 0, z)))
    shop = shape(f"{id_}Shop", "Shop", "cube", "FuelShop", (12.5, 2, 0), (3, 4, 10))
    return obj(id_, "FuelStation", [], [fuel_stop(f"{id_}Stop"), forecourt, canopy, shop] + posts + pumps,
               position=position, rotation=rotation)


# ---------------------------------------------------------------- dashboard and panels (children of the canvas)


def fuel_gauge(id_="fuelGauge", position=(24, -96)):
    """The dashboard's fuel gauge, anchored top left below the coins (`position` in canvas pixels).

    `{id_}Fill` carries the filled Image and the `fuelbar` script. Place it outside `ControlsCanvas` (which
    the pause and the fuel panel hide) so the tank drains, and a low tank reopens the panel, on every frame.
    """
    frame = rect((0, 1), pivot=(0, 1), position=position, size=(240, 40))
    fill = obj(f"{id_}Fill", "FuelBar", [
        rect((0, 0), (1, 1), size=(-68, -12), position=(30, 0)),
        {"type": "Image", "color": [240, 170, 30, 255], "fillMethod": "horizontal", "fillAmount": 1.0},
        {"type": "fuelbar", "maxhealth": 100.0},
    ])
    caption = label(f"{id_}Label", "Label", "FUEL", rect((0, 0.5), pivot=(0, 0.5), position=(6, 0), size=(60, 36)),
                    size=18, bold=True, align="left")
    # The low fifth of the bar, striped while the colour assist is on, so "low" needs no colour.
    bar_width = 240 - 68
    stripes = obj(f"{id_}LowStripes", "LowStripes", [
        rect((0, 0), (0, 1), pivot=(0, 0.5), size=(round(bar_width * colour_assist.LOW_FRACTION), -12),
             position=(64, 0)),
        {"type": "Image", "sprite": colour_assist.STRIPES, "raycastTarget": False},
    ], active=False)
    return obj(id_, "FuelGauge", [frame, image((0, 0, 0, 150))], [caption, fill, stripes])


def fuel_button(id_="fuelButton", gameplay="gameplay", layout=None):
    """The fuel button shown at fuel stops; it opens the fuel panel. Hidden at start.

    Fills `FuelBtn` of both `Gameplay` and `ToolPlazaController`.
    """
    layout = layout or rect((1, 1), pivot=(1, 1), position=(-30, -300), size=(150, 70))
    return button(id_, "FuelBtn", "FUEL", layout,
                  [binding("FuelPanelActive", gameplay)], color=(200, 120, 20, 235), active=False)


def no_coins_popup(id_="noCoins", seconds=2.0):
    """The "too few coins" message of the fuel and toll panels; it hides itself after `seconds` of real time.

    Fills `nocoins` of both `Gameplay` and `ToolPlazaController`. Put it after the panels so it draws on top.
    """
    return obj(id_, "nocoins", [rect((0.5, 1), pivot=(0.5, 1), position=(0, -110), size=(460, 90)),
                                image((150, 30, 30, 240)), {"type": "HideAfter", "seconds": seconds}], [
        label(f"{id_}Label", "Text", "Not enough coins", stretch(), size=36, bold=True),
    ], active=False)


def beta_version_label(id_="betaVersion"):
    """The small corner label that the toll panel hides while it is up. Fills `BetaVersion`."""
    return obj(id_, "BetaVersion", [rect((0, 0), pivot=(0, 0), position=(12, 4), size=(200, 24)),
                                    text("Beta version", size=18, color=(255, 255, 255, 160), align="left")])


# The dial's marks stand where the needle points: E where a nearly empty tank leaves it, 1/2
# half way round, F where a full tank's refill stops it (degrees from pointing left).
FUEL_MARKS = (("Empty", "E", 17), ("Half", "1/2", 90), ("Full", "F", 180))
MARK_RADIUS = 52


def dial_point(degrees, radius):
    """Where the needle's tip points at `degrees`: it starts pointing left and turns through the bottom."""
    a = math.radians(degrees)
    return (round(-radius * math.cos(a), 1), round(-radius * math.sin(a), 1))


def fuel_panel(id_="fuelPanel", gameplay="gameplay", bus="bus"):
    """The fuel panel: dial with needle, the three buy buttons, the video button and a close button. Hidden.

    Ids: `{id_}` the panel (fills `Fuelpanel` of `Gameplay`; carries `dummyfuelbar`), `{id_}Needle` the needle
    image (fills `healthBar` of `Gameplay`). The needle turns anticlockwise from E, on the left, through the
    bottom to F, on the right (180 degrees). The buttons call `Gameplay` on `gameplay` and
    `ToolPlazaController` on `bus`.
    """
    # A band along the bottom, under the bus, so the pump and the road ahead stay in sight; it
    # fits the narrowest screen (960 canvas pixels) and the right-hand column stays above it.
    band = rect((0.5, 0), pivot=(0.5, 0), position=(0, 16), size=FUEL_BAND)
    dial_layout = rect((0, 0.5), pivot=(0, 0.5), position=(12, 0), size=(150, 150))
    needle = obj(f"{id_}Needle", "Needle", [
        rect(pivot=(1, 0.5), position=(0, 0), size=(64, 6)),
        image((220, 40, 30, 255)),
    ])
    marks = [label(f"{id_}Mark{key}", key, caption, rect(position=dial_point(angle, MARK_RADIUS), size=(40, 30)),
                   size=20, bold=True, color=(40, 40, 40, 255))
             for key, caption, angle in FUEL_MARKS]
    dial = obj(f"{id_}Dial", "Dial", [dial_layout, image((240, 240, 235, 255))], marks + [needle])

    def slot(k):
        return rect((0, 0), pivot=(0, 0), position=(174 + 162 * k, 16), size=FUEL_BUTTON)

    buttons = []
    for k, (method, caption) in enumerate(FUEL_OFFERS):
        buttons.append(button(f"{id_}{method}", method, caption, slot(k), [binding(method, gameplay)]))
    buttons.append(button(f"{id_}Video", "WatchVedioFuel", "Watch video\nfull tank", slot(len(FUEL_OFFERS)),
                          [binding("WatchVedioFuel", bus, "ToolPlazaController")], color=(30, 120, 60, 235)))
    close = button(f"{id_}Close", "Close", "X", rect((1, 1), pivot=(1, 1), position=(-12, -12), size=(64, 64)),
                   [binding("FuelPanelClose", gameplay)], color=(120, 30, 30, 235))
    title = label(f"{id_}Title", "Title", "Low fuel", rect((0, 1), pivot=(0, 1), position=(174, -8), size=(300, 44)),
                  size=32, bold=True, align="left")
    return obj(id_, "Fuelpanel", [band, image((0, 0, 0, 200)),
                                  {"type": "dummyfuelbar", "healthBar": f"{id_}Needle"}],
               [title, dial] + buttons + [close], active=False)


def toll_panel(id_="tollPanel", bus="bus"):
    """The toll panel with the pay and watch-video buttons. Hidden; fills `Toolpanel` of ToolPlazaController."""
    # A band on the left, between the radio and the steering wheel, so the barrier ahead stays in sight.
    pay = button(f"{id_}Pay", "ToolplazaCoins", f"Pay {TOLL_PRICE}",
                 rect((0, 0), pivot=(0, 0), position=(10, 12), size=TOLL_BUTTON),
                 [binding("ToolplazaCoins", bus, "ToolPlazaController")])
    video = button(f"{id_}Video", "WatchVedio", "Watch video\nfree pass",
                   rect((1, 0), pivot=(1, 0), position=(-10, 12), size=TOLL_BUTTON),
                   [binding("WatchVedio", bus, "ToolPlazaController")], color=(30, 120, 60, 235))
    title = label(f"{id_}Title", "Title", "Toll plaza", rect((0.5, 1), pivot=(0.5, 1), position=(0, -8),
                                                            size=(280, 44)), size=32, bold=True)
    return obj(id_, "Toolpanel", [rect((0, 1), pivot=(0, 1), position=(24, -280), size=TOLL_BAND),
                                  image((10, 20, 40, 225))], [title, pay, video], active=False)


# ---------------------------------------------------------------- script entries


def tool_plaza_controller(toll_panel_id="tollPanel", beta_id="betaVersion", fuel_button_id="fuelButton",
                          no_coins_id="noCoins", fuel_panel_id="fuelPanel"):
    """The bus's ToolPlazaController entry, for the bus's component list."""
    return {
        "type": "ToolPlazaController",
        "Toolpanel": toll_panel_id,
        "Fuelpanel": fuel_panel_id,
        "BetaVersion": beta_id,
        "FuelBtn": fuel_button_id,
        "nocoins": no_coins_id,
    }


def gameplay_fuel_fields(fuel_panel_id="fuelPanel", fuel_button_id="fuelButton", no_coins_id="noCoins"):
    """The fuel fields of the Gameplay entry: `entry.update(gameplay_fuel_fields())`."""
    return {
        "Fuelpanel": fuel_panel_id,
        "FuelBtn": fuel_button_id,
        "nocoins": no_coins_id,
        "healthBar": f"{fuel_panel_id}Needle",
    }


def assets():
    def mat(rgb, alpha=255):
        return {"color": list(rgb) + [alpha]}

    return {
        "material": {
            "TollBooth": mat((200, 196, 186)),
            "TollGlass": mat((90, 130, 160), 200),
            "TollCanopy": mat((30, 80, 140)),
            "TollSign": mat((250, 200, 40)),
            "TollBarrierArm": mat((240, 240, 240)),
            "TollBarrierStripe": mat((210, 30, 30)),
            "TollIsland": mat((196, 190, 150)),
            "TollLanePaint": mat((240, 240, 232)),
            "GateLeaf": mat((90, 96, 104)),
            "FuelForecourt": mat((120, 120, 124)),
            "FuelCanopy": mat((220, 40, 40)),
            "FuelPumpBody": mat((240, 240, 236)),
            "FuelPumpScreen": mat((20, 30, 40)),
            "FuelShop": mat((230, 220, 200)),
        },
    }
