"""The railway: one line east-west through the city at z = LINE_Z, level crossings with the four
streets, and a train that runs the line by its animation and halts at the station east of town.

The train runs east. Each crossing's "TrainStopN" marker lies APPROACH metres before it; the
next marker raises its arms, so a crossing stays closed from APPROACH metres before the train
reaches it until the train's nose is at the next marker. "TrainStop5" lies PASSED metres past
the last crossing, the "TrainStop" marker at the halt. Both line ends go into tunnels, where the
looping animation carries the train back to the west end out of sight.
"""

import math

from . import audio_file
from .common import box_collider, mat, mesh, obj, shape
from .route_geometry import HALF_ROAD, LANE_OFFSET, r
from .route_world import SIDEWALK, STREETS

LINE_Z = -30.0
CROSSINGS = tuple(sorted(STREETS))  # crossing 1 is the westmost; the train meets them in this order
APPROACH = 60.0
PASSED = 100.0
HALT_X = 400.0
# The bell and the horn are heard from where they are: full within 20 m, gone past 250 m.
WORLD_SOUND = {"world": True, "spatial": True, "minDistance": 20.0, "maxDistance": 250.0}
EXIT_SIGNAL = 32.0  # m past the halt marker, beside the track
# Along the lane either side of the track: the arms, the stop triggers and the lights.
CROSSING_HALF = 14.0
TUNNEL = (470.0, 620.0)
RUN_FROM, RUN_TO = -540.0, 540.0
TRAIN_SPEED = 16.0  # m/s
GAUGE = 1.5
ARM_FROM_TRACK = 4.0   # m from the track's centre line to each arm
STOP_FROM_TRACK = 6.5  # ... to the trigger where traffic waits
ARM_SECONDS = 2.0
BOOM_THICK = 0.16
GUARD_THICK = 0.04  # of the arm's guard plane, well inside the boom's thickness
GUARD_HEIGHT = 4.0
# Loco, then two coaches behind it: (length, material).
CARS = [(15.0, "TrainLoco"), (15.0, "TrainCoach"), (15.0, "TrainCoach")]
CAR_GAP = 1.0
TRAIN_TAG = "Train"
CLOSED_TAG = "CrossingClosed"
CROSSING_TAG = "RailCrossing"
ARM_TAG = "CrossingArm"

RATE = 22050


def crossing_features():
    """(point, half-length along a lane) of every level crossing, kept free of other road content."""
    return [((x, LINE_Z), CROSSING_HALF) for x in CROSSINGS]


def keep_clear(step=10.0):
    """Points along the line inside the city, kept free of buildings."""
    out, x = [], -300.0
    while x <= 300.0:
        out.append((x, LINE_Z))
        x += step
    return out


def marker_x():
    """(tag, x) of the markers along the track, in the order the train meets them."""
    out = [(f"TrainStop{k + 1}", x - APPROACH) for k, x in enumerate(CROSSINGS)]
    return out + [("TrainStop5", CROSSINGS[-1] + PASSED), ("TrainStop", HALT_X)]


# ---------------------------------------------------------------- the crossing


def _rot_clip(name, start, end, seconds=ARM_SECONDS):
    return {"name": name, "loop": False, "tracks": [{"path": "", "rotation": [[0.0] + list(start),
                                                                              [seconds] + list(end)]}]}


def barrier_arm(id_, raised):
    """An arm pivoting on its post, the boom along local -x across one lane.

    Resting and up it stands raised; "TrainDown" lowers it across the lane, "TrainUp" raises it again.
    "Held", set by the post's guard while a vehicle stands under it, keeps it raised whatever the train says.
    """
    up, down = (0, 0, raised), (0, 0, 0)
    # Solid, riding on the arm: lowered it stops a coach, raised it stands clear of the lane.
    boom = shape(f"{id_}Boom", "Boom", "cube", "CrossingArm", (-HALF_ROAD / 2, 0, 0), (HALF_ROAD, BOOM_THICK, BOOM_THICK))
    boom["components"].append(box_collider((1, 1, 1)))
    stripes = [shape(f"{id_}Stripe{k}", f"Stripe{k}", "cube", "CrossingArmStripe", (-0.9 - 1.5 * k, 0, 0),
                     (0.55, 0.18, 0.18)) for k in range(4)]
    animator = {"type": "Animator", "defaultClip": "Rest", "states": [
        {"parameter": "Held", "clip": "Rest"},
        {"parameter": "TrainDown", "clip": "Down"},
        {"parameter": "TrainUp", "clip": "Up"},
    ], "clips": [_rot_clip("Rest", up, up, 0.1), _rot_clip("Down", up, down), _rot_clip("Up", down, up)]}
    return obj(id_, "BarrierArm", [animator], [boom] + stripes, position=(0, 1.1, 0), rotation=up)


