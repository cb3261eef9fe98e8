"""The world every level drives through: a city grid with signalled junctions, the river and
its one bridge, and the off-road loop in the hills to the east.

Streets run north-south, avenues east-west; the city spans x -300..300 and z -210..210.
The river crosses the whole map north of the city; only street x = 80 bridges it, to the
north bank's avenue. Avenues z = 0 and z = 150 leave the city eastwards as dirt tracks that
meet at x = 560 and cross the zone triggers where the city ends.
"""

import math

from . import colour_assist
from .common import box_collider, mat, mesh, obj, png, shape
from .route_geometry import HALF_ROAD, LANE_OFFSET, ROAD_WIDTH, add, r, right_of, scale, sub, unit, yaw_of

STREETS = {-240: (-210, 210), -80: (-210, 210), 80: (-210, 210), 240: (-210, 210)}
AVENUES = {-150: (-300, 300), 0: (-300, 240), 150: (-300, 240)}
CITY_JUNCTIONS = [(x, z) for x in STREETS for z in AVENUES]

# North of the river: the bridge street's far end and its avenue.
NORTH_AVENUE_Z = 330
NORTH_AVENUE = (-240, 240)
NORTH_STREET = (270, 330)
NORTH_JUNCTION = (80, NORTH_AVENUE_Z)
JUNCTIONS = CITY_JUNCTIONS + [NORTH_JUNCTION]

RIVER = (215, 265)
BRIDGE_X = 80
BRIDGE_SPAN = (205, 275)

# The dirt tracks: east along z = 0 and z = 150 from the city's edge, joined at x = 560.
TRACK_END_X = 560
TRACK_ROWS = (0, 150)
# Driving out of town the bus crosses CityFov then OffroadFov; driving in, the other way round.
CITY_ZONE_X = 262
OFFROAD_ZONE_X = 282

SIDEWALK = 4.0
KERB = 0.3
# Signals: green, amber and red seconds; cross traffic runs half a cycle later.
HEAD_Y = 4.6
LAMP_SIZE = 0.8
LAMP_STEP = 0.95
LAMP_OUT = 0.2
HEAD_DEPTH = 0.4
PLATE = 0.04  # the backplate's thickness
GREEN, AMBER, RED = 10.0, 3.0, 13.0
STOP_LINE = HALF_ROAD + 2.3  # metres back from the junction's middle
LANE_TRIGGER_DEPTH = 0.4
CYCLE = GREEN + AMBER + RED


def noise(*values):
    """A repeatable number in [0, 1) from integers, so the city looks the same on every run."""
    h = 2166136261
    for v in values:
        for byte in int(v).to_bytes(8, "little", signed=True):
            h = ((h ^ byte) * 16777619) & 0xFFFFFFFF
    return (h % 100000) / 100000.0


def box(id_, name, material, centre, size, y=0.0, height=None, rotation=(0, 0, 0)):
    """A box standing on the ground (or at height y): centre (x, z), size (x, y, z)."""
    cy = y + (size[1] / 2 if height is None else height)
    return shape(id_, name, "cube", material, (r(centre[0]), r(cy), r(centre[1])),
                 (r(size[0]), r(size[1]), r(size[2])), rotation=rotation)


# ---------------------------------------------------------------- roads


