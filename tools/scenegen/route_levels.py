"""The ten routes through the world, and each level's own content under its Level[i] root.

A route is a centre line of axis-aligned legs from the start marker to the drop-off; the bus
drives in the lane to the right of it. The pick-up bay is PICK metres along the lane.
"""

import math

from . import railway, roadstops, route_map, route_marks, route_stop_signs, toll_fences
from .common import box_collider, obj, shape
from .route_bus import aisle_id, seat_id
from .route_geometry import (LANE_OFFSET, add, heading_at, insert_points, lane_line, length, path_length,
                             point_at, r, right_of, scale, sub, unit, yaw_of)
from .route_people import BOARDING_ORDER, instance, look
from .route_world import BRIDGE_SPAN, BRIDGE_X, CITY_ZONE_X, JUNCTIONS, MAP_JUNCTION_HEIGHT, OFFROAD_ZONE_X, TRACK_ROWS

LEVELS = 10

# (centre line, metres from the start to the pick-up bay). Level 7 never crosses the bridge (x = 80, z > 210).
ROUTES = [
    ([(-240, -200), (-240, 0), (-10, 0)], 110),
    ([(80, -200), (80, 150), (0, 150)], 110),
    ([(-80, 130), (-80, -150), (0, -150)], 70),
    ([(100, 0), (560, 0), (560, 150), (400, 150)], 70),  # out to the hills
    ([(80, 30), (80, 330), (170, 330)], 70),  # over the bridge
    ([(240, -200), (240, 0), (10, 0)], 110),
    ([(-20, 150), (560, 150), (560, 0), (170, 0)], 180),  # through the hills and back
    ([(-80, -200), (-80, 0), (-240, 0), (-240, 150), (-160, 150)], 110),
    ([(230, 330), (80, 330), (80, 70)], 70),  # back over the bridge
    ([(220, -150), (-240, -150), (-240, 70)], 70),
]
PASSENGERS = [2, 4, 5, 6, 8, 9, 11, 13, 15, 17]
BRIDGELESS_LEVEL = 7

# The music-panel trigger, this far along the lane from the start: just ahead of the bus's nose
# (6 m before its middle), so the conductor's lessons start as the bus first moves, on the way
# to the pick-up, where a new driver needs them.
CHAT_AT = 9.0
# The bay triggers, ahead of and behind where the bus stands; both cover the bus standing there.
BAY_TRIGGER = (4.0, 3.0, 4.0)
BAY_TRIGGER_Z = 3.0
CRUISE_SPEED = 12.0
# The route on the mini-map: its height and its width, wide enough to read on the small map.
MAP_ROUTE_HEIGHT = 3825.0
MAP_ROUTE_WIDTH = 7.0
assert MAP_JUNCTION_HEIGHT < MAP_ROUTE_HEIGHT, "the route is drawn over the map's junctions"

# Levels whose route crosses a toll plaza; each needs a long clear straight after the pick-up.
TOLL_LEVELS = (3, 5, 6)
# Along the lane, relative to the barrier: the lane block, the toll lane's start and the gate's far end.
TOLL_BLOCK_FROM = -57.0
TOLL_TRIGGERS = (-42.0, 22.0)
# No junction, signal or other trigger this close to a plaza's volumes.
TOLL_CLEARANCE = 40.0
# A fuel station's forecourt and canopy reach this far along the lane either side of its centre.
FUEL_HALF = 10.0
FUEL_CLEARANCE = 10.0
# Half-lengths along the lane of what already stands on it. A junction's covers its square and
# every signal with its stop-line trigger.
JUNCTION_HALF = 8.0
BAY_HALF = 8.0
CHAT_HALF = 2.0
ZONE_HALF = 2.0


def leg_spans(line):
    """(from, to, start point, heading) of every leg of a lane, in metres along it."""
    out, at = [], 0.0
    for k in range(len(line) - 1):
        n = length(sub(line[k + 1], line[k]))
        out.append((at, at + n, line[k], unit(sub(line[k + 1], line[k]))))
        at += n
    return out


