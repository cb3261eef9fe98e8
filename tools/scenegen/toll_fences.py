"""The walls that close a toll plaza from its sides to whatever the bus cannot cross.

A plaza closes the road from kerb to kerb; without more, a bus could leave the road before it,
drive round the booths over the verge and come back past the gate without paying. From the
booth on the right and the closed half's post on the left a wall runs straight out, away from
the road, until it meets another road (where going round is a detour through the streets), the
river or the edge of the world. Where a wall meets the railway it leaves the train its way
through and an unseen block keeps the bus out of that gap.
"""

from . import railway, roadstops
from .common import box_collider, obj, shape
from .route_geometry import HALF_ROAD, add, r, right_of, scale
from .route_world import (AVENUES, BRIDGE_SPAN, BRIDGE_X, NORTH_AVENUE, NORTH_AVENUE_Z, NORTH_STREET, RIVER, SIDEWALK,
                          STREETS, TRACK_END_X, TRACK_ROWS)

WALL_HEIGHT = 1.5
WALL_THICK = 0.4
# (x, z) corners of the ground.
GROUND = ((-700.0, -420.0), (700.0, 480.0))
# Where each wall leaves the plaza, in the plaza's frame (x right of the lane, z ahead): the
# outer face of the booth on the right, the outer face of the closed half's post on the left.
RIGHT_START = (roadstops.LANE_WIDTH / 2 + 2.0 + 1.2, -1.0)
LEFT_START = (roadstops.LEFT_KERB_X - 0.7, 0.0)
# Either side of the railway's centre line the train's way stays open.
RAIL_GAP = 2.6
# The halt's platform beside the line: its x span and its far edge from the line.
PLATFORM_X = (railway.HALT_X - 60.0, railway.HALT_X)
PLATFORM_FAR = 4.2 + 2.5


def _roads():
    """Every road with its sidewalks as (x0, x1, z0, z1)."""
    wide = HALF_ROAD + SIDEWALK
    out = [(x - wide, x + wide, z0, z1) for x, (z0, z1) in STREETS.items()]
    out += [(x0, x1, z - wide, z + wide) for z, (x0, x1) in AVENUES.items()]
    out.append((NORTH_AVENUE[0], NORTH_AVENUE[1], NORTH_AVENUE_Z - wide, NORTH_AVENUE_Z + wide))
    out.append((BRIDGE_X - wide, BRIDGE_X + wide, NORTH_STREET[0], NORTH_STREET[1]))
    out.append((BRIDGE_X - HALF_ROAD - 1, BRIDGE_X + HALF_ROAD + 1, BRIDGE_SPAN[0], BRIDGE_SPAN[1]))
    out += [(240.0, TRACK_END_X + HALF_ROAD, z - HALF_ROAD, z + HALF_ROAD) for z in TRACK_ROWS]
    out.append((TRACK_END_X - HALF_ROAD, TRACK_END_X + HALF_ROAD, TRACK_ROWS[0], TRACK_ROWS[1]))
    out.append((GROUND[0][0], GROUND[1][0], RIVER[0], RIVER[1]))
    return out


def _inside(p, box):
    return box[0] <= p[0] <= box[1] and box[2] <= p[1] <= box[3]


def _entry(p, d, box):
    """How far along unit direction d (along x or z) from p the ray enters box; None if never."""
    axis, other = (0, 1) if d[0] else (1, 0)
    lo, hi = (box[0], box[1]) if axis == 0 else (box[2], box[3])
    olo, ohi = (box[2], box[3]) if axis == 0 else (box[0], box[1])
    if not olo <= p[other] <= ohi:
        return None
    t = (lo - p[axis]) / d[axis] if d[axis] > 0 else (hi - p[axis]) / d[axis]
    return t if t > 0 else None


def reach(p, d):
    """How far a wall from p along d runs: to the first road or river it meets, else the ground's edge."""
    axis = 0 if d[0] else 1
    edge = GROUND[1][axis] if d[axis] > 0 else GROUND[0][axis]
    best = (edge - p[axis]) / d[axis]
    for box in _roads():
        if _inside(p, box):
            continue
        t = _entry(p, d, box)
        if t is not None:
            best = min(best, t)
    return best


def _cuts(p, d, length):
    """(from, to, blocked) stretches along the wall left open: the railway's, and the platform it
    runs into (solid itself)."""
    if d[0] or not -railway.TUNNEL[0] <= p[0] <= railway.TUNNEL[0]:
        return []
    lo, hi = railway.LINE_Z - RAIL_GAP, railway.LINE_Z + RAIL_GAP
    if PLATFORM_X[0] <= p[0] <= PLATFORM_X[1]:
        lo = min(lo, railway.LINE_Z - PLATFORM_FAR)
    a, b = sorted(((lo - p[1]) / d[1], (hi - p[1]) / d[1]))
    if b <= 0 or a >= length:
        return []
    gap = ((railway.LINE_Z - RAIL_GAP - p[1]) / d[1], (railway.LINE_Z + RAIL_GAP - p[1]) / d[1])
    return [(max(a, 0.0), min(b, length), tuple(sorted(gap)))]


def _wall(id_, p, d, a, b):
    mid = add(p, scale(d, (a + b) / 2))
    n = b - a
    size = (n, WALL_HEIGHT, WALL_THICK) if d[0] else (WALL_THICK, WALL_HEIGHT, n)
    wall = shape(id_, "PlazaWall", "cube", "PlazaWall", (r(mid[0]), WALL_HEIGHT / 2, r(mid[1])),
                 tuple(r(v) for v in size))
    wall["components"].append(box_collider((1, 1, 1)))
    return wall


def _block(id_, p, d, gap):
    mid = add(p, scale(d, (gap[0] + gap[1]) / 2))
    n = gap[1] - gap[0]
    size = (n, 3.0, WALL_THICK) if d[0] else (WALL_THICK, 3.0, n)
    return obj(id_, "RailGapBlock", [box_collider(tuple(r(v) for v in size), center=(0, 1.5, 0))],
               position=(r(mid[0]), 0, r(mid[1])))


def side_wall(id_, p, d):
    """The wall from world point p along d, as pieces round the railway."""
    length = reach(p, d)
    pieces, at = [], 0.0
    for k, (a, b, gap) in enumerate(_cuts(p, d, length)):
        if a > at:
            pieces.append(_wall(f"{id_}{len(pieces)}", p, d, at, a))
        pieces.append(_block(f"{id_}Rail{k}", p, d, gap))
        at = b
    if length > at:
        pieces.append(_wall(f"{id_}{len(pieces)}", p, d, at, length))
    return pieces


def plaza_walls(id_, position, heading):
    """Both walls of the plaza at `position` (x, z), driven through along `heading`."""
    right = right_of(heading)

    def at(local):
        return add(add(position, scale(right, local[0])), scale(heading, local[1]))

    pieces = side_wall(f"{id_}Right", at(RIGHT_START), right)
    pieces += side_wall(f"{id_}Left", at(LEFT_START), scale(right, -1))
    return obj(id_, "PlazaWalls", [], pieces)


def assets():
    return {"material": {"PlazaWall": {"color": [150, 146, 138, 255], "floats": {"_Glossiness": 0.1}}}}
