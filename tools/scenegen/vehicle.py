"""The vehicle kit's part of the level scene: what the bus carries to drive, and the
on-screen driving controls in both layouts, with the steering wheel's picture.

How the level generator uses it (ids are those the rest of the level already refers to):

    from . import vehicle

    # The bus: add the kit's components and children to the Bus object, which already has
    # its Rigidbody (8000 kg, kinematic) and BoxCollider. The wheel ids are its wheel shapes.
    parts, children = vehicle.bus_kit(["wheelFrontL", "wheelFrontR", "wheelRearL", "wheelRearR"])
    bus = obj("bus", "Bus", [rigidbody, collider, player_script] + parts, shell + children, ...)

    # The controls: one object holding both layouts, as a child of ControlsCanvas. It is what
    # PlayerScript's `ControlerButtons` hides at stations; Gameplay's `Steeringhorn` and
    # `Buttonhorn` are "steeringHorn" and "buttonHorn" inside it. Extra components for the
    # brake pedals (the `brake` script) go in `brake_parts`.
    controls = obj("controls", "ControlsCanvas", [stretch()], [
        vehicle.driving_controls(brake_parts=[{"type": "brake", "Car": "bus"}]), dashboard()])

    # make_scenes.py: `vehicle` and `vehicle_sounds` in PARTS, and `vehicle.write(out)`,
    # `vehicle_sounds.write(out)` beside the other writers.

Everything here is self-contained: it needs only `common`, and the ids it makes are
prefixed so they cannot meet the level's own.
"""

import math

from .common import binding, button, image, obj, png, rect, stretch, text

WHEEL_TEXTURE = "steeringWheel"
WHEEL_PIXELS = 128

# How the bus drives: the VehicleController's fields, as the kit was tuned on the level's bus
# (8000 kg, a 2.5 x 3.2 x 12 m body whose box sits on its origin, wheels of 0.55 m radius).
BUS_TUNING = {
    "wheelRadius": 0.55,
    "suspensionRestLength": 0.4,
    "suspensionTravel": 0.25,
    "suspensionStiffness": 30.0,
    "suspensionDamping": 4.5,
    "rideHeight": 0.3,
    "grip": 2.0,
    "rollInfluence": 0.1,
    "topSpeed": 80.0,
    "reverseSpeed": 15.0,
    "fullLock": 35.0,
    "lockAt60": 4.0,
    "steerSpeed": 90.0,
    "brakeDeceleration": 5.0,
    "maxAcceleration": 1.3,
    "idleVolume": 0.6,
    "revVolume": 0.8,
}


def sound_source(id_, name, clip, loop):
    return obj(id_, name, [{"type": "AudioSource", "clip": clip, "volume": 0.0 if loop else 1.0, "loop": loop,
                            "playOnAwake": False}])


def bus_kit(wheel_ids, controls_id="controlerButtons", prefix="bus", sound_slider="pauseSoundSlider"):
    """(components, children) for the Bus object: the kit, its engine-sound switch and its sounds.

    The engine's loudness follows `sound_slider`, the level's Sound slider in the pause panel."""
    children = [
        sound_source(f"{prefix}EngineIdle", "EngineIdle", "busEngineIdle", True),
        sound_source(f"{prefix}EngineRev", "EngineRev", "busEngineRev", True),
        sound_source(f"{prefix}Horn", "Horn", "busHorn", False),
    ]
    kit = {
        "type": "VehicleController",
        "wheels": list(wheel_ids),
        **BUS_TUNING,
        "controls": controls_id,
        "idleSound": f"{prefix}EngineIdle",
        "revSound": f"{prefix}EngineRev",
        "hornSound": f"{prefix}Horn",
    }
    return [kit, {"type": "BusEngineSound", "Sound": sound_slider}], children


def _held(b):
    return next(c for c in b["components"] if c["type"] == "Button")


def _pedal(id_, name, caption, anchor, position, size=(150, 150), parts=(), latches=False, keeps_finger=False):
    b = button(id_, name, caption, rect(anchor, pivot=anchor, position=position, size=size), color=(40, 40, 40, 200))
    b["components"] += list(parts)
    # The pedals latch when the player's holds-as-toggles assist is on; GO keeps the finger that
    # slides off it sideways, which then steers.
    if latches:
        _held(b)["latches"] = True
    if keeps_finger:
        _held(b)["keepsFinger"] = True
    if any(p.get("type") == "brake" for p in parts):
        # The brake script on the pedal drags the bus while a finger holds it.
        held = next(c for c in b["components"] if c["type"] == "Button")
        held["onPointerDown"] = [binding("BrakeStart", target=id_, component="brake")]
        held["onPointerUp"] = [binding("BrakeEnd", target=id_, component="brake")]
    return b