class Route:
    def __init__(self, index):
        centre, pick = ROUTES[index]
        self.index = index
        self.centre = centre
        lane = lane_line(centre)
        total = path_length(lane)
        if not 30 <= pick <= total - 60:
            raise SystemExit(f"route {index}: the pick-up at {pick} m leaves no room on a {total:.0f} m route")
        self.pick_distance = pick
        self.points, (self.pick_index,) = insert_points(lane, [pick])
        self.drop_index = len(self.points) - 1
        self.pick, self.pick_heading, _ = point_at(lane, pick)
        self.drop = self.points[-1]
        self.drop_heading = heading_at(self.points, self.drop_index)
        self.start = self.points[0]
        self.start_heading = heading_at(self.points, 0)
        self.chat, self.chat_heading, _ = point_at(lane, CHAT_AT)
        self.lane = lane
        self.total = total
        self.legs = leg_spans(lane)
        busy = self.busy_spans()
        self.toll = None
        if index in TOLL_LEVELS:
            self.toll = self.first_fit(TOLL_BLOCK_FROM, TOLL_TRIGGERS[1], [(a, b, TOLL_CLEARANCE) for a, b in busy],
                                       TOLL_TRIGGERS[0])
            if self.toll is None:
                raise SystemExit(f"route {index}: no straight stretch after the pick-up is clear for a toll plaza")
        taken = [(a, b, FUEL_CLEARANCE) for a, b in busy]
        if self.toll is not None:
            taken.append((self.toll + TOLL_TRIGGERS[0], self.toll + TOLL_TRIGGERS[1], TOLL_CLEARANCE))
        self.fuel = self.first_fit(-FUEL_HALF, FUEL_HALF, taken)
        if self.fuel is None:
            raise SystemExit(f"route {index}: no straight stretch after the pick-up is clear for a fuel station")

    def busy_spans(self):
        """(from, to) metres along the lane taken by junctions, corners, zones, the bridge, the bays and the chat
        trigger."""
        spans = [(self.pick_distance - BAY_HALF, self.pick_distance + BAY_HALF),
                 (CHAT_AT - CHAT_HALF, CHAT_AT + CHAT_HALF),
                 (self.total - BAY_HALF, self.total + BAY_HALF)]
        # The lane's own corners too: the dirt tracks turn where there is no junction.
        features = [(j, JUNCTION_HALF) for j in JUNCTIONS] + [(leg[2], JUNCTION_HALF) for leg in self.legs[1:]]
        features += [((x, z), ZONE_HALF) for x in (CITY_ZONE_X, OFFROAD_ZONE_X) for z in TRACK_ROWS]
        features.append(((BRIDGE_X, sum(BRIDGE_SPAN) / 2), (BRIDGE_SPAN[1] - BRIDGE_SPAN[0]) / 2))
        features += railway.crossing_features()
        for at, half in features:
            for start, end, a, d in self.legs:
                along = (at[0] - a[0]) * d[0] + (at[1] - a[1]) * d[1]
                off = abs((at[0] - a[0]) * d[1] - (at[1] - a[1]) * d[0])
                if off <= 2 * LANE_OFFSET and -half <= along <= end - start + half:
                    spans.append((start + along - half, start + along + half))
        return spans

    def first_fit(self, back, ahead, taken, clear_back=None):
        """The first distance past the pick-up bay where [d + back, d + ahead] lies on one leg and
        [d + clear_back, d + ahead] is clear of `taken` ((from, to, clearance) spans); None when there is none."""
        clear_back = back if clear_back is None else clear_back
        d = self.pick_distance + BAY_HALF - back
        while d + ahead <= self.total:
            on_leg = any(s <= d + back and d + ahead <= e for s, e, _, _ in self.legs)
            clear = all(d + ahead + gap <= a or b + gap <= d + clear_back for a, b, gap in taken)
            if on_leg and clear:
                return d
            d += 1.0
        return None

    def frame_at(self, distance):
        """(position, heading) of the lane point `distance` metres along the route."""
        point, heading, _ = point_at(self.lane, distance)
        return point, heading

    def approaches(self):
        """(junction, heading) for every junction the route drives into."""
        out = []
        for k in range(len(self.centre) - 1):
            a, b = self.centre[k], self.centre[k + 1]
            d = unit(sub(b, a))
            for j in JUNCTIONS:
                along = (j[0] - a[0]) * d[0] + (j[1] - a[1]) * d[1]
                off = abs((j[0] - a[0]) * d[1] - (j[1] - a[1]) * d[0])
                last = k + 1 == len(self.centre) - 1
                if off < 1e-6 and 0 < along and (along < length(sub(b, a)) or (not last and j == b)):
                    out.append((j, d))
        return out

    @property
    def key(self):
        return f"l{self.index}"


