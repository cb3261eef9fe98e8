"""The coach: the bus body a player recognises, in the showroom and in every level.

A hollow shell with rounded roof edges, a window band of tinted glass with pillars, front and rear doors, mirrors, head and tail
lights, bumpers, wheel arches and rows of seats seen through the glass. The body wears the
garage's body material and the seats its seat material; each wheel carries a tyre and a rim
sprite; the logo and the five design packs sit on the sides (hidden until owned).

    from . import coach
    parts = coach.shell("show", "SkinLockMat")            # body pieces, children of the bus
    seats = coach.seat_rows("show", "SeatLockMat")
    wheel_children = coach.wheel_pictures("showWheelFrontL", left=True)
    logo, packs = coach.logo("show"), coach.packs("show")
"""

from .common import mesh, obj, shape
from . import garage_items as items

LENGTH = 12.0
WIDTH = 2.5
SILL = 0.5        # bottom of the body
BELT = 1.95       # bottom of the windows
ROOF = 3.05       # top of the windows
TOP = 3.3
FRONT = LENGTH / 2
WHEEL_Z = (3.9, -3.6)
WHEEL_RADIUS = 0.55
PILLARS = 7
WALL = 0.06       # the side walls' thickness under the windows
REAR_SILL = 2.1   # bottom of the rear window
GLASS = "CoachGlass"

# The sprite renderer sizes a picture at 100 pixels a metre; the wheels' pictures span a wheel.
PIXELS_PER_METRE = 100.0


def _door_side(prefix, body, hold):
    """The door side's wall under the windows, with the luggage hold's opening left in it:
    `hold` is (rear z, front z, bottom y, top y) of the opening, or None for a whole wall."""
    x = WIDTH / 2 - WALL / 2
    if hold is None:
        return [shape(f"{prefix}SideR", "SideRight", "cube", body, (x, (SILL + BELT) / 2, 0), (WALL, BELT - SILL, LENGTH))]
    rear, front, bottom, top = hold
    pieces = [("Rear", -FRONT, rear, SILL, BELT), ("Front", front, FRONT, SILL, BELT),
              ("Below", rear, front, SILL, bottom), ("Above", rear, front, top, BELT)]
    return [shape(f"{prefix}SideR{name}", "SideRight", "cube", body, (x, (y0 + y1) / 2, (z0 + z1) / 2),
                  (WALL, y1 - y0, z1 - z0)) for name, z0, z1, y0, y1 in pieces]