def arm_guard(id_, arm_id):
    """The plane the arm sweeps through, over its lane: thinner than the boom, so a coach held against the
    lowered boom is not in it, and one standing across it keeps the arm up (`CrossingArmGuard`)."""
    return obj(f"{id_}Guard", "ArmGuard", [
        box_collider((HALF_ROAD, GUARD_HEIGHT, GUARD_THICK), center=(-HALF_ROAD / 2, GUARD_HEIGHT / 2, 0), trigger=True),
        {"type": "CrossingArmGuard", "arm": arm_id},
    ], tag=ARM_TAG)


def arm_post(id_, x, z, yaw):
    """A post at the kerb with its arm; the post faces traffic with the arm across its lane."""
    return obj(f"{id_}Post", "ArmPost", [], [
        shape(f"{id_}Pillar", "Pillar", "cube", "CrossingPost", (0, 0.6, 0), (0.35, 1.2, 0.35)),
        barrier_arm(id_, -82),
        arm_guard(id_, id_),
    ], position=(r(x), 0, r(z)), rotation=(0, yaw, 0))


def lamp_post(id_, x, z, yaw):
    """The crossbuck and the unlit lamp pair beside the road, facing the traffic that meets it."""
    return obj(id_, "CrossingSign", [], [
        shape(f"{id_}Pole", "Pole", "cylinder", "Steel", (0, 1.6, 0), (0.12, 1.6, 0.12)),
        shape(f"{id_}BuckA", "Crossbuck", "cube", "CrossbuckSign", (0, 3.3, 0.08), (1.6, 0.22, 0.05),
              rotation=(0, 0, 35)),
        shape(f"{id_}BuckB", "Crossbuck", "cube", "CrossbuckSign", (0, 3.3, 0.08), (1.6, 0.22, 0.05),
              rotation=(0, 0, -35)),
        shape(f"{id_}Board", "LampBoard", "cube", "SignalHousing", (0, 2.3, 0.05), (1.2, 0.45, 0.1)),
        shape(f"{id_}LampLeft", "LampLeft", "sphere", "CrossingLampOff", (-0.38, 2.3, 0.12), (0.3, 0.3, 0.08)),
        shape(f"{id_}LampRight", "LampRight", "sphere", "CrossingLampOff", (0.38, 2.3, 0.12), (0.3, 0.3, 0.08)),
    ], position=(r(x), 0, r(z)), rotation=(0, yaw, 0))


# Northbound traffic meets the crossing from the south, southbound from the north, each with its kerb
# on its right. (z side, yaw turning an arm's boom over the lane, yaw of a sign facing the traffic, kerb x sign).
SIDES = [(-1, 0, 180, 1), (1, 180, 0, -1)]


def crossing(k, x):
    """Crossing k+1: posts, arms and signs on both sides, and the always-present "RailCrossing" volumes."""
    parts, arms = [], []
    for side, arm_yaw, yaw, kerb in SIDES:
        key = f"rail{k}{'S' if side < 0 else 'N'}"
        arm_id = f"{key}Arm"
        parts.append(arm_post(arm_id, x + kerb * (HALF_ROAD + 0.4), LINE_Z + side * ARM_FROM_TRACK, arm_yaw))
        arms.append(arm_id)
        parts.append(lamp_post(f"{key}Sign", x + kerb * (HALF_ROAD + 1.6), LINE_Z + side * (ARM_FROM_TRACK + 1.2),
                               yaw))
        parts.append(obj(f"{key}Watch", "RailCrossing",
                         [box_collider((LANE_OFFSET * 2, 3, 1.0), center=(0, 1.5, 0), trigger=True)],
                         position=(r(x + kerb * LANE_OFFSET), 0, r(LINE_Z + side * STOP_FROM_TRACK)),
                         tag=CROSSING_TAG))
    return obj(f"rail{k}", f"Crossing{k + 1}", [], parts, position=(0, 0, 0)), arms


