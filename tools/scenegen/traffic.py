"""The roads the level's traffic drives: a lane graph per level, the car look and the pool of cars.

Each level's graph holds both directions of the bus's route (run on past its start and its end),
and the cross streets of every junction on it, out to the next junction or the road's end. A lane
is a polyline of [x, z] points at road height; `next` lists the lanes a car may take at its end, and a
lane with none is an `exit`, where cars leave the level. Lanes inside a junction carry its index
(`junction`), so the game can keep cars from meeting there. `stops` are the lines a car may have to
wait at: a traffic signal (`signal`, read `later` seconds on in its cycle, for approaches that share
the phase of another head) or a level crossing's arm (`arm`, with the length beyond it that must be
free before a car goes on). The lanes end before a toll plaza and begin again after it.
"""

import math

from . import railway, traffic_cars, traffic_sounds
from .common import mat, obj
from .route_geometry import HALF_ROAD, LANE_OFFSET, add, length, point_at, r, right_of, scale, sub, unit
from .route_world import AVENUES, CYCLE, JUNCTIONS, NORTH_AVENUE, NORTH_AVENUE_Z, NORTH_STREET, STREETS, TRACK_END_X, \
    TRACK_ROWS

# How far the graph runs beyond the route's ends and out along the cross streets.
REACH = 150.0
# Roads end this far short of a junction that is not part of the graph.
SHORT_OF_JUNCTION = HALF_ROAD + 6.0
# The painted stop line stands this far before the junction's square.
STOP_LINE = 2.3
# Cars keep the middle of the lane, as the bus does, so a car queued behind the bus stands in line
# behind it; where the coach swings wide for a turn, the other ways wait for it instead.
CAR_LANE = LANE_OFFSET
ROAD_SPEED = 10.5  # m/s, about 38 km/h: a car that cannot stop for amber is over the line before red
TURN_GRIP = 2.0    # m/s^2 of sideways acceleration a car takes a turn at
TURN_POINTS = 8
# Around a toll plaza's barrier, along the bus's lane: no traffic lane from here to there.
TOLL_CUT = (-65.0, 30.0)
# Where the bus turns, a coach's body swings wide over the stop lines of the other approaches:
# cars wait this far back from those lines.
TURN_SWEEP_BACK = 16.0
# A car goes over a level crossing only when this much road beyond its stop line is free.
CROSSING_CLEAR = 2 * railway.STOP_FROM_TRACK + 8.0
POOL = 24  # cars the level can show at once: the heaviest traffic and a few made by scenarios


def _roads():
    """Every road's centre line as (fixed axis, fixed value, from, to): 'x' roads run north-south."""
    out = [("x", x, lo, hi) for x, (lo, hi) in STREETS.items()]
    out += [("z", z, lo, hi) for z, (lo, hi) in AVENUES.items()]
    out += [("x", 80, 200, NORTH_STREET[1]), ("z", NORTH_AVENUE_Z, NORTH_AVENUE[0], NORTH_AVENUE[1])]
    out += [("z", z, AVENUES[z][1], TRACK_END_X) for z in TRACK_ROWS]
    out.append(("x", TRACK_END_X, TRACK_ROWS[0], TRACK_ROWS[1]))
    return out


ROADS = _roads()


def _on_road(p, d):
    """Whether point p lies on a road running along heading d."""
    axis = "x" if abs(d[1]) > 0.5 else "z"
    fixed, along = (p[0], p[1]) if axis == "x" else (p[1], p[0])
    return any(a == axis and abs(v - fixed) < 1e-6 and lo - 1e-6 <= along <= hi + 1e-6 for a, v, lo, hi in ROADS)


def _is_junction(p):
    return any(abs(p[0] - j[0]) < 1e-6 and abs(p[1] - j[1]) < 1e-6 for j in JUNCTIONS)


def _reach(p, d, limit=REACH):
    """How far a road runs from p along d: to its end, short of the next junction, or `limit`."""
    return _reach_to(p, d, limit)[0]


def _reach_to(p, d, limit=REACH):
    """`_reach`, and the junction it stops short of (None at a road's end or the limit)."""
    t = 0.0
    while t < limit:
        q = add(p, scale(d, t + 1.0))
        if not _on_road(q, d):
            break
        if _is_junction(q):
            return max(0.0, t + 1.0 - SHORT_OF_JUNCTION), q
        t += 1.0
    return t, None


def _same(a, b):
    return abs(a[0] - b[0]) < 1e-6 and abs(a[1] - b[1]) < 1e-6