# In both layouts the horn sits over the brake pedal, below the engine button's column.
HORN_AT = (-200, 190)


def _horn(id_, name, anchor, position, bus_id):
    # It sounds from the press, not the release, as a horn does; the click at the release adds nothing.
    b = button(id_, name, "HORN", rect(anchor, pivot=anchor, position=position, size=(150, 70)),
               [binding("Horn", target=bus_id, component="VehicleController")], color=(40, 40, 40, 200))
    held = _held(b)
    held["onPointerDown"] = [binding("HornStart", target=bus_id, component="VehicleController")]
    held["onPointerUp"] = [binding("HornEnd", target=bus_id, component="VehicleController")]
    held["latches"] = True
    return b


# Over the horn and the engine button, clear of the mini-map: how one pointer holds GO and steers.
SLIDE_HINT = "Hold GO and slide left or right to steer"
SLIDE_LEARNED_KEY = "SlideSteerLearned"


def _slide_hint():
    return obj("slideHint", "SlideHint", [rect((1, 0), pivot=(1, 0), position=(-30, 350), size=(330, 64)),
                                          {**image((10, 14, 30, 215)), "raycastTarget": False}],
               [obj("slideHintLabel", "Text", [stretch(), text(SLIDE_HINT, 20, bold=True)])], active=False)


# The nitro button over the horn, in both layouts; its bar fills as the boost recharges. The bus
# shows it once nitro is bought.
NITRO_AT = (-200, 270)


def nitro_button(bus_id):
    b = button("nitroButton", "Nitro", "NITRO", rect((1, 0), pivot=(1, 0), position=NITRO_AT, size=(150, 70)),
               [binding("Nitro", target=bus_id, component="BusUpgrades")], color=(40, 40, 40, 200), active=False)
    charge = obj("nitroCharge", "Charge", [rect((0, 0), (1, 0), pivot=(0.5, 0), position=(0, 6), size=(-20, 8)),
                                           {"type": "Image", "color": [90, 200, 255, 255], "fillMethod": "horizontal",
                                            "fillAmount": 1.0, "raycastTarget": False}])
    b["children"].append(charge)
    return b


# The R gear: a small button left of the horn, clear of the indicators and the light panel at 4:3.
REVERSE_AT = (-360, 205)


def _reverse(id_, controls_id):
    return button(id_, "Reverse", "R", rect((1, 0), pivot=(1, 0), position=REVERSE_AT, size=(70, 70)),
                  [binding("ToggleReverse", target=controls_id, component="OnScreenControls")], color=(40, 40, 40, 200))


# Cruise control over the engine button, in the GO pedal's column, clear of the mini-map at 4:3.
CRUISE_AT = (-30, 270)
CRUISE_LIT = (20, 110, 180, 235)


def cruise_button(bus_id, unit_id="speedUnit"):
    """The cruise button: holds the speed driven, or lets go; lit with the speed while it holds it, and
    the speedometer's unit line says so too. It stays with a pad in use, as the nitro button does."""
    b = button("cruiseButton", "Cruise", "CRUISE", rect((1, 0), pivot=(1, 0), position=CRUISE_AT, size=(150, 70)),
               [binding("Cruise", target=bus_id, component="VehicleController")], color=(40, 40, 40, 200))
    b["children"][0]["components"][1]["fontSize"] = 22
    b["components"].append({"type": "CruiseLamp", "vehicle": bus_id, "face": "cruiseButton", "caption": "cruiseButtonLabel",
                            "unit": unit_id, "litColor": list(CRUISE_LIT), "unlitColor": [40, 40, 40, 200],
                            "unitLitColor": [150, 215, 255, 255], "unitColor": [200, 200, 200, 255],
                            "offText": "CRUISE", "unitText": "km/h"})
    return b


def upgrades():
    """The bus's BusUpgrades, beside the kit."""
    return {"type": "BusUpgrades", "nitroButton": "nitroButton", "nitroCharge": "nitroCharge"}