def closed_child(k, x, marker_at):
    """A marker's first child: flashing lamps, the bell and the blocks in both lanes of crossing k+1."""
    parts = []
    for side, arm_yaw, yaw, kerb in SIDES:
        key = f"rail{k}{'S' if side < 0 else 'N'}Closed"
        lamp_x = x + kerb * (HALF_ROAD + 1.6) - marker_at
        flash = {"type": "Animation", "playAutomatically": True, "clips": [{
            "name": "Flash", "loop": True, "tracks": [
                {"path": "LampLeft", "scale": [[0.0, 0.32, 0.32, 0.1], [0.49, 0.32, 0.32, 0.1],
                                               [0.5, 0.0, 0.0, 0.0], [1.0, 0.0, 0.0, 0.0]]},
                {"path": "LampRight", "scale": [[0.0, 0.0, 0.0, 0.0], [0.49, 0.0, 0.0, 0.0],
                                                [0.5, 0.32, 0.32, 0.1], [1.0, 0.32, 0.32, 0.1]]},
            ]}]}
        parts.append(obj(f"{key}Lamps", "FlashingLamps", [flash], [
            shape(f"{key}LampLeft", "LampLeft", "sphere", "CrossingLampOn", (-0.38, 2.3, 0.15), (0.32, 0.32, 0.1)),
            shape(f"{key}LampRight", "LampRight", "sphere", "CrossingLampOn", (0.38, 2.3, 0.15), (0.32, 0.32, 0.1)),
            obj(f"{key}Glow", "Glow", [{"type": "Light", "kind": "point", "color": [255, 40, 20, 255],
                                        "intensity": 1.6, "range": 14.0}], position=(0, 2.6, 1.2)),
        ], position=(r(lamp_x), 0, r(side * (ARM_FROM_TRACK + 1.2))), rotation=(0, yaw, 0)))
        parts.append(obj(f"{key}Block", "RoadBlock",
                         [box_collider((LANE_OFFSET * 2, 3, 1.0), center=(0, 1.5, 0), trigger=True)],
                         position=(r(x + kerb * LANE_OFFSET - marker_at), 0, r(side * STOP_FROM_TRACK)),
                         tag=CLOSED_TAG))
    # The bell rings from the middle of the crossing, not from the marker up the line.
    bell = {"type": "AudioSource", "clip": "crossingBell", "loop": True, "playOnAwake": True, "volume": 0.6,
            **WORLD_SOUND}
    parts.append(obj(f"rail{k}Bell", "Bell", [bell], position=(r(x - marker_at), 3.0, 0)))
    return obj(f"rail{k}Closed", "CrossingClosed", [], parts, active=False)


def clear_child(k, x, marker_at):
    """A marker's second child: a steady white lamp on each sign, the crossing is clear again."""
    parts = []
    for side, arm_yaw, yaw, kerb in SIDES:
        key = f"rail{k}{'S' if side < 0 else 'N'}Clear"
        parts.append(shape(key, "ClearLamp", "sphere", "CrossingLampClear",
                           (r(x + kerb * (HALF_ROAD + 1.6) - marker_at), 1.85, r(side * (ARM_FROM_TRACK + 1.2))),
                           (0.18, 0.18, 0.18)))
    return obj(f"rail{k}Clear", "CrossingClear", [], parts, active=False)


def marker(tag, x, children=()):
    return obj(f"marker{tag}", tag, [box_collider((2, 4, 6), center=(0, 2, 0), trigger=True)], children,
               position=(r(x), 0, LINE_Z), tag=tag)


# ---------------------------------------------------------------- the track and the train


