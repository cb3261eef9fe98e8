"""The player's bus: body, doors, lamps, the seats and the conductor's places inside it.

Local frame: +z forward, +x right (the door side), floor at y = FLOOR. Everything a walking
figure heads for is a child of the bus, so the boarding works wherever the bus stopped.
The triggers that ride along (seats, the conductor's door, the drop-off marker) sit on a
kinematic body of their own, the cabin, so the bus's trigger handler hears none of them.
"""

from . import coach, garage, vehicle
from .common import box_collider, camera, mesh, obj, shape
from .route_people import (BOARDING_ORDER, CONDUCTOR_LOOK, SEAT_ORDER, instance, look)

FLOOR = 0.6
DOOR_Z = 4.6
DOOR_OUTSIDE = (2.3, 0.0, DOOR_Z)
DOOR_INSIDE = (0.7, FLOOR, DOOR_Z)
# Up the steps and into the aisle before turning down it, so nobody cuts through the seats.
AISLE_FRONT = (0.0, FLOOR, 3.9)
# Where the conductor steps out to and stands while the passengers board or alight.
DOOR_SIDE = (2.7, 0.0, 6.1)
CONDUCTOR_POS = (0.75, FLOOR, 3.9)
DROP_STOP = (5.2, 0.0, 3.0)

ROWS = 9
ROW_Z0 = 3.0
ROW_STEP = 0.95
SEAT_X = 0.75
# The luggage hatch on the door side, between the rear door and the company logo's place, and
# the hold behind it: its opening in the body's side (rear z, front z, bottom y, top y), a
# little smaller than the hatch, and the back of its recess, shallow enough to clear the seats.
HATCH_Z = -0.55
HATCH_LENGTH = 2.0
HOLD = (HATCH_Z - HATCH_LENGTH / 2 + 0.05, HATCH_Z + HATCH_LENGTH / 2 - 0.05, 0.62, 1.28)
HOLD_OUTSIDE = coach.WIDTH / 2
HOLD_BACK = 1.05


def seat_places():
    """(x, z) of the seventeen seats: nine down the left, eight down the right behind the door."""
    places = [(-SEAT_X, ROW_Z0 - ROW_STEP * row) for row in range(ROWS)]
    places += [(SEAT_X, ROW_Z0 - ROW_STEP * row) for row in range(1, ROWS)]
    return places


def seat_id(name):
    return "seat" + name.replace("_", "")


def aisle_id(name):
    return "aisle" + name.replace("_", "")


def body():
    # The coach shell wears the garage's body material; each wheel its tyre and rim pictures.
    wheels = []
    for side, x in (("L", -1.15), ("R", 1.15)):
        for axle, z in (("Front", 3.9), ("Rear", -3.6)):
            wheel = shape(f"wheel{axle}{side}", f"Wheel{axle}{side}", "cylinder", "Tyre", (x, 0.55, z),
                          (1.1, 0.15, 1.1), rotation=(0, 0, 90))
            wheel["children"] = coach.wheel_pictures(f"wheel{axle}{side}", side == "L")
            wheels.append(wheel)
    return obj("busShell", "Shell", [], coach.shell("bus", "SkinMat", hold=HOLD) + [coach.rear_door("bus", "SkinMat")] + wheels)


def hold_recess():
    """The hold's dark walls behind its opening: back, floor, roof and both ends."""
    rear, front, bottom, top = HOLD
    x0, x1 = HOLD_BACK, HOLD_OUTSIDE
    mid_x, mid_y, mid_z = (x0 + x1) / 2, (bottom + top) / 2, (rear + front) / 2
    walls = [("Back", (x0, mid_y, mid_z), (0.02, top - bottom, front - rear)),
             ("Floor", (mid_x, bottom + 0.02, mid_z), (x1 - x0, 0.04, front - rear)),
             ("Roof", (mid_x, top - 0.01, mid_z), (x1 - x0, 0.02, front - rear)),
             ("RearEnd", (mid_x, mid_y, rear + 0.01), (x1 - x0, top - bottom, 0.02)),
             ("FrontEnd", (mid_x, mid_y, front - 0.01), (x1 - x0, top - bottom, 0.02))]
    return [shape(f"busHold{name}", f"Hold{name}", "cube", "LuggageHold", at, size) for name, at, size in walls]