def _path(route):
    """The route's centre line run on past both ends, with every junction on it as a point of its own."""
    centre = list(route.centre)
    first, last = unit(sub(centre[1], centre[0])), unit(sub(centre[-1], centre[-2]))
    back = _reach(centre[0], scale(first, -1))
    on = _reach(centre[-1], last)
    pts = ([add(centre[0], scale(first, -back))] if back > 1 else []) + centre
    pts += [add(centre[-1], scale(last, on))] if on > 1 else []
    # A route's own end in the middle of a road is no node of the graph.
    pts = [p for k, p in enumerate(pts) if k in (0, len(pts) - 1) or _is_junction(p)
           or not _same(_heading(pts[k - 1], p), _heading(p, pts[k + 1]))]
    out = [pts[0]]
    for a, b in zip(pts, pts[1:]):
        inner = sorted((j for j in JUNCTIONS if _between(j, a, b)), key=lambda j: length(sub(j, a)))
        for p in inner + [b]:
            if not _same(p, out[-1]):
                out.append(p)
    return out


def _between(p, a, b):
    d = sub(b, a)
    n = length(d)
    u = (d[0] / n, d[1] / n)
    along = (p[0] - a[0]) * u[0] + (p[1] - a[1]) * u[1]
    off = abs((p[0] - a[0]) * u[1] - (p[1] - a[1]) * u[0])
    return off < 1e-6 and 1e-6 < along < n - 1e-6


class Graph:
    """Lanes under construction: ids are list indices."""

    def __init__(self):
        self.lanes = []

    def add(self, points, speed=ROAD_SPEED, junction=-1):
        self.lanes.append({"points": [list(p) for p in points], "speed": speed, "next": [], "junction": junction,
                           "stops": []})
        return len(self.lanes) - 1

    def link(self, a, b):
        if b not in self.lanes[a]["next"]:
            self.lanes[a]["next"].append(b)


def _lane_points(a, b, trim_a, trim_b):
    d = unit(sub(b, a))
    side = scale(right_of(d), CAR_LANE)
    return [add(add(a, scale(d, trim_a)), side), add(sub(b, scale(d, trim_b)), side)]


def _turn(p, h_in, q, h_out):
    """A lane from p (heading h_in) to q (heading h_out): straight, or a curve through the corner."""
    if abs(h_in[0] - h_out[0]) < 1e-6 and abs(h_in[1] - h_out[1]) < 1e-6:
        return [p, q], ROAD_SPEED
    t = (q[0] - p[0]) * h_in[0] + (q[1] - p[1]) * h_in[1]
    corner = add(p, scale(h_in, t))
    pts = []
    for k in range(TURN_POINTS + 1):
        s = k / TURN_POINTS
        pts.append(add(add(scale(p, (1 - s) ** 2), scale(corner, 2 * s * (1 - s))), scale(q, s * s)))
    radius = abs(t)
    return pts, round(min(ROAD_SPEED, max(2.5, math.sqrt(TURN_GRIP * radius))), 3)


def _heading(a, b):
    return unit(sub(b, a))


def _cuts(route):
    """Centre-line points where the route's lanes end before a toll plaza and begin after it."""
    if route.toll is None:
        return []
    out = []
    for d in TOLL_CUT:
        p, h, _ = point_at(route.lane, route.toll + d)
        out.append(sub(p, scale(right_of(h), LANE_OFFSET)))
    return out