def track():
    parts = []
    for side in (-1, 1):
        parts.append(shape(f"rail{'L' if side < 0 else 'R'}", "Rail", "cube", "RailSteel",
                           (0, 0.12, side * GAUGE / 2), (RUN_TO - RUN_FROM + 160, 0.14, 0.1)))
    road_xs = [(x - HALF_ROAD - SIDEWALK, x + HALF_ROAD + SIDEWALK) for x in CROSSINGS]
    x, k = -TUNNEL[0], 0
    while x <= TUNNEL[0]:
        if not any(a <= x <= b for a, b in road_xs):
            parts.append(shape(f"sleeper{k}", "Sleeper", "cube", "Sleeper", (r(x), 0.05, 0), (0.3, 0.1, 2.6)))
            k += 1
        x += 3.0
    pieces, at = [], -TUNNEL[0]
    for a, b in road_xs + [(TUNNEL[0], TUNNEL[0])]:
        if b > at and a > at:
            pieces.append((at, a))
        at = b
    for n, (a, b) in enumerate(pieces):
        parts.append(shape(f"ballast{n}", "Ballast", "cube", "Ballast", (r((a + b) / 2), 0.02, 0),
                           (r(b - a), 0.04, 3.6)))
    for side in (-1, 1):
        key = "West" if side < 0 else "East"
        length = TUNNEL[1] - TUNNEL[0]
        parts.append(shape(f"tunnel{key}", f"Tunnel{key}", "cube", "TunnelRock",
                           (side * (TUNNEL[0] + length / 2), 5, 0), (length, 10, 14)))
        parts.append(shape(f"tunnel{key}Mouth", "Mouth", "cube", "TunnelMouth",
                           (side * (TUNNEL[0] - 0.05), 2.6, 0), (0.1, 5.2, 5.0)))
    platform = [shape("haltPlatform", "Platform", "cube", "Concrete", (HALT_X - 30, 0.5, -4.2), (60, 1.0, 5)),
                shape("haltShelter", "Shelter", "cube", "ShelterRoof", (HALT_X - 30, 3.6, -5.6), (12, 0.2, 3)),
                shape("haltSign", "Sign", "cube", "Sign", (HALT_X - 30, 2.4, -6.5), (4, 0.8, 0.1)),
                shape("haltExitSignal", "ExitSignal", "cylinder", "Steel", (HALT_X + EXIT_SIGNAL, 2.0, -2.6),
                      (0.12, 2.0, 0.12))]
    return obj("track", "Track", [], parts + platform, position=(0, 0, LINE_Z))


def car(k, front, length, material):
    key = f"trainCar{k}"
    centre = front - length / 2
    body = shape(f"{key}Body", "Body", "cube", material, (0, 2.1, 0), (length - 0.4, 3.0, 2.9))
    roof = shape(f"{key}Roof", "Roof", "cube", "TrainRoof", (0, 3.7, 0), (length - 0.8, 0.25, 2.6))
    band = shape(f"{key}Windows", "Windows", "cube", "TrainWindows", (0, 2.6, 0), (length - 1.6, 0.8, 2.95))
    wheels = [shape(f"{key}Bogie{n}", "Bogie", "cube", "Tyre", (dx, 0.45, 0), (2.6, 0.7, 1.8))
              for n, dx in enumerate((-length / 2 + 2.5, length / 2 - 2.5))]
    return obj(key, "TrainCar", [], [body, roof, band] + wheels, position=(r(centre), 0, 0), tag=TRAIN_TAG)


def train(arms):
    """The train with its cars; the controller rides on its nose, which the markers' volumes see."""
    cars, front = [], 0.0
    for k, (length, material) in enumerate(CARS):
        cars.append(car(k, front, length, material))
        front -= length + CAR_GAP
    nose = obj("trainNose", "TrainNose", [
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
        box_collider((1.0, 3.0, 3.0), center=(0, 2.0, 0)),
        {"type": "TrainsController", "Prop": arms, "horn": "trainLoco"},
    ], position=(-0.5, 0, 0))
    lamp = obj("trainLamp", "HeadLamp", [{"type": "Light", "kind": "point", "color": [255, 246, 220, 255],
                                          "intensity": 1.4, "range": 24.0}], position=(1.5, 2.2, 0))
    horn = {"type": "AudioSource", "clip": "trainHorn", "volume": 0.9, **WORLD_SOUND}
    cars[0]["components"].append(horn)
    cars[0]["id"] = "trainLoco"
    cars[0]["children"].append(shape("trainLocoFront", "Front", "cube", "TrainLocoFront", (7.35, 2.1, 0),
                                     (0.3, 2.6, 2.7)))
    return obj("train", "Train", [], cars + [nose, lamp], position=(RUN_FROM, 0, 0))