def driving_controls(id_="controlerButtons", name="ControlerButtons", bus_id="bus", brake_parts=()):
    """Both layouts under one holder, which carries the kit's OnScreenControls."""
    buttons = obj("drivingButtons", "ButtonsLayout", [stretch()], [
        _pedal("throttleButton", "Throttle", "GO", (1, 0), (-30, 30), latches=True, keeps_finger=True),
        _pedal("brakeButton", "Brake", "STOP", (1, 0), (-200, 30), parts=brake_parts, latches=True),
        _pedal("steerLeftButton", "SteerLeft", "<", (0, 0), (30, 30), (140, 140)),
        _pedal("steerRightButton", "SteerRight", ">", (0, 0), (190, 30), (140, 140)),
        _horn("buttonHorn", "Buttonhorn", (1, 0), HORN_AT, bus_id),
        _reverse("reverseButton", id_),
    ])
    wheel = obj("steeringWheel", "Wheel", [
        rect((0, 0), pivot=(0.5, 0.5), position=(150, 150), size=(240, 240)),
        {"type": "Image", "sprite": WHEEL_TEXTURE, "color": [255, 255, 255, 255], "raycastTarget": False},
    ])
    steering = obj("drivingWheel", "SteeringWheelLayout", [stretch()], [
        wheel,
        _pedal("wheelThrottleButton", "Throttle", "GO", (1, 0), (-30, 30), latches=True, keeps_finger=True),
        _pedal("wheelBrakeButton", "Brake", "STOP", (1, 0), (-200, 30), parts=brake_parts, latches=True),
        _horn("steeringHorn", "Steeringhorn", (1, 0), HORN_AT, bus_id),
        _reverse("wheelReverseButton", id_),
    ], active=False)
    panel = {
        "type": "OnScreenControls",
        "buttonsLayout": "drivingButtons",
        "wheelLayout": "drivingWheel",
        "throttleButton": "throttleButton",
        "brakeButton": "brakeButton",
        "leftButton": "steerLeftButton",
        "rightButton": "steerRightButton",
        "wheel": "steeringWheel",
        "wheelThrottleButton": "wheelThrottleButton",
        "wheelBrakeButton": "wheelBrakeButton",
        "reverseButton": "reverseButton",
        "wheelReverseButton": "wheelReverseButton",
        "reverseLitColor": [230, 150, 20, 235],
        "reverseUnlitColor": [40, 40, 40, 200],
        "wheelTurn": 180.0,
        "wheelReturnSpeed": 1440.0,
        "buttonSteerSpeed": 10.0,
        "slideSteerRange": 90.0,
        "slideDeadZone": 8.0,
        "slideThrottle": 0.35,
        "slideHint": "slideHint",
        "slideLearnedKey": SLIDE_LEARNED_KEY,
    }
    return obj(id_, name, [stretch(), panel], [buttons, steering, nitro_button(bus_id), cruise_button(bus_id),
                                                _slide_hint()])


# ---------------------------------------------------------------- the wheel's picture

def _wheel_pixel(x, y):
    """A dark rim with three spokes and a hub, transparent outside; the top marked so its turn shows."""
    c = (WHEEL_PIXELS - 1) / 2
    dx, dy = x - c, c - y
    r = math.hypot(dx, dy) / c
    if r > 1.0:
        return (0, 0, 0, 0)
    rim = 0.78 <= r <= 0.98
    hub = r <= 0.2
    angle = math.degrees(math.atan2(dy, dx)) % 360
    spoke = r < 0.8 and any(abs((angle - a + 180) % 360 - 180) * math.pi / 180 * r * c < 5 for a in (0, 180, 270))
    if rim and abs((angle - 90 + 180) % 360 - 180) < 9:
        return (230, 70, 50, 255)
    if rim:
        return (35, 35, 40, 255)
    if hub:
        return (70, 72, 80, 255)
    if spoke:
        return (50, 52, 58, 255)
    return (0, 0, 0, 0)


def assets():
    return {
        "texture": {WHEEL_TEXTURE: {"file": f"textures/{WHEEL_TEXTURE}.png", "width": WHEEL_PIXELS,
                                    "height": WHEEL_PIXELS}},
        "sprite": {WHEEL_TEXTURE: {"texture": WHEEL_TEXTURE}},
    }


def write(out):
    folder = out / "textures"
    folder.mkdir(parents=True, exist_ok=True)
    (folder / f"{WHEEL_TEXTURE}.png").write_bytes(png(WHEEL_PIXELS, WHEEL_PIXELS, _wheel_pixel))