def shell(prefix, body, hold=None):
    """Body pieces in the bus's frame (+z forward, +x the door side, ground at y = 0).

    A hollow shell: thin side walls under the windows, an underbody, the panels at both ends
    and see-through tinted glass, so the seats inside show through the windows. `hold`, when
    given, leaves the luggage hold's opening in the door side (see _door_side)."""
    parts = [
        shape(f"{prefix}Underbody", "Underbody", "cube", body, (0, SILL, 0), (WIDTH, 0.1, LENGTH)),
        shape(f"{prefix}SideL", "SideLeft", "cube", body, (-WIDTH / 2 + WALL / 2, (SILL + BELT) / 2, 0),
              (WALL, BELT - SILL, LENGTH)),
    ] + _door_side(prefix, body, hold) + [
        shape(f"{prefix}RoofPanel", "Roof", "cube", body, (0, (ROOF + TOP) / 2, 0), (WIDTH - 0.3, TOP - ROOF, LENGTH - 0.2)),
        shape(f"{prefix}GlassL", "WindowsLeft", "cube", GLASS, (-WIDTH / 2 + 0.03, (BELT + ROOF) / 2, -0.1),
              (0.04, ROOF - BELT, LENGTH - 1.0)),
        shape(f"{prefix}GlassR", "WindowsRight", "cube", GLASS, (WIDTH / 2 - 0.03, (BELT + ROOF) / 2, -0.6),
              (0.04, ROOF - BELT, LENGTH - 2.0)),
        shape(f"{prefix}Windscreen", "Windscreen", "cube", GLASS, (0, 2.35, FRONT - 0.02), (WIDTH - 0.2, 1.5, 0.04)),
        shape(f"{prefix}RearWindow", "RearWindow", "cube", GLASS, (0, 2.55, -FRONT + 0.02), (WIDTH - 0.3, 0.9, 0.04)),
        shape(f"{prefix}Nose", "FrontPanel", "cube", body, (0, 1.1, FRONT - 0.05), (WIDTH - 0.05, 1.2, 0.1)),
        # Up to the rear window's sill, so a camera behind the bus sees in through it.
        shape(f"{prefix}Tail", "RearPanel", "cube", body, (0, (SILL + REAR_SILL) / 2, -FRONT + 0.05),
              (WIDTH - 0.05, REAR_SILL - SILL, 0.1)),
    ]
    # Rounded edges: the roof's long edges and the four corners are cylinders.
    for side, x in (("L", -1), ("R", 1)):
        parts.append(shape(f"{prefix}RoofEdge{side}", "RoofEdge", "cylinder", body,
                           (x * (WIDTH / 2 - 0.15), ROOF + 0.1, 0), (0.32, LENGTH / 2 - 0.1, 0.32), rotation=(90, 0, 0)))
        for end, z in (("Front", 1), ("Rear", -1)):
            parts.append(shape(f"{prefix}Corner{end}{side}", "Corner", "cylinder", body,
                               (x * (WIDTH / 2 - 0.15), (SILL + TOP) / 2, z * (FRONT - 0.15)),
                               (0.3, (TOP - SILL) / 2, 0.3)))
    # Window pillars, in the body's colour, down both sides.
    for k in range(PILLARS):
        z = -FRONT + 1.2 + k * (LENGTH - 2.6) / (PILLARS - 1)
        for side, x in (("L", -1), ("R", 1)):
            if side == "R" and z > 3.6:
                continue  # the front door
            parts.append(shape(f"{prefix}Pillar{side}{k}", "Pillar", "cube", body,
                               (x * (WIDTH / 2 - 0.01), (BELT + ROOF) / 2, z), (0.06, ROOF - BELT, 0.14)))
    # Bumpers, arches, lights and mirrors.
    parts += [
        shape(f"{prefix}BumperFront", "BumperFront", "cube", "CoachTrim", (0, 0.55, FRONT + 0.06), (WIDTH, 0.3, 0.16)),
        shape(f"{prefix}BumperRear", "BumperRear", "cube", "CoachTrim", (0, 0.55, -FRONT - 0.06), (WIDTH, 0.3, 0.16)),
        shape(f"{prefix}Grille", "Grille", "cube", "CoachTrim", (0, 1.05, FRONT + 0.01), (1.2, 0.35, 0.04)),
        shape(f"{prefix}TailL", "TailLampLeft", "cube", "CoachTailLamp", (-0.95, 1.0, -FRONT - 0.01), (0.3, 0.45, 0.04)),
        shape(f"{prefix}TailR", "TailLampRight", "cube", "CoachTailLamp", (0.95, 1.0, -FRONT - 0.01), (0.3, 0.45, 0.04)),
        shape(f"{prefix}HeadL", "HeadlampLeft", "cube", "ShowroomLamp", (-0.9, 0.95, FRONT + 0.01), (0.45, 0.22, 0.04)),
        shape(f"{prefix}HeadR", "HeadlampRight", "cube", "ShowroomLamp", (0.9, 0.95, FRONT + 0.01), (0.45, 0.22, 0.04)),
        shape(f"{prefix}Sign", "DestinationSign", "cube", "CoachSign", (0, 2.95, FRONT - 0.01), (1.6, 0.22, 0.04)),
    ]
    for side, x in (("L", -1), ("R", 1)):
        parts.append(obj(f"{prefix}Mirror{side}", "Mirror", [], [
            shape(f"{prefix}MirrorArm{side}", "Arm", "cube", "CoachTrim", (x * 0.2, 0, 0), (0.4, 0.05, 0.05)),
            shape(f"{prefix}MirrorGlass{side}", "Glass", "cube", "CoachTrim", (x * 0.4, -0.15, 0), (0.06, 0.4, 0.22)),
        ], position=(x * WIDTH / 2, 2.45, FRONT - 0.1)))
        for axle, z in zip(("Front", "Rear"), WHEEL_Z):
            parts.append(shape(f"{prefix}Arch{axle}{side}", "WheelArch", "cylinder", "CoachTrim",
                               (x * (WIDTH / 2 - 0.02), WHEEL_RADIUS, z), (1.45, 0.04, 1.45), rotation=(0, 0, 90)))
    return parts