def kerb_frame(point, heading):
    """The kerb beside a lane point: (position, yaw) of something standing there facing along the lane."""
    return add(point, scale(right_of(heading), LANE_OFFSET)), yaw_of(heading)


def local(origin, heading, x, z):
    """A point x metres to the right of and z metres ahead of origin."""
    return add(add(origin, scale(right_of(heading), x)), scale(heading, z))


def trigger(id_, name, tag, size, position=(0, 0, 0), children=()):
    return obj(id_, name, [box_collider(size, center=(0, size[1] / 2, 0), trigger=True)], children,
               position=position, tag=tag)


def glow(id_, name, height=3.0, radius=2.6, material="ParkGlow"):
    return shape(id_, name, "cylinder", material, (0, height / 2, 0), (radius, height / 2, radius))


def route_path(route):
    ids = []
    points = []
    for k, p in enumerate(route.points):
        name = "Pick" if k == route.pick_index else "Drop" if k == route.drop_index else f"P{k}"
        ids.append(f"{route.key}P{k}")
        points.append(obj(ids[-1], name, position=(r(p[0]), 0, r(p[1])),
                          rotation=(0, yaw_of(heading_at(route.points, k)), 0)))
    return obj(f"{route.key}Route", "Route", [{
        "type": "RoutePath", "points": ids, "pickIndex": route.pick_index, "dropIndex": route.drop_index,
        "cruiseSpeed": CRUISE_SPEED,
    }], points)


def pick_bay(route):
    k = route.key
    marker = shape(f"{k}BayMarker", "BayMarker", "cube", "BayMarker", (0, 0.05, BAY_TRIGGER_Z), (3.2, 0.02, 13))
    front = trigger(f"{k}BayFront", "BayFront", "p1", BAY_TRIGGER, (0, 0, BAY_TRIGGER_Z))
    back = trigger(f"{k}BayBack", "BayBack", "p2", BAY_TRIGGER, (0, 0, -BAY_TRIGGER_Z), [marker])
    park = obj(f"{k}Park", "Park", [], [
        glow(f"{k}ParkGlow", "Glow"),
        shape(f"{k}ParkSign", "Sign", "cube", "ParkSign", (0, 4.2, 0), (1.4, 1.4, 0.1)),
        route_marks.to_pick(route),
        route_map.to_pick(route),
        route_stop_signs.pick_sign(route),
    ])
    return obj(f"{k}PickBay", "PickBay", [], [front, back, park], position=(r(route.pick[0]), 0, r(route.pick[1])),
               rotation=(0, yaw_of(route.pick_heading), 0))


def waiting_passengers(route):
    """The level's passengers on the sidewalk by the bay, facing the road, two deep."""
    names = BOARDING_ORDER[:PASSENGERS[route.index]]
    cols = math.ceil(len(names) / 2)
    kerb, _ = kerb_frame(route.pick, route.pick_heading)
    facing = yaw_of(scale(right_of(route.pick_heading), -1))
    out = []
    for n, name in enumerate(names):
        row, col = n % 2, n // 2
        at = local(kerb, route.pick_heading, 0.9 + 0.9 * row, 4.6 + 0.85 * (col - (cols - 1) / 2))
        path = ["busDoorOutside", "busDoorInside", "busAisleFront", aisle_id(name), seat_id(name)]
        out.append(instance("passenger", f"{route.key}{name.replace('_', '')}", name, (at[0], 0.15, at[1]),
                            facing, look(name), path))
    return obj(f"{route.key}Passengers", "Passengers", [], out)


def drop_point(route):
    k = route.key
    zone = obj(f"{k}DropZone", "Zone", [], [trigger(f"{k}Complete", "Complete", "complete", (5.0, 3.0, 9.0))])
    return obj(f"{k}DropPoint", "DropPoint", [], [zone, glow(f"{k}DropGlow", "Glow", material="DropGlow"),
                                                  route_stop_signs.drop_sign(route)],
               position=(r(route.drop[0]), 0, r(route.drop[1])), rotation=(0, yaw_of(route.drop_heading), 0))


