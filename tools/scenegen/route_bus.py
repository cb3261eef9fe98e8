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
# The outer face of the luggage hold: just out from the body's side, inside the closed hatch.
HOLD_FACE = 1.262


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
    return obj("busShell", "Shell", [], coach.shell("bus", "SkinMat") + [coach.rear_door("bus", "SkinMat")] + wheels)


def doors():
    closed = obj("busDoorClosed", "DoorClosed", [mesh("cube", "Glass")], position=(1.27, 1.6, DOOR_Z),
                 scale=(0.05, 2.1, 1.1))
    opened = obj("busDoorOpen", "DoorOpen", [mesh("cube", "Glass")], position=(1.33, 1.6, DOOR_Z - 1.15),
                 scale=(0.05, 2.1, 1.1), active=False)
    hatch_closed = obj("busHatchClosed", "HatchClosed", [mesh("cube", "SkinMat")], position=(1.27, 0.95, -1.6),
                       scale=(0.05, 0.7, 2.4))
    # Opened, the hatch's flap stands out from the side and the hold shows dark behind it.
    hatch_open = obj("busHatchOpen", "HatchOpen", [], [
        shape("busHatchFlap", "Flap", "cube", "SkinMat", (1.6, 1.35, -1.6), (0.05, 0.7, 2.4), rotation=(0, 0, -60)),
        shape("busHold", "Hold", "cube", "LuggageHold", (HOLD_FACE - 0.006, 0.95, -1.6), (0.004, 0.68, 2.36)),
    ], active=False)
    # The bags ride in the hold: their faces sit just inside the closed hatch, so they show only
    # while it is open.
    bags = obj("busBags", "Luggage", [], [
        shape("busBag0", "Bag", "cube", "Luggage", (0, 0.93, -0.6), (0.52, 0.6, 0.7)),
        shape("busBag1", "Bag", "cube", "LuggageDark", (0, 0.88, 0.2), (0.52, 0.5, 0.6)),
        shape("busBag2", "Bag", "cube", "Luggage", (0, 0.9, 0.8), (0.52, 0.55, 0.45)),
    ], position=(HOLD_FACE - 0.26, 0, -1.6), active=False)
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