class Network:
    """The level's roads as nodes and the roads between them, then the lanes they give."""

    def __init__(self, route, signal_of):
        self.route = route
        self.signal_of = signal_of
        self.graph = Graph()
        self.ins = {}   # node -> [(lane, heading)] arriving
        self.outs = {}  # node -> [(lane, heading)] leaving
        self.kind = {}  # node -> "junction" | "end" | "bend"
        self.forward, self.backward = [], []
        self.turns = {}  # junction -> headings the bus comes in on where it turns there

    def build(self):
        path = self._split(_path(self.route), _cuts(self.route))
        for (a, _), (j, kind), (b, _) in zip(path, path[1:], path[2:]):
            h_in, h_out = _heading(a, j), _heading(j, b)
            if kind == "junction" and not _same(h_in, h_out):
                self.turns.setdefault(tuple(j), []).append(h_in)
        for k, (p, kind) in enumerate(path):
            self.kind[tuple(p)] = kind
        roads = []
        for (a, ka), (b, kb) in zip(path, path[1:]):
            if ka == "cut-end" and kb == "cut-start":
                continue
            roads.append((a, b, True))
        joined = set()
        for p, kind in path:
            if kind == "junction":
                for arm, other in self._arms(p, path):
                    # A cross street between two of the route's junctions is one road, driven
                    # through at both ends, not two dead ends lying over each other.
                    if other is not None:
                        key = frozenset((tuple(p), tuple(other)))
                        if key not in joined:
                            joined.add(key)
                            roads.append((p, other, False))
                        continue
                    roads.append((p, arm, False))
                    self.kind.setdefault(tuple(arm), "end")
        for a, b, on_route in roads:
            fwd = self._road_lane(a, b)
            back = self._road_lane(b, a)
            if on_route:
                self.forward.append(fwd)
                self.backward.insert(0, back)
        self._join()
        self._order_route(path)
        self._stops()
        return self.graph

    @staticmethod
    def _split(pts, cuts):
        """The path's points with their kinds, the toll plaza's cut points put in."""
        out = []
        for k, p in enumerate(pts):
            kind = "end" if k in (0, len(pts) - 1) else "junction" if _is_junction(p) else "bend"
            if out:
                a = out[-1][0]
                for c in sorted((c for c in cuts if _between(c, a, p)), key=lambda c: length(sub(c, a))):
                    out.append((c, "cut-end" if not any(kk == "cut-end" for _, kk in out) else "cut-start"))
            out.append((p, kind))
        return out

    def _arms(self, j, path):
        used = []
        for k, (p, _) in enumerate(path):
            if _same(p, j):
                if k > 0:
                    used.append(_heading(j, path[k - 1][0]))
                if k + 1 < len(path):
                    used.append(_heading(j, path[k + 1][0]))
        out = []
        for d in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            if any(_same(d, u) for u in used):
                continue
            reach, short_of = _reach_to(j, d)
            route_junction = short_of is not None and any(_same(short_of, p) for p, kind in path if kind == "junction")
            if route_junction:
                out.append((None, short_of))
            elif reach > HALF_ROAD + 20:
                out.append((add(j, scale(d, reach)), None))
        return out

    def _trim(self, p):
        return 0.0 if self.kind.get(tuple(p), "end") in ("end", "cut-end", "cut-start") else HALF_ROAD

    def _road_lane(self, a, b):
        h = _heading(a, b)
        lane = self.graph.add(_lane_points(a, b, self._trim(a), self._trim(b)))
        self.outs.setdefault(tuple(a), []).append((lane, h))
        self.ins.setdefault(tuple(b), []).append((lane, h))
        return lane

    def _join(self):
        junctions = [tuple(j) for j in JUNCTIONS]
        bends = {}
        for node, arriving in self.ins.items():
            if self.kind.get(node) not in ("junction", "bend"):
                continue
            # A bend is a square of its own: a coach swings wide through it as through a junction's.
            area = junctions.index(node) if node in junctions else len(junctions) + bends.setdefault(node, len(bends))
            for lane, h_in in arriving:
                p = tuple(self.graph.lanes[lane]["points"][-1])
                for out, h_out in self.outs.get(node, []):
                    if _same(h_out, scale(h_in, -1)):
                        continue
                    q = tuple(self.graph.lanes[out]["points"][0])
                    pts, speed = _turn(p, h_in, q, h_out)
                    turn = self.graph.add(pts, speed, area)
                    self.graph.link(lane, turn)
                    self.graph.link(turn, out)

    def _order_route(self, path):
        """The bus's lanes in driving order, the junction turns it takes among them; the same the other way."""
        def chain(lanes):
            out = []
            for k, lane in enumerate(lanes):
                out.append(lane)
                if k + 1 < len(lanes):
                    turn = [t for t in self.graph.lanes[lane]["next"] if lanes[k + 1] in self.graph.lanes[t]["next"]]
                    if turn:
                        out.append(turn[0])
            return out
        self.forward = chain(self.forward)
        self.backward = chain(self.backward)

    def _stops(self):
        for lane in self.graph.lanes:
            if lane["junction"] >= 0:
                continue
            pts = lane["points"]
            a, b = pts[0], pts[-1]
            h = _heading(a, b)
            n = length(sub(b, a))
            end = add(sub(b, scale(right_of(h), CAR_LANE)), scale(h, HALF_ROAD))
            if lane["next"] and _is_junction(end):
                sig = self.signal_of(end, h)
                if sig:
                    stop = {"at": r(n - STOP_LINE), "signal": sig[0], "later": sig[1]}
                    if tuple(end) in self.turns and not any(_same(h, t) for t in self.turns[tuple(end)]):
                        stop["back"] = TURN_SWEEP_BACK
                    lane["stops"].append(stop)
            for k, x in enumerate(railway.CROSSINGS):
                if abs(h[0]) > 0.5 or abs(a[0] - (x + CAR_LANE * h[1])) > 1e-3:
                    continue
                line = railway.LINE_Z - h[1] * railway.STOP_FROM_TRACK
                at = (line - a[1]) * h[1]
                if 0 < at < n:
                    side = "S" if h[1] > 0 else "N"
                    lane["stops"].append({"at": r(at), "arm": f"rail{k}{side}ArmGuard", "clear": CROSSING_CLEAR})
            lane["stops"].sort(key=lambda s: s["at"])