def map_road(route):
    """The route from the bay to the drop-off, drawn on the mini-map only: it lies at the map's height,
    just under the bus's marker (which TractorPoint keeps at 3831.5 m or 3848.5 m), far above anything
    the driving and station cameras can reach, so the road itself stays unpainted."""
    legs = []
    pts = route.points[route.pick_index:]
    for k in range(len(pts) - 1):
        a, b = pts[k], pts[k + 1]
        mid = scale(add(a, b), 0.5)
        legs.append(shape(f"{route.key}Mark{k}", "Mark", "cube", "RouteMark", (r(mid[0]), MAP_ROUTE_HEIGHT, r(mid[1])),
                          (MAP_ROUTE_WIDTH, 0.04, r(length(sub(b, a)) + MAP_ROUTE_WIDTH)),
                          rotation=(0, yaw_of(unit(sub(b, a))), 0)))
    return obj(f"{route.key}MapRoad", "MapRoad", [], legs + [route_marks.to_drop(route), route_map.to_drop(route)],
               active=False)


def start_chat(route):
    chat = trigger(f"{route.key}StartChat", "StartChat", "startchat", (6.0, 4.0, 3.0),
                   (r(route.chat[0]), 0, r(route.chat[1])))
    chat["rotation"] = [0, yaw_of(route.chat_heading), 0]
    return chat


def road_stops(route):
    """The level's fuel station, and its toll plaza on the levels that have one."""
    def placed(distance):
        point, heading = route.frame_at(distance)
        return (r(point[0]), 0, r(point[1])), (0, yaw_of(heading), 0)

    out = [roadstops.fuel_station(f"{route.key}Fuel", *placed(route.fuel))]
    if route.toll is not None:
        out.append(roadstops.toll_plaza(f"{route.key}Toll", *placed(route.toll), with_gate=True))
        out.append(toll_fences.plaza_walls(f"{route.key}TollWalls", *route.frame_at(route.toll)))
    return out


def road_stop_spots(all_routes, step=15.0):
    """Points along every fuel station and toll plaza, kept clear of trees and buildings: on the right of
    the lane, and for a plaza also beyond the far kerb, where its canopy and closed half reach."""
    spots = []
    for route in all_routes:
        spans = [(route.fuel - FUEL_HALF, route.fuel + FUEL_HALF, (8.0,))]
        if route.toll is not None:
            spans.append((route.toll + TOLL_BLOCK_FROM, route.toll + TOLL_TRIGGERS[1], (8.0, -14.0)))
        for a, b, sides in spans:
            d = a
            while d <= b:
                point, heading = route.frame_at(d)
                spots += [add(point, scale(right_of(heading), side)) for side in sides]
                d += step
    return spots


def level_root(route):
    return obj(f"level{route.index}", f"Level{route.index}", [], [
        route_path(route), pick_bay(route), waiting_passengers(route), drop_point(route), map_road(route),
        start_chat(route),
    ] + road_stops(route), active=False)


def station_instance(kind, route):
    point, heading = (route.pick, route.pick_heading) if kind == "pick" else (route.drop, route.drop_heading)
    at, yaw = kerb_frame(point, heading)
    inst = {
        "prefab": "station",
        "id": f"{kind}{route.index}",
        "name": f"{'PickStation' if kind == 'pick' else 'DropStation'}{route.index}",
        "position": [r(at[0]), 0, r(at[1])],
        "rotation": [0, yaw, 0],
        "active": False,
    }
    if kind == "drop":
        inst["override"] = {"bay:MeshRenderer.material": "DropBay"}
    return inst


def start_marker(route):
    return obj(f"start{route.index}", f"Start{route.index}", position=(r(route.start[0]), 0, r(route.start[1])),
               rotation=(0, yaw_of(route.start_heading), 0))


def routes():
    return [Route(i) for i in range(LEVELS)]


def approaches(all_routes):
    seen = []
    for route in all_routes:
        for a in route.approaches():
            if a not in seen:
                seen.append(a)
    return seen


def station_spots(all_routes):
    spots = []
    for route in all_routes:
        for point, heading in ((route.pick, route.pick_heading), (route.drop, route.drop_heading)):
            spots.append(kerb_frame(point, heading)[0])
    return spots


def player_fields(all_routes):
    """The per-level fields of PlayerScript."""
    return {
        "lvlCount": list(PASSENGERS),
        "MapRoad": [f"{route.key}MapRoad" for route in all_routes],
        "Park": [f"{route.key}Park" for route in all_routes],
        "DropChar": [{"LevelCharacters": ["alight" + n.replace("_", "") for n in BOARDING_ORDER[:count]]}
                     for count in PASSENGERS],
    }