def floor(prefix):
    """The cabin floor the seats stand on (the level's bus lays its own)."""
    return shape(f"{prefix}CabinFloor", "CabinFloor", "cube", "BusFloor", (0, 0.55, -0.3), (WIDTH - 0.2, 0.1, LENGTH - 0.8))


def rear_door(prefix, body):
    return shape(f"{prefix}RearDoor", "RearDoor", "cube", "Glass", (WIDTH / 2 + 0.01, 1.55, -2.2), (0.05, 2.1, 1.0))


def seat_rows(prefix, seat, rows=9, floor=0.6, z0=3.0, step=0.95, x=0.75):
    out = []
    for row in range(rows):
        z = z0 - step * row
        for side, sx in (("L", -x), ("R", x)):
            if side == "R" and row == 0:
                continue  # the door
            k = f"{side}{row}"
            out.append(shape(f"{prefix}Seat{k}", "Seat", "cube", seat, (sx, floor + 0.22, z - 0.05), (0.55, 0.44, 0.5)))
            out.append(shape(f"{prefix}SeatBack{k}", "SeatBack", "cube", seat, (sx, floor + 0.75, z - 0.32),
                             (0.55, 0.7, 0.1)))
    return out


def wheel_pictures(wheel_id, left):
    """Tyre and rim sprites as children of a wheel cylinder (scaled 1.1, 0.15, 1.1 and turned
    onto its side), on its outer face: the wheel's turn and spin carry them along."""
    scale = 1.0 / (items.WHEEL_SIZE / PIXELS_PER_METRE)
    face = 1.04 if left else -1.04  # the cylinder is 2 high: its faces are at y = +-1
    turn = (90, 0, 0) if left else (-90, 0, 0)
    tyre = obj(f"{wheel_id}Tyre", "TyrePicture", [{"type": "SpriteRenderer", "sprite": items.tyre_name(0)}],
               position=(0, face, 0), rotation=turn, scale=(scale, scale, 1))
    rim = obj(f"{wheel_id}Rim", "RimPicture", [{"type": "SpriteRenderer", "sprite": items.rim_name(0)}],
              position=(0, face * 1.03, 0), rotation=turn, scale=(scale, scale, 1))
    return [tyre, rim]


def logo(prefix):
    """The logo on the door side, behind the front door; hidden until a logo is shown."""
    picture = obj(f"{prefix}LogoPicture", "Picture", [{"type": "SpriteRenderer", "sprite": items.logo_name(0)}],
                  rotation=(0, -90, 0), scale=(0.9, 0.9, 1))
    return obj(f"{prefix}Logo", "LogoObject", [], [picture], position=(WIDTH / 2 + 0.03, 1.3, 1.2), active=False)


def logo_renderer_id(prefix):
    return f"{prefix}LogoPicture"


# Where each pack's decal goes on both sides: (centre y, centre z, height, length).
PACK_PLACES = [(1.25, 4.3, 0.6, 2.6), (0.75, -0.5, 0.3, 9.0), (1.45, -4.4, 0.6, 2.4), (1.8, -0.5, 0.18, 10.6)]


def packs(prefix):
    out = []
    for i in range(len(items.PACKS)):
        decals = []
        if i < len(PACK_PLACES):
            y, z, h, length = PACK_PLACES[i]
            for side, x in (("L", -1), ("R", 1)):
                decals.append(shape(f"{prefix}Pack{i}{side}", "Decal", "cube", items.pack_name(i),
                                    (x * (WIDTH / 2 + 0.015 + 0.005 * i), y, z), (0.02, h, length)))
        else:
            decals.append(shape(f"{prefix}Pack{i}Roof", "Decal", "cube", items.pack_name(i), (0, TOP + 0.01, 0),
                                (WIDTH - 0.5, 0.02, LENGTH - 1.0)))
        out.append(obj(f"{prefix}Pack{i}", f"Design{i + 1}", [], decals, active=False))
    return out


def pack_ids(prefix):
    return [f"{prefix}Pack{i}" for i in range(len(items.PACKS))]


def assets():
    return {"material": {
        "CoachTrim": {"color": [35, 36, 40, 255], "floats": {"_Glossiness": 0.4}},
        "CoachTailLamp": {"color": [200, 20, 20, 255]},
        "CoachSign": {"color": [255, 170, 40, 255]},
        # Lightly tinted and mostly clear, so the seat covers read through it.
        "CoachGlass": {"color": [60, 96, 120, 70], "floats": {"_Glossiness": 0.9}, "shader": "glass"},
    }}