def railway():
    """The line's root: the track, the crossings, the markers and the train, run by the root's Animator."""
    parts, arms = [track()], []
    for k, x in enumerate(CROSSINGS):
        c, pair = crossing(k, x)
        parts.append(c)
        arms += pair
    markers = []
    for tag, x in marker_x():
        k = int(tag[-1]) - 1 if tag[-1].isdigit() and tag != "TrainStop5" else None
        children = [closed_child(k, CROSSINGS[k], x), clear_child(k, CROSSINGS[k], x)] if k is not None else []
        markers.append(marker(tag, x, children))
    parts.append(obj("railMarkers", "Markers", [], markers))
    seconds = round((RUN_TO - RUN_FROM) / TRAIN_SPEED, 4)
    run = {"name": "Run", "loop": True, "tracks": [{"path": "Train", "position": [
        [0.0, RUN_FROM, 0.0, LINE_Z], [seconds, RUN_TO, 0.0, LINE_Z]]}]}
    runner = {"type": "Animator", "enabled": False, "defaultClip": "Run", "clips": [run], "states": []}
    return obj("railway", "Railway", [runner], [train(arms)] + parts)


# ---------------------------------------------------------------- sounds


def _horn():
    """Two-tone air horn: a long chord with a short break."""
    out = []
    notes = [(0.0, 0.7), (0.85, 1.6)]
    total = 1.7
    for n in range(int(RATE * total)):
        t = n / RATE
        v = 0.0
        for start, end in notes:
            if start <= t < end:
                fade = min(1.0, (t - start) / 0.04, (end - t) / 0.08)
                for f in (311.1, 370.0, 466.2):
                    ph = 2 * math.pi * f * t
                    v += fade * (0.5 * math.sin(ph) + 0.25 * math.sin(2 * ph) + 0.12 * math.sin(3 * ph)) / 3
        out.append(int(round(32767 * 0.5 * max(-1.0, min(1.0, v)))))
    return out


def _bell():
    """One ring of a crossing bell, looped while the crossing is closed."""
    out = []
    period = 0.5
    for n in range(int(RATE * period)):
        t = n / RATE
        env = math.exp(-t * 7.0)
        v = env * (0.6 * math.sin(2 * math.pi * 1180 * t) + 0.3 * math.sin(2 * math.pi * 2710 * t)
                   + 0.1 * math.sin(2 * math.pi * 4020 * t))
        out.append(int(round(32767 * 0.4 * v)))
    return out


SOUNDS = {"trainHorn": _horn(), "crossingBell": _bell()}




def assets():
    return {
        "material": {
            "CrossingArm": mat((236, 236, 232)),
            "CrossingArmStripe": mat((210, 30, 30)),
            "CrossingPost": mat((60, 60, 64)),
            "CrossbuckSign": mat((240, 240, 236)),
            "CrossingLampOff": mat((70, 20, 18)),
            "CrossingLampOn": mat((255, 60, 40), _Emission=1.0),
            "CrossingLampClear": mat((245, 245, 255), _Emission=1.0),
            "RailSteel": mat((120, 118, 116), _Metallic=0.9),
            "Sleeper": mat((92, 70, 52)),
            "Ballast": mat((118, 112, 104)),
            "TunnelRock": mat((110, 104, 96)),
            "TunnelMouth": mat((12, 12, 14)),
            "TrainLoco": mat((180, 30, 36)),
            "TrainLocoFront": mat((250, 200, 40)),
            "TrainCoach": mat((40, 80, 150)),
            "TrainRoof": mat((90, 92, 96)),
            "TrainWindows": mat((40, 60, 76), _Glossiness=0.8),
        },
        "clip": audio_file.ogg_clips(SOUNDS, RATE),
    }


def write(out):
    audio_file.write_effects(out, SOUNDS)
