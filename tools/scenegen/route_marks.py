"""Blue arrows painted on the lane along each level's route: ahead of every junction (pointing the
way the route goes there) and every few tens of metres between, first from the start marker to
the pick-up bay, then from the bay to the drop-off.

The arrows to the pick-up hang under the level's parking marker (`Park`), which the bus hides
when it stops in the bay; those to the drop-off under `MapRoad`, which boarding shows and the
drop-off hides. So each set is on the road exactly while its route is shown. They are flat
boxes just above the asphalt, without colliders: a handful of cheap instanced draws.
"""

import math

from .common import obj, shape
from .route_geometry import HALF_ROAD, LANE_OFFSET, length, r, right_of, sub, yaw_of
from .route_world import JUNCTIONS

# Metres between arrows on open road, and before a junction's edge for the arrows that show the way.
SPACING = 25.0
LEADS = (10.0, 35.0)
# Ordinary arrows keep this far from a junction's lead and square, and from each end of their stretch.
LEAD_ROOM = 12.0
END_ROOM = 10.0
# The paint: above the road (0.02), the stop lines (0.035) and the zebras; thin, so it reads as paint.
MARK_Y = 0.05
MARK_THICK = 0.012
BAR = 0.6
# Painted long along the lane, as road arrows are, so they still read from a driver's low view.
STRETCH = (1.3, 1.8)
MATERIAL = "RoadArrow"
# The way shown at a junction.
AHEAD, LEFT, RIGHT = "ahead", "left", "right"


def _bar(a, b, width=BAR):
    """(centre x, centre z, length, yaw) of a stroke from a to b in the arrow's own frame (+z ahead)."""
    a = (a[0] * STRETCH[0], a[1] * STRETCH[1])
    b = (b[0] * STRETCH[0], b[1] * STRETCH[1])
    d = sub(b, a)
    return ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, length(d) + width, yaw_of(d))


def _head(tip, back):
    """The two strokes of a chevron with its point at `tip`, opening towards `back` (a unit vector)."""
    side = (back[1], -back[0])
    return [_bar(tip, (tip[0] + 1.2 * (back[0] + side[0]), tip[1] + 1.2 * (back[1] + side[1]))),
            _bar(tip, (tip[0] + 1.2 * (back[0] - side[0]), tip[1] + 1.2 * (back[1] - side[1])))]


def strokes(way):
    """The strokes of an arrow about 9 m long: straight on, or bending to the left or the right."""
    if way == AHEAD:
        return [_bar((0, -2.6), (0, 2.2))] + _head((0, 2.6), (0, -1))
    # Bending: up the lane, across it, and a head pointing the way.
    s = 1 if way == RIGHT else -1
    x0 = -0.9 * s
    return [_bar((x0, -2.6), (x0, 1.2)), _bar((x0, 1.2), (x0 + 1.9 * s, 1.2))] + _head((x0 + 2.3 * s, 1.2), (-s, 0))


def arrow(id_, position, yaw, way):
    """One arrow at a lane point (x, z), facing `yaw`, in its parent's frame."""
    bars = [shape(f"{id_}S{k}", "Stroke", "cube", MATERIAL, (r(cx), MARK_Y, r(cz)), (BAR, MARK_THICK, r(n)),
                  rotation=(0, r(yaw_bar), 0))
            for k, (cx, cz, n, yaw_bar) in enumerate(strokes(way))]
    return obj(id_, f"Arrow{way.capitalize()}", [], bars, position=(r(position[0]), 0, r(position[1])),
               rotation=(0, r(yaw), 0))


def _turn_way(d_in, d_out):
    side = d_out[0] * right_of(d_in)[0] + d_out[1] * right_of(d_in)[1]
    return RIGHT if side > 0.5 else LEFT if side < -0.5 else AHEAD


def decisions(route):
    """(metres along the lane of a junction's middle, the way the route goes there) for every junction
    and corner the route meets, in driving order."""
    out = []
    legs = route.legs
    for k in range(1, len(legs)):
        start, _, a, d = legs[k - 1]
        corner = route.centre[k]
        along = start + (corner[0] - a[0]) * d[0] + (corner[1] - a[1]) * d[1]
        out.append((along, _turn_way(d, legs[k][3])))
    for j in JUNCTIONS:
        for start, end, a, d in legs:
            along = (j[0] - a[0]) * d[0] + (j[1] - a[1]) * d[1]
            off = abs((j[0] - a[0]) * d[1] - (j[1] - a[1]) * d[0])
            at = start + along
            if off <= 2 * LANE_OFFSET and 0 < along < end - start and all(abs(at - o) > HALF_ROAD + LANE_OFFSET for o, _ in out):
                out.append((at, AHEAD))
    return sorted(out)


def placements(route, begin, end):
    """(metres along the lane, way) of every arrow between `begin` and `end` metres."""
    marks = []
    blocked = []
    for at, way in decisions(route):
        edge = at - HALF_ROAD
        blocked.append((edge - LEADS[-1] - LEAD_ROOM, at + HALF_ROAD + LEAD_ROOM))
        for lead in LEADS:
            if begin + END_ROOM / 2 <= edge - lead <= end:
                marks.append((edge - lead, way))
    d = begin + END_ROOM
    while d <= end - END_ROOM:
        if all(not a <= d <= b for a, b in blocked):
            marks.append((d, AHEAD))
        d += SPACING
    return sorted(marks)


def frame_local(origin, yaw, point):
    """A world point (x, z) in the frame of something at `origin` turned by `yaw` degrees."""
    t = math.radians(yaw)
    ahead = (math.sin(t), math.cos(t))
    dx, dz = point[0] - origin[0], point[1] - origin[1]
    return (dx * ahead[1] - dz * ahead[0], dx * ahead[0] + dz * ahead[1])


def arrows(route, begin, end, prefix, frame=((0.0, 0.0), 0.0)):
    """The arrows from `begin` to `end` metres along the route, in the frame (origin, yaw) of their parent."""
    origin, parent_yaw = frame
    out = []
    for k, (d, way) in enumerate(placements(route, begin, end)):
        point, heading = route.frame_at(d)
        out.append(arrow(f"{prefix}{k}", frame_local(origin, parent_yaw, point), yaw_of(heading) - parent_yaw, way))
    return out


def to_pick(route):
    """The arrows from the start to the pick-up bay, for the parking marker (in the bay's frame)."""
    frame = (route.pick, yaw_of(route.pick_heading))
    return obj(f"{route.key}PickArrows", "RoadArrows", [],
               arrows(route, 0.0, route.pick_distance - 9.0, f"{route.key}PA", frame))


def to_drop(route):
    """The arrows from the pick-up bay to the drop-off, for MapRoad (in the world's frame)."""
    return obj(f"{route.key}DropArrows", "RoadArrows", [],
               arrows(route, route.pick_distance + 9.0, route.total - 6.0, f"{route.key}DA"))


def assets():
    # Lit by themselves, as road studs are, so they read as brightly by night and in the rain as by
    # day; a lighter blue than the map's route, which stays legible against the wet, dark road.
    return {"material": {MATERIAL: {"color": [70, 175, 255, 255], "floats": {"_Emission": 1.0}}}}