def signal_finder(approaches):
    """(signal id, seconds later in its cycle) for traffic heading h into junction j, or None.

    Heads on one axis of a junction share a phase; the other axis runs half a cycle later."""
    def find(j, h):
        axis = abs(h[0]) > 0.5
        for k, (jj, hh) in enumerate(approaches):
            if _same(jj, j) and (abs(hh[0]) > 0.5) == axis:
                return f"signal{k}", 0.0
        for k, (jj, hh) in enumerate(approaches):
            if _same(jj, j):
                return f"signal{k}", CYCLE / 2
        return None
    return find


def traffic_roads(route, approaches):
    """The TrafficRoads component of one level."""
    net = Network(route, signal_finder(approaches))
    graph = net.build()
    lanes = []
    for lane in graph.lanes:
        entry = {"points": [[r(p[0]), r(p[1])] for p in lane["points"]], "speed": lane["speed"]}
        if lane["next"]:
            entry["next"] = lane["next"]
        else:
            entry["exit"] = True
        if lane["junction"] >= 0:
            entry["junction"] = lane["junction"]
        if lane["stops"]:
            entry["stops"] = lane["stops"]
        lanes.append(entry)
    return {"type": "TrafficRoads", "lanes": lanes, "route": net.forward, "oncoming": net.backward,
            "speed": ROAD_SPEED}


def level_traffic(route, approaches):
    return obj(f"{route.key}Traffic", "TrafficRoads", [traffic_roads(route, approaches)])


# ---------------------------------------------------------------- the car


HORN = traffic_sounds.HORN
PAINTS = [(178, 34, 34), (30, 80, 160), (220, 220, 215), (40, 40, 44), (70, 130, 70), (200, 170, 40),
          (120, 124, 130), (95, 30, 60)]


def _engine(look):
    """The car's engine, quiet and heard only from close by: the bus's own engine carries the scene.
    The traffic plays it on the nearest few cars only, so the game's own sounds keep their channels."""
    clip = traffic_sounds.LORRY_ENGINE if look == "lorry" else traffic_sounds.CAR_ENGINE
    return obj("engine", "Engine", [{"type": "AudioSource", "clip": clip, "volume": 0.3, "loop": True,
                                     "playOnAwake": False, "world": True, "spatial": True, "minDistance": 4.0,
                                     "maxDistance": 30.0}])


def car_prefabs():
    """Every look's prefab, by name."""
    return {traffic_cars.prefab_name(look): traffic_cars.prefab(look, HORN, [_engine(look)]) for look in traffic_cars.LOOKS}


def traffic_system():
    """The level's traffic: its simulation and the pool of cars it places on the roads."""
    # The looks dealt in turn, so light traffic shows them all as well as heavy traffic does.
    looks = traffic_cars.LOOKS
    cars = [{"prefab": traffic_cars.prefab_name(looks[k % len(looks)]), "id": f"car{k}", "name": f"Car{k}",
             "active": False} for k in range(POOL)]
    return obj("traffic", "Traffic", [
        {"type": "TrafficSystem", "cars": [f"car{k}" for k in range(POOL)],
         "paints": [f"CarPaint{k}" for k in range(len(PAINTS))], "horn": HORN},
    ], cars)


def assets():
    materials = {f"CarPaint{k}": mat(c, _Glossiness=0.5) for k, c in enumerate(PAINTS)}
    materials.update(traffic_cars.assets()["material"])
    materials.update({
        "CarGlass": mat((40, 55, 70), _Glossiness=0.9),
        "CarTyre": mat((25, 25, 25)),
        "CarBrakeLamp": mat((255, 30, 20), _Emission=1.0),
        "CarIndicator": mat((255, 160, 20), _Emission=1.0),
        "CarHeadlamp": mat((255, 250, 225), _Emission=1.0),
    })
    return {"material": materials}