def road_pieces(prefix, start, end, junctions, material="Road", kerbs=True, sidewalks=True):
    """A straight road from start to end (x or z equal), broken at the junctions on it."""
    d = unit(sub(end, start))
    along_x = abs(d[0]) > 0.5
    lo, hi = (start[0], end[0]) if along_x else (start[1], end[1])
    lo, hi = min(lo, hi), max(lo, hi)
    fixed = start[1] if along_x else start[0]
    cuts = sorted(j[0] if along_x else j[1] for j in junctions
                  if (j[1] if along_x else j[0]) == fixed and lo <= (j[0] if along_x else j[1]) <= hi)
    spans, at = [], lo
    for c in cuts:
        if c - HALF_ROAD > at:
            spans.append((at, c - HALF_ROAD))
        at = c + HALF_ROAD
    if hi > at:
        spans.append((at, hi))

    def place(a, b, offset):
        mid, n = (a + b) / 2, b - a
        return ((mid, fixed + offset), n) if along_x else ((fixed + offset, mid), n)

    out = []
    for k, (a, b) in enumerate(spans):
        (c, n) = place(a, b, 0)
        size = (n, 0.04, ROAD_WIDTH) if along_x else (ROAD_WIDTH, 0.04, n)
        out.append(box(f"{prefix}{k}", "Road", material, c, size, height=0.0))
        for side in (-1, 1):
            if sidewalks:
                (c, n) = place(a, b, side * (HALF_ROAD + SIDEWALK / 2))
                size = (n, 0.15, SIDEWALK) if along_x else (SIDEWALK, 0.15, n)
                out.append(box(f"{prefix}{k}walk{side}", "Sidewalk", "Pavement", c, size))
            if kerbs:
                (c, n) = place(a, b, side * (HALF_ROAD + KERB / 2))
                size = (n, 0.2, KERB) if along_x else (KERB, 0.2, n)
                kerb = box(f"{prefix}{k}kerb{side}", "Kerb", "Kerb", c, size)
                kerb["components"].append(box_collider((1, 1, 1)))
                out.append(kerb)
    return out


# The junctions' paint: a zebra crossing inside each edge of the square, on asphalt that
# matches the road's. The picture spans one square; it is the same turned any way round.
JUNCTION_TEXTURE = "junctionMarkings"
JUNCTION_PIXELS = 256
CROSSING_EDGE = (0.3, 2.4)      # metres in from the square's edge
CROSSING_SPAN = 2.6             # metres left plain at either end of a crossing: the corners
STRIPE_PITCH, STRIPE_WIDTH = 1.0, 0.55