def doors():
    closed = obj("busDoorClosed", "DoorClosed", [mesh("cube", "Glass")], position=(1.27, 1.6, DOOR_Z),
                 scale=(0.05, 2.1, 1.1))
    opened = obj("busDoorOpen", "DoorOpen", [mesh("cube", "Glass")], position=(1.33, 1.6, DOOR_Z - 1.15),
                 scale=(0.05, 2.1, 1.1), active=False)
    hatch_closed = obj("busHatchClosed", "HatchClosed", [mesh("cube", "SkinMat")], position=(1.27, 0.95, HATCH_Z),
                       scale=(0.05, 0.7, HATCH_LENGTH))
    # Opened, the hatch's flap stands out from the side and the hold's dark recess shows behind it.
    hatch_open = obj("busHatchOpen", "HatchOpen", [], [
        shape("busHatchFlap", "Flap", "cube", "SkinMat", (1.6, 1.35, HATCH_Z), (0.05, 0.7, HATCH_LENGTH),
              rotation=(0, 0, -60)),
    ] + hold_recess(), active=False)
    # The bags stand in the hold, clear of the closed hatch: loaded, they show while it is open.
    rear, front, bottom, _ = HOLD
    depth = HOLD_OUTSIDE - 0.04 - (HOLD_BACK + 0.02)
    centre_x = HOLD_BACK + 0.02 + depth / 2
    floor = bottom + 0.04

    def bag(k, material, z, length, height, handle=True):
        parts = [shape(f"busBag{k}", "Bag", "cube", material, (0, floor + height / 2, z), (depth, height, length))]
        if handle:
            parts.append(shape(f"busBag{k}Handle", "Handle", "cube", "LuggageDark", (0, floor + height + 0.025, z),
                               (depth * 0.3, 0.05, length * 0.35)))
        return parts

    bags = obj("busBags", "Luggage", [], bag(0, "LuggageRed", rear + 0.33, 0.56, 0.5)
               + bag(1, "Luggage", rear + 0.9, 0.46, 0.4, handle=False)
               + bag(2, "LuggageBlue", front - 0.33, 0.54, 0.54), position=(centre_x, 0, 0), active=False)
    return [closed, opened, hatch_closed, hatch_open, bags]


# The beams, from between the headlamps: a spot lights the road evenly to about half its range
# and fades out by its end. Dipped, the road is lit 30-40 m ahead and nothing much above the
# lamps; the main beam reaches about three times as far and lights what stands by the road.
DIPPED_BEAM = {"type": "Light", "kind": "spot", "color": [255, 240, 205, 255], "intensity": 1.5, "range": 62.0,
               "spotAngle": 84.0, "spotCutoff": 1.0}
MAIN_BEAM = {"type": "Light", "kind": "spot", "color": [255, 250, 235, 255], "intensity": 1.9, "range": 170.0,
             "spotAngle": 56.0, "spotCutoff": 7.0}
BEAM_AT = (0, 1.0, 6.2)


def lamps():
    def headlamps(id_, name, material, light, dip):
        beam = obj(f"{id_}Beam", "Beam", [light], position=BEAM_AT, rotation=(dip, 0, 0))
        return obj(id_, name, [], [
            shape(f"{id_}L", "LampLeft", "cube", material, (-0.9, 0.95, 6.08), (0.45, 0.22, 0.04)),
            shape(f"{id_}R", "LampRight", "cube", material, (0.9, 0.95, 6.08), (0.45, 0.22, 0.04)),
            beam,
        ], active=False)

    low = headlamps("busSlowLight", "SlowLight", "LampLow", DIPPED_BEAM, 2.0)
    high = headlamps("busDarkLight", "DarkLight", "LampHigh", MAIN_BEAM, 0.0)
    beams = obj("busLights", "Headlights", [], [low, high])

    def indicator(id_, name, x):
        bulbs = obj(f"{id_}Bulbs", "Bulbs", [], [
            shape(f"{id_}Front", "Front", "cube", "LampAmber", (x, 0.95, 6.06), (0.2, 0.16, 0.04)),
            shape(f"{id_}Rear", "Rear", "cube", "LampAmber", (x, 0.95, -6.06), (0.2, 0.16, 0.04)),
        ])
        return obj(id_, name, [{"type": "Lights", "light": f"{id_}Bulbs"}], [bulbs], active=False)

    blinkers = obj("busIndicators", "Indicators", [], [indicator("busIndicatorLeft", "Left", -1.2),
                                                       indicator("busIndicatorRight", "Right", 1.2)])
    return [beams, blinkers]


def interior():
    parts = [shape("busFloor", "Floor", "cube", "BusFloor", (0, FLOOR - 0.05, -0.3), (2.3, 0.1, 11.2)),
             shape("busDriverSeat", "DriverSeat", "cube", "SeatMat", (-0.7, FLOOR + 0.25, 4.9), (0.5, 0.5, 0.5))]
    for k, (x, z) in enumerate(seat_places()):
        parts.append(shape(f"busSeat{k}", "Seat", "cube", "SeatMat", (x, FLOOR + 0.22, z - 0.05),
                           (0.55, 0.44, 0.5)))
        parts.append(shape(f"busSeatBack{k}", "SeatBack", "cube", "SeatMat", (x, FLOOR + 0.7, z - 0.32),
                           (0.55, 0.6, 0.1)))
    return obj("busInterior", "Interior", [], parts)


def seats():
    """The seat triggers, each holding its passenger's seated figure, hidden until they sit down."""
    out = []
    for name, (x, z) in zip(SEAT_ORDER, seat_places()):
        sitting = instance("seated", f"{seat_id(name)}Figure", "Seated", (0, 0, 0), materials=look(name),
                           active=False)
        out.append(obj(seat_id(name), f"{name} Tri", [
            box_collider((0.6, 1.2, 0.6), center=(0, 0.6, 0), trigger=True),
            {"type": "SitChar"},
        ], [sitting], position=(x, FLOOR, z)))
    return obj("busSeats", "SeatedPassengers", [], out)


