"""Plane geometry of the road network: headings, the lane beside a centre line, points along a path.

Roads run along x (east) and z (north) only. Traffic keeps right, so a bus's lane centre is
LANE_OFFSET to the right of the road's centre line.
"""

import math

ROAD_WIDTH = 12.0
LANE_OFFSET = 3.0
HALF_ROAD = ROAD_WIDTH / 2


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def scale(a, k):
    return (a[0] * k, a[1] * k)


def length(a):
    return math.hypot(a[0], a[1])


def unit(a):
    n = length(a)
    return (a[0] / n, a[1] / n)


def right_of(d):
    """The right-hand side of heading d, looking down from above with x east and z north."""
    return (d[1], -d[0])


def yaw_of(d):
    """Degrees about the vertical axis that turn the forward axis (+z) onto heading d."""
    return round(math.degrees(math.atan2(d[0], d[1])), 6)


def lane_line(centre):
    """The lane centre beside a centre-line polyline of axis-aligned legs (no U-turns)."""
    out = []
    for i, p in enumerate(centre):
        offset = (0.0, 0.0)
        legs = []
        if i > 0:
            legs.append(unit(sub(p, centre[i - 1])))
        if i + 1 < len(centre):
            legs.append(unit(sub(centre[i + 1], p)))
        # A corner moves by the offset of both legs; a straight point (or an end) by one.
        seen = []
        for d in legs:
            if any(abs(d[0] - s[0]) < 1e-9 and abs(d[1] - s[1]) < 1e-9 for s in seen):
                continue
            seen.append(d)
            offset = add(offset, scale(right_of(d), LANE_OFFSET))
        out.append(add(p, offset))
    return out


def heading_at(line, i):
    """The heading of the leg that leaves point i (the last point keeps the last leg's)."""
    if i + 1 < len(line):
        return unit(sub(line[i + 1], line[i]))
    return unit(sub(line[i], line[i - 1]))


def path_length(line):
    return sum(length(sub(line[i + 1], line[i])) for i in range(len(line) - 1))


def point_at(line, distance):
    """The point `distance` metres along the line, its heading, and the index of its leg."""
    left = distance
    for i in range(len(line) - 1):
        leg = sub(line[i + 1], line[i])
        n = length(leg)
        if left <= n or i == len(line) - 2:
            d = unit(leg)
            return add(line[i], scale(d, min(left, n))), d, i
        left -= n
    raise ValueError("a line needs two points")


def insert_points(line, stops):
    """The line with extra points at the given distances; returns it and the index of each stop."""
    marks = sorted(stops)
    out = [line[0]]
    indices = {}
    travelled = 0.0
    for i in range(len(line) - 1):
        a, b = line[i], line[i + 1]
        n = length(sub(b, a))
        d = unit(sub(b, a))
        while marks and marks[0] <= travelled + n + 1e-9:
            s = marks.pop(0)
            p = add(a, scale(d, s - travelled))
            if length(sub(p, out[-1])) > 1e-6:
                out.append(p)
            indices[s] = len(out) - 1
        if length(sub(b, out[-1])) > 1e-6:
            out.append(b)
        travelled += n
    return out, [indices[s] for s in stops]


def r(v, digits=3):
    """Rounded for stable output."""
    return round(float(v), digits)