def junction_pixel(x, y):
    metres = ROAD_WIDTH / JUNCTION_PIXELS
    u, v = (x + 0.5) * metres, (y + 0.5) * metres
    grain = int(noise(x // 2, y // 2, 7) * 10) - 5
    wear = 4 if abs(u - ROAD_WIDTH / 2) < 2.5 or abs(v - ROAD_WIDTH / 2) < 2.5 else 0
    asphalt = tuple(max(0, c + grain - wear) for c in (60, 60, 64))
    for across, along in ((u, v), (ROAD_WIDTH - u, v), (v, u), (ROAD_WIDTH - v, u)):
        in_band = CROSSING_EDGE[0] <= across <= CROSSING_EDGE[1]
        in_span = CROSSING_SPAN <= along <= ROAD_WIDTH - CROSSING_SPAN
        stripe = (along - CROSSING_SPAN) % STRIPE_PITCH < STRIPE_WIDTH
        if in_band and in_span and stripe:
            paint = 226 + grain
            return (paint, paint, paint - 8)
    return asphalt


def write(out):
    folder = out / "textures"
    folder.mkdir(parents=True, exist_ok=True)
    (folder / f"{JUNCTION_TEXTURE}.png").write_bytes(png(JUNCTION_PIXELS, JUNCTION_PIXELS, junction_pixel, channels=3))


def junction_squares():
    return [box(f"junction{k}", "Junction", "Junction", j, (ROAD_WIDTH, 0.04, ROAD_WIDTH), height=0.0)
            for k, j in enumerate(JUNCTIONS)]


# Seen from the mini-map's height the zebra crossings close into a ring round each square. Over
# every junction, at that height and so for the map camera only, lies plain asphalt: on the map
# the roads run on through it and the junction reads as a crossing. Just under the route the map
# draws (route_levels.MAP_ROUTE_HEIGHT), which stays on top.
MAP_JUNCTION_HEIGHT = 3824.5


def map_junctions():
    return obj("mapJunctions", "MapJunctions", [], [
        box(f"mapJunction{k}", "MapJunction", "MapJunction", j, (ROAD_WIDTH, 0.04, ROAD_WIDTH),
            height=MAP_JUNCTION_HEIGHT) for k, j in enumerate(JUNCTIONS)])


def city_roads():
    pieces = []
    for x, (z0, z1) in STREETS.items():
        pieces += road_pieces(f"street{x}_", (x, z0), (x, z1), JUNCTIONS)
    for z, (x0, x1) in AVENUES.items():
        pieces += road_pieces(f"avenue{z}_", (x0, z), (x1, z), JUNCTIONS)
    pieces += road_pieces("northStreet", (BRIDGE_X, NORTH_STREET[0]), (BRIDGE_X, NORTH_STREET[1]), JUNCTIONS)
    pieces += road_pieces("northAvenue", (NORTH_AVENUE[0], NORTH_AVENUE_Z), (NORTH_AVENUE[1], NORTH_AVENUE_Z),
                          JUNCTIONS)
    pieces += junction_squares()
    return obj("roads", "Roads", [], pieces)


def tracks():
    corners = [(TRACK_END_X, z) for z in TRACK_ROWS]
    pieces = []
    for z in TRACK_ROWS:
        pieces += road_pieces(f"track{z}_", (240 + HALF_ROAD, z), (TRACK_END_X, z), corners, "Dirt", False, False)
    pieces += road_pieces("trackEast", (TRACK_END_X, TRACK_ROWS[0]), (TRACK_END_X, TRACK_ROWS[1]), corners, "Dirt",
                          False, False)
    pieces += [box(f"trackCorner{k}", "Corner", "Dirt", c, (ROAD_WIDTH, 0.04, ROAD_WIDTH), height=0.0)
               for k, c in enumerate(corners)]
    return obj("tracks", "Tracks", [], pieces)


# ---------------------------------------------------------------- zones and signals


def trigger(id_, name, tag, centre, size, active=True, y=0.0):
    return obj(id_, name, [box_collider(size, center=(0, size[1] / 2, 0), trigger=True)],
               position=(r(centre[0]), y, r(centre[1])), active=active, tag=tag)


def zones():
    out = []
    for z in TRACK_ROWS:
        out.append(trigger(f"cityZone{z}", "CityFov", "CityFov", (CITY_ZONE_X, z), (4, 4, ROAD_WIDTH)))
        out.append(trigger(f"offroadZone{z}", "OffroadFov", "OffroadFov", (OFFROAD_ZONE_X, z), (4, 4, ROAD_WIDTH)))
    return obj("zones", "Zones", [], out)


def phase_at(seconds):
    t = seconds % CYCLE
    if t < GREEN:
        return "green"
    return "amber" if t < GREEN + AMBER else "red"


def signal(key, junction, heading, index):
    """The light for traffic heading `heading` into `junction`, with its two lane triggers."""
    right = right_of(heading)
    back = scale(heading, -1)
    stop_line = add(junction, scale(back, HALF_ROAD + 2))
    pole = add(stop_line, scale(right, HALF_ROAD + 1))
    # A thin slice of the approach lane from the line's middle towards the junction: a bus waiting
    # behind the line stands outside it, and one that has crossed it has left it.
    lane = add(add(junction, scale(back, STOP_LINE - LANE_TRIGGER_DEPTH / 2)), scale(right, LANE_OFFSET))
    # The pole faces the oncoming bus: its local +z is `back`, its local +x the right of `back`.
    side = right_of(back)

    def in_frame(p):
        offset = sub(p, pole)
        return (offset[0] * side[0] + offset[1] * side[1], offset[0] * back[0] + offset[1] * back[1])

    local = in_frame(lane)
    # The painted stop line, across the lane where a waiting bus's nose stops.
    line = in_frame(add(add(junction, scale(back, STOP_LINE)), scale(right, LANE_OFFSET)))
    cross = abs(heading[0]) > 0.5
    start = (CYCLE / 2 if cross else 0.0) + 4.0 * (index % 3)
    phase = phase_at(start)

    # Lamps sized to read from 60 m at 720 lines: 0.8 m across, on a black head with a yellow
    # backplate; an unlit lens stays dark grey so the lit one stands out by place and colour.
    # Each lamp and lens is round; with the colour assist the red one is square and the amber one a
    # diamond (colour_assist), flat lenses standing out of the head as far as the round ones.
    def lenses(id_, part, material):
        out = [obj(f"{id_}Round", "Round", [mesh("sphere", material)])]
        shaped = colour_assist.SIGNAL_SHAPES.get(part)
        if shaped == "Square":
            out.append(obj(f"{id_}Square", "Square", [mesh("cube", material)], scale=(0.9, 0.9, 0.3), active=False))
        elif shaped == "Diamond":
            out.append(obj(f"{id_}Diamond", "Diamond", [mesh("cube", material)], rotation=(0, 0, 45),
                           scale=(0.72, 0.72, 0.3), active=False))
        return out

    def lamp(part, height, material):
        return obj(f"{key}{part}", part, [], lenses(f"{key}{part}", part, material), position=(0, height, LAMP_OUT),
                   scale=(LAMP_SIZE, LAMP_SIZE, LAMP_SIZE), active=phase == part.lower())

    def lens(part, height):
        return obj(f"{key}{part}Lens", f"{part}Lens", [], lenses(f"{key}{part}Lens", part, "SignalLens"),
                   position=(0, height, LAMP_OUT), scale=(LAMP_SIZE - 0.04,) * 3)

    def lane_trigger(part, tag, shown):
        return trigger(f"{key}{part}Trigger", f"{part}Trigger", tag, local, (LANE_OFFSET * 2, 3, LANE_TRIGGER_DEPTH),
                       active=shown)

    heights = [HEAD_Y + LAMP_STEP * k for k in (1, 0, -1)]
    return obj(key, "TrafficSignal", [{
        "type": "TrafficSignal", "greenLamp": f"{key}Green", "amberLamp": f"{key}Amber", "redLamp": f"{key}Red",
        "redTrigger": f"{key}RedTrigger", "notredTrigger": f"{key}NotRedTrigger", "stopLine": f"{key}StopLine",
        "greenSeconds": GREEN,
        "amberSeconds": AMBER, "redSeconds": RED, "startSeconds": start,
    }], [
        shape(f"{key}Pole", "Pole", "cylinder", "Steel", (0, 2.5, 0), (0.16, 2.5, 0.16)),
        shape(f"{key}Head", "Head", "cube", "SignalHousing", (0, HEAD_Y, 0), (1.0, 3 * LAMP_STEP + 0.1, HEAD_DEPTH)),
        # The plate's face is yellow towards the traffic it serves, grey towards the rest.
        shape(f"{key}Backplate", "Backplate", "cube", "SignalBackplate", (0, HEAD_Y, PLATE / 4),
              (1.4, 3 * LAMP_STEP + 0.5, PLATE / 2)),
        shape(f"{key}BackplateRear", "BackplateRear", "cube", "SignalBackplateRear", (0, HEAD_Y, -PLATE / 4),
              (1.4, 3 * LAMP_STEP + 0.5, PLATE / 2)),
        *[shape(f"{key}LampBack{k}", "LampBack", "cylinder", "SignalLampBack", (0, h, -HEAD_DEPTH / 2 - 0.06),
                (0.62, 0.06, 0.62), rotation=(90, 0, 0)) for k, h in enumerate(heights)],
        lamp("Red", heights[0], "SignalRed"), lamp("Amber", heights[1], "SignalAmber"),
        lamp("Green", heights[2], "SignalGreen"),
        lens("Red", heights[0]), lens("Amber", heights[1]), lens("Green", heights[2]),
        lane_trigger("Red", "red", phase == "red"),
        lane_trigger("NotRed", "notred", phase != "red"),
        # Turned to face the junction, as the traffic it stops does.
        shape(f"{key}StopLine", "StopLine", "cube", "RoadPaint", (r(line[0]), 0.03, r(line[1])),
              (2 * LANE_OFFSET - 0.6, 0.01, 0.45), rotation=(0, 180, 0)),
    ], position=(r(pole[0]), 0, r(pole[1])), rotation=(0, yaw_of(back), 0))


def signals(approaches):
    """One signal per (junction, heading) that some route drives through."""
    out = [signal(f"signal{k}", j, h, JUNCTIONS.index(j)) for k, (j, h) in enumerate(approaches)]
    return obj("signals", "TrafficSignals", [], out)


# ---------------------------------------------------------------- the ground, the river, the bridge


def ground():
    south = (RIVER[0] + 420) / 2 - 420
    north = (480 + RIVER[1]) / 2
    pieces = [
        box("groundSouth", "GroundSouth", "Grass", (0, south), (1400, 1, RIVER[0] + 420), height=-0.5),
        box("groundNorth", "GroundNorth", "Grass", (0, north), (1400, 1, 480 - RIVER[1]), height=-0.5),
        box("riverBed", "RiverBed", "RiverBed", (0, sum(RIVER) / 2), (1400, 1, RIVER[1] - RIVER[0]), height=-4.5),
    ]
    for p in pieces:
        p["tag"] = "Ground"
        p["components"].append(box_collider((1, 1, 1)))
    water = box("water", "Water", "Water", (0, sum(RIVER) / 2), (1400, 0.2, RIVER[1] - RIVER[0]), height=-1.2)
    return obj("ground", "Ground", [], pieces + [water])


def bridge():
    length = BRIDGE_SPAN[1] - BRIDGE_SPAN[0]
    mid = sum(BRIDGE_SPAN) / 2
    deck = box("bridgeDeck", "Deck", "Concrete", (0, 0), (ROAD_WIDTH + 2, 0.5, length), height=-0.25)
    deck["tag"] = "Ground"
    deck["components"].append(box_collider((1, 1, 1)))
    road = box("bridgeRoad", "Road", "Road", (0, 0), (ROAD_WIDTH, 0.04, length), height=0.0)
    parts = [deck, road]
    for side in (-1, 1):
        rail = box(f"bridgeRail{side}", "Railing", "Steel", (side * (HALF_ROAD + 0.6), 0), (0.3, 1.1, length))
        rail["components"].append(box_collider((1, 1, 1)))
        parts.append(rail)
    for k, dz in enumerate((-15, 15)):
        parts.append(box(f"bridgePillar{k}", "Pillar", "Concrete", (0, dz), (3, 5, 3), y=-5.0))
    return obj("bridge", "Bridge", [], parts, position=(BRIDGE_X, 0, mid))


# ---------------------------------------------------------------- scenery


def blocks():
    xs = sorted(STREETS) + [-300, 300]
    zs = sorted(AVENUES) + [-210, 210]
    xs, zs = sorted(set(xs)), sorted(set(zs))
    for i in range(len(xs) - 1):
        for j in range(len(zs) - 1):
            yield (xs[i], xs[i + 1]), (zs[j], zs[j + 1])


def inset(lo, hi, roads):
    a = lo + (HALF_ROAD + SIDEWALK + 2) if lo in roads else lo + 2
    b = hi - (HALF_ROAD + SIDEWALK + 2) if hi in roads else hi - 2
    return a, b


# Road stops stand on the sidewalk and beyond it; buildings keep this far from their spots.
BUILDING_CLEARANCE = 8.0
BUILDING_MATERIALS = ["Building", "BuildingSand", "BuildingBrick", "BuildingSlate"]


def buildings(keep_clear=()):
    """The city blocks' buildings, none within BUILDING_CLEARANCE of a point in keep_clear."""
    out = []
    for (x0, x1), (z0, z1) in blocks():
        ax, bx = inset(x0, x1, STREETS)
        az, bz = inset(z0, z1, AVENUES)
        cols = max(1, int((bx - ax) // 34))
        rows = max(1, int((bz - az) // 34))
        w, d = (bx - ax) / cols, (bz - az) / rows
        for c in range(cols):
            for rr in range(rows):
                n = noise(x0, z0, c, rr)
                if n < 0.12:
                    continue  # a gap: a yard or a car park
                height = 10 + int(noise(z0, x0, rr, c) * 8) * 5
                centre = (ax + w * (c + 0.5), az + d * (rr + 0.5))
                size = (w - 5 - 4 * noise(c, rr, x0), height, d - 5 - 4 * noise(rr, c, z0))
                if any(abs(p[0] - centre[0]) < size[0] / 2 + BUILDING_CLEARANCE
                       and abs(p[1] - centre[1]) < size[2] / 2 + BUILDING_CLEARANCE for p in keep_clear):
                    continue
                material = BUILDING_MATERIALS[int(n * 97) % len(BUILDING_MATERIALS)]
                key = f"building{len(out)}"
                roof = box(f"{key}Roof", "Roof", "Roof", (0, 0), (0.94, 0.02, 0.94), height=0.51)
                out.append(obj(key, "Building", [mesh("cube", material)], [roof],
                               position=(r(centre[0]), r(height / 2), r(centre[1])),
                               scale=(r(size[0]), r(size[1]), r(size[2]))))
    for k, x in enumerate(range(-200, 240, 70)):
        height = 12 + int(noise(x, 3) * 5) * 4
        out.append(box(f"northBuilding{k}", "Building", BUILDING_MATERIALS[k % 4], (x, 375), (40, height, 30)))
    return obj("buildings", "Buildings", [], out)


def tree(key, at, size=1.0):
    return obj(key, "Tree", [], [
        shape(f"{key}Trunk", "Trunk", "cylinder", "Bark", (0, 1.6 * size, 0), (0.35 * size, 1.6 * size, 0.35 * size)),
        shape(f"{key}Crown", "Crown", "sphere", "Foliage", (0, 4.4 * size, 0), (3.6 * size, 3.8 * size, 3.6 * size)),
    ], position=(r(at[0]), 0, r(at[1])))


def trees(keep_clear):
    """Trees along the avenues' outer sidewalk edge, none near a junction or a station."""
    out = []
    edge = HALF_ROAD + SIDEWALK - 0.6
    for z in (-150, 150):
        for side in (-1, 1):
            for x in range(-290, 240, 24):
                at = (x, z + side * edge)
                if any(abs(x - j[0]) < 16 for j in JUNCTIONS if j[1] == z):
                    continue
                if any(abs(at[0] - c[0]) < 18 and abs(at[1] - c[1]) < 10 for c in keep_clear):
                    continue
                out.append(tree(f"tree{len(out)}", at, 0.85 + 0.3 * noise(x, z, side)))
    for k in range(14):
        at = (-260 + 36 * k, 290 + 12 * noise(k, 7))
        out.append(tree(f"northTree{k}", at, 1.0 + 0.4 * noise(k, 9)))
    return obj("trees", "Trees", [], out)


def track_distance(x, z):
    """How far a point is from the nearest dirt track."""
    def segment(ax, az, bx, bz):
        t = max(0.0, min(1.0, ((x - ax) * (bx - ax) + (z - az) * (bz - az)) / ((bx - ax) ** 2 + (bz - az) ** 2)))
        return math.hypot(x - (ax + t * (bx - ax)), z - (az + t * (bz - az)))
    rows = [segment(240, row, TRACK_END_X, row) for row in TRACK_ROWS]
    return min(rows + [segment(TRACK_END_X, TRACK_ROWS[0], TRACK_END_X, TRACK_ROWS[1])])


def mountain():
    """The hills around the dirt tracks, drawn only while the bus is off-road."""
    parts = []
    k = 0
    while len(parts) < 16 and k < 200:
        x = 330 + 380 * noise(k, 1)
        z = -160 + 460 * noise(k, 2)
        w = 50 + 70 * noise(k, 3)
        h = 30 + 60 * noise(k, 4)
        depth = w * (0.8 + 0.4 * noise(k, 5))
        if track_distance(x, z) > max(w, depth) / 2 + 12:
            parts.append(shape(f"hill{len(parts)}", "Hill", "sphere", "Rock" if k % 3 else "Hillside",
                               (r(x), r(h * 0.2), r(z)), (r(w), r(h), r(depth))))
        k += 1
    for k in range(16):
        at = (300 + 250 * noise(k, 11), 40 + 70 * noise(k, 12))
        parts.append(tree(f"pine{k}", at, 1.2))
    return obj("mountain", "Mountain", [], parts, active=False)


def world(approaches, keep_clear, road_stops=()):
    """`keep_clear`: spots free of trees; `road_stops`: spots free of trees and buildings."""
    return obj("world", "World", [], [ground(), city_roads(), map_junctions(), tracks(), zones(),
                                      signals(approaches), buildings(road_stops),
                                      trees(list(keep_clear) + list(road_stops))])


def assets():
    return {
        "texture": {JUNCTION_TEXTURE: {"file": f"textures/{JUNCTION_TEXTURE}.png", "width": JUNCTION_PIXELS,
                                       "height": JUNCTION_PIXELS}},
        "material": {
            "Grass": mat((88, 132, 66)) | {"shader": "grass"},
            "Road": mat((58, 58, 62)) | {"shader": "road"},
            "Junction": mat((255, 255, 255)) | {"mainTexture": JUNCTION_TEXTURE},
            "Dirt": mat((142, 112, 76)),
            "Pavement": mat((176, 172, 164)),
            "Kerb": mat((200, 198, 190)),
            "Building": mat((190, 196, 204)) | {"shader": "building"},
            "BuildingSand": mat((214, 190, 150)) | {"shader": "building"},
            "BuildingBrick": mat((160, 84, 62)) | {"shader": "building"},
            "BuildingSlate": mat((112, 122, 136)) | {"shader": "building"},
            "Roof": mat((84, 84, 88)),
            "Foliage": mat((58, 120, 52)) | {"shader": "foliage"},
            "Bark": mat((96, 70, 46)),
            "Rock": mat((128, 122, 112)),
            "Hillside": mat((96, 120, 74)) | {"shader": "grass"},
            "Water": mat((52, 104, 150), 190) | {"shader": "glass"},
            "RiverBed": mat((86, 76, 60)),
            "SignalHousing": mat((30, 32, 34)),
            "LampAmber": mat((250, 170, 20)),
            # Lit lamps glow: drawn at their own colour by day and by night, facing the sun or not.
            "SignalRed": mat((255, 40, 30), _Emission=1.0),
            "SignalAmber": mat((255, 180, 20), _Emission=1.0),
            "SignalGreen": mat((40, 255, 110), _Emission=1.0),
            "SignalLens": mat((46, 48, 50), _Glossiness=0.6),
            "SignalBackplate": mat((236, 196, 40)),
            # The back of a head: a plain grey plate and the lamps' housings standing out of it.
            "SignalBackplateRear": mat((128, 130, 132)),
            "SignalLampBack": mat((58, 60, 62)),
            "MapJunction": mat((58, 58, 62)),
            "RoadPaint": mat((228, 228, 220)),
        },
    }
