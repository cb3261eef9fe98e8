"""Read-outs of the level's HUD beside the described controls: the speedometer and the signal
light on the dashboard, the engine button's on/off look and the completion panel's summary."""

from .common import *  # noqa: F401,F403
from . import coach

LAMP_SPRITE = "dashLamp"
# (part, lit colour); an unlit lamp is the same colour much darker.
SIGNAL_LAMPS = [("Red", (255, 50, 40)), ("Amber", (255, 170, 20)), ("Green", (40, 230, 90))]
READOUT = (0, 0, 0, 150)

ENGINE_OFF = (150, 30, 30, 230)
ENGINE_ON = (30, 130, 60, 230)

# (id suffix, caption); the figures are written by LevelSummary.
SUMMARY_ROWS = [("earned", "Fares earned"), ("fines", "Fines"), ("tolls", "Tolls"), ("fuel", "Fuel"),
                ("total", "This level"), ("balance", "Balance")]


def _top_centre(x, size):
    return rect((0.5, 1), pivot=(0.5, 1), position=(x, -16), size=size)


def speedometer(vehicle_id="bus"):
    """The bus's speed, top centre where the eye is while driving."""
    return obj("speedometer", "Speedometer", [
        _top_centre(-115, (140, 72)), image(READOUT),
        {"type": "Speedometer", "vehicle": vehicle_id, "label": "speedReading", "gear": "speedGear"},
    ], [
        label("speedReading", "Reading", "0", rect((0, 0), (1, 1), position=(0, 8), size=(0, -16)), size=40,
              bold=True),
        label("speedUnit", "Unit", "km/h", rect((0.5, 0), pivot=(0.5, 0), position=(0, 2), size=(120, 22)), size=16,
              color=(200, 200, 200, 255)),
        label("speedGear", "Gear", "", rect((0, 1), pivot=(0, 1), position=(6, -4), size=(28, 28)), size=22, bold=True,
              color=(255, 170, 20, 255)),
    ])


def signal_light(signal_ids, bus_id="bus"):
    """A small traffic light beside the speedometer, lit as the signal ahead shows, with its distance."""
    def lamp(k, part, colour, lit):
        c = colour if lit else tuple(v // 5 for v in colour)
        suffix = part if lit else part + "Off"
        return obj(f"signalLight{suffix}", part if lit else part + "Off", [
            rect((0, 0.5), pivot=(0, 0.5), position=(8 + 34 * k, 8), size=(30, 30)),
            # A sprite of its own, whose picture the colour assist turns into the lamp's shape.
            {"type": "Image", "sprite": f"{LAMP_SPRITE}{part}", "color": list(c) + [255], "raycastTarget": False},
        ], active=not lit)

    dim = [lamp(k, part, colour, False) for k, (part, colour) in enumerate(SIGNAL_LAMPS)]
    lit = [lamp(k, part, colour, True) for k, (part, colour) in enumerate(SIGNAL_LAMPS)]
    distance = label("signalDistance", "Distance", "", rect((0.5, 0), pivot=(0.5, 0), position=(0, 2), size=(110, 22)),
                     size=16, color=(200, 200, 200, 255))
    # Both read-outs sit a little left of the middle, clear of the help button at 4:3.
    display = obj("signalLight", "SignalLight", [_top_centre(22, (118, 72)), image(READOUT)],
                  dim + lit + [distance], active=False)
    indicator = obj("signalIndicator", "SignalIndicator", [stretch(), {
        "type": "SignalIndicator", "bus": bus_id, "signals": list(signal_ids), "display": "signalLight",
        "redLamp": "signalLightRed", "amberLamp": "signalLightAmber", "greenLamp": "signalLightGreen",
        "distanceText": "signalDistance", "frontOverhang": coach.FRONT,
    }], [display])
    return indicator


def dashboard_readouts(signal_ids):
    return [speedometer(), signal_light(signal_ids)]


def dress_engine_button(button_obj):
    """Splits the engine button's face into its name and an on/off line, and lets EngineButtonLook colour it."""
    caption = button_obj["children"][0]
    caption["components"][0] = rect((0, 0.4), (1, 1), size=(0, 0))
    status = label("engineButtonStatus", "Status", "OFF", rect((0, 0), (1, 0.45), size=(0, 0)), size=18, bold=True,
                   color=(255, 255, 255, 220))
    button_obj["children"].append(status)
    button_obj["components"].append({
        "type": "EngineButtonLook", "face": button_obj["id"], "status": "engineButtonStatus",
        "offColor": list(ENGINE_OFF), "onColor": list(ENGINE_ON), "offText": "OFF", "onText": "RUNNING",
        "waitColor": [70, 70, 70, 230], "waitText": "WAIT",
    })
    return button_obj


def summary():
    """The completion panel's account, left of its buttons."""
    rows = []
    for k, (suffix, caption) in enumerate(SUMMARY_ROWS):
        strong = k >= 4
        y = -52 - 38 * k - (12 if strong else 0)
        rows.append(label(f"summary{suffix.capitalize()}Caption", caption, caption,
                          rect((0, 1), pivot=(0, 1), position=(16, y), size=(160, 36)), size=22, bold=strong,
                          align="left"))
        rows.append(label(f"summary{suffix.capitalize()}", suffix.capitalize(), "0",
                          rect((1, 1), pivot=(1, 1), position=(-16, y), size=(110, 36)), size=24, bold=True,
                          align="right", color=(255, 214, 64, 255) if strong else (255, 255, 255, 255)))
    title = label("summaryTitle", "Title", "This trip", rect((0.5, 1), pivot=(0.5, 1), position=(0, -12), size=(280, 40)),
                  size=26, bold=True)
    rule = obj("summaryRule", "Rule", [rect((0, 1), (1, 1), position=(0, -207), size=(-24, 2)),
                                       image((255, 255, 255, 120))])
    fields = {f"{suffix}Text": f"summary{suffix.capitalize()}" for suffix, _ in SUMMARY_ROWS}
    return obj("levelSummary", "LevelSummary", [
        # Left of the completion panel's buttons, clear of the screen's edge at 4:3.
        rect(position=(-250, -30), size=(290, 300)), image((0, 0, 0, 130)),
        {"type": "LevelSummary", **fields},
    ], [title] + rows + [rule])