def waypoints():
    marks = [obj("busDoorOutside", "DoorOutside", position=DOOR_OUTSIDE),
             obj("busDoorInside", "DoorInside", position=DOOR_INSIDE),
             obj("busAisleFront", "AisleFront", position=AISLE_FRONT),
             obj("busDoorSide", "DoorSide", position=DOOR_SIDE),
             obj("busConductorPos", "ConductorPos", position=CONDUCTOR_POS, rotation=(0, -90, 0))]
    for name, (x, z) in zip(SEAT_ORDER, seat_places()):
        marks.append(obj(aisle_id(name), "Aisle", position=(0, FLOOR, z)))
    return obj("busWaypoints", "Waypoints", [], marks)


def cabin():
    door = obj("busConductorDoor", "ConductorDoor", [
        box_collider((1.0, 2.0, 1.0), center=(0, 1.0, 0), trigger=True),
        {"type": "Conductor", "BusConductor": "busConductor", "BusConductordrop": "busConductorDrop",
         "Conductordummy": "busConductorDummy", "ConductorPos": "busConductorPos", "Luagagebags": "busBags"},
    ], position=DOOR_SIDE)
    drop_stop = obj("busDropStop", "DropStop", [], [
        shape("busDropStopMark", "Mark", "cylinder", "DropMark", (0, 0.05, 0), (2.0, 0.05, 2.0)),
        obj("busDropStopZone", "Zone", [box_collider((1.6, 2.0, 1.6), center=(0, 1.0, 0), trigger=True)],
            tag="dropstop"),
    ], position=DROP_STOP, active=False)
    return obj("busCabin", "Cabin", [{"type": "Rigidbody", "isKinematic": True, "useGravity": False}],
               [seats(), door, drop_stop])


def crew():
    path = ["busDoorInside", "busDoorOutside", "busDoorSide"]
    rider = instance("conductor", "busConductor", "BusConductor", CONDUCTOR_POS, -90, CONDUCTOR_LOOK, path,
                     tag="conductor")
    drop = instance("conductor", "busConductorDrop", "BusConductordrop", CONDUCTOR_POS, -90, CONDUCTOR_LOOK, path,
                    active=False, tag="conductor")
    dummy = instance("standing", "busConductorDummy", "Conductordummy", DOOR_SIDE, -120, CONDUCTOR_LOOK,
                     active=False)
    return [rider, drop, dummy]


def alighting():
    """Who gets off: the first N of the boarding order, N the level's passenger count."""
    out = []
    for k, name in enumerate(BOARDING_ORDER):
        at = (DOOR_OUTSIDE[0] + 0.5 * (k % 3), 0, DOOR_Z - 0.6 * (k // 3))
        out.append(instance("alighting", "alight" + name.replace("_", ""), name, at, 90, look(name), ["busDropStop"],
                            active=False))
    return obj("busAlighting", "Alighting", [], out)


def cameras():
    # High enough over the roof that the lane shows from about 25 m ahead: its arrows, the bays.
    # Swept from above the roof, it comes in past whatever stands behind the bus.
    driving = obj("mainCamera", "Main Camera", [camera(fov=60.0, far=250.0),
                                                {"type": "ChaseCamera", "pivot": [0, 3.4, 0], "radius": 0.5,
                                                 "returnSpeed": 6.0}],
                  position=(0, 7.4, -15), rotation=(17, 0, 0), tag="MainCamera")
    station = obj("pickCam", "PickCam", [camera(fov=55.0, far=300.0, depth=2.0)], position=(10.5, 3.6, 13.0),
                  rotation=(12, -135, 0), active=False)
    return [driving, station]


def announcers():
    return [obj("busTakeseats", "Takeseats", [{"type": "AudioSource", "clip": "takeseats", "volume": 1.0}]),
            obj("busSafejorney", "Safejorney", [{"type": "AudioSource", "clip": "safejourney", "volume": 1.0}])]


def bus(start, yaw, player_fields):
    # The vehicle kit drives the body: raycast wheels, gearbox, engine sounds, horn.
    kit_parts, kit_children = vehicle.bus_kit(["wheelFrontL", "wheelFrontR", "wheelRearL", "wheelRearR"])
    return obj("bus", "Bus", [
        {"type": "Rigidbody", "mass": 8000, "drag": 0.01, "isKinematic": True},
        box_collider((2.5, 3.2, 12), center=(0, 1.6, 0)),
        {"type": "PlayerScript", **player_fields},
        {"type": "IndicatorCancel", "degrees": 60.0},
        # The brake key and the pad's brake share the STOP pedal's drag.
        {"type": "BrakeKeys", "pedal": "brakeButton"},
        garage.level_bus_design("bus"),
        # The driver's ears: the world's sounds fall off with their distance from the bus.
        {"type": "AudioListener"},
    ] + kit_parts + [vehicle.upgrades()], [body()] + garage.level_bus_dressing("bus") + doors() + lamps() + [interior(), waypoints(), cabin()] + crew() + [alighting()]
       + cameras() + announcers() + kit_children, position=start, rotation=(0, yaw, 0), tag="Player")
