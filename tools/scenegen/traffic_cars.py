"""The traffic's five looks: hatchback, saloon, estate, taxi and small lorry, each its own prefab.

Every look is built of boxes and the wheels' cylinders, so a car stays a few hundred triangles:
a chamfer box along each end's top edge rounds the nose and the tail, a thick slab of glass
leans back as the windscreen, the side glass runs between painted pillars. The lamps are two
layers: a dim lens that is always there and, just outside it, the bright emissive lamp that the
simulation shows and hides, so a lit lamp reads against an unlit one, day or night.

The body's pieces in `CarPaint0` take the car's paint; trim, glass, tyres and lenses keep theirs.
"""

import math

from .common import box_collider, obj, shape

# (id, prefab) of every look, in the order the pool deals them out.
LOOKS = ("hatchback", "saloon", "estate", "taxi", "lorry")
PAINT = "CarPaint0"
SILL = 0.32        # underside of a car's body
CHAMFER = 0.22     # the rounding of the nose's and the tail's top edges
LAMP_OUT = 0.025   # a lit lamp stands this far proud of its lens
# The car's mark on the mini-map: over the route's line (3825 m), under the stops' icons (3827 m),
# wider and longer than the car so it reads at the map's scale, under the bus's arrow.
MAP_HEIGHT = 3826.0
MAP_MARK = (3.2, 1.4)  # width, and length beyond the car's


def prefab_name(look):
    return "traffic" + look[0].upper() + look[1:]


# Each car's sizes (metres, +z forward): length, width, top of the lower body (belt), roof,
# where the windscreen meets the bonnet and the roof, where the rear glass meets the roof and
# the tail, the wheels' radius and axles.
CARS = {
    "hatchback": {"length": 3.9, "width": 1.72, "belt": 0.92, "roof": 1.45, "screen": (0.75, 0.05),
                  "rear": (-1.45, -1.72), "wheel": 0.3, "axles": (1.25, -1.22), "mass": 1050.0},
    "saloon": {"length": 4.6, "width": 1.8, "belt": 0.9, "roof": 1.42, "screen": (0.95, 0.15),
               "rear": (-1.05, -1.55), "wheel": 0.32, "axles": (1.45, -1.4), "mass": 1350.0},
    "estate": {"length": 4.7, "width": 1.82, "belt": 0.92, "roof": 1.5, "screen": (1.0, 0.25),
               "rear": (-2.05, -2.12), "wheel": 0.32, "axles": (1.5, -1.45), "mass": 1450.0},
    "taxi": {"length": 4.6, "width": 1.8, "belt": 0.9, "roof": 1.44, "screen": (0.95, 0.15),
             "rear": (-1.05, -1.55), "wheel": 0.32, "axles": (1.45, -1.4), "mass": 1400.0},
}
LORRY = {"length": 5.4, "width": 2.1, "cab": 1.8, "cabTop": 2.45, "boxTop": 3.0, "floor": 0.95, "wheel": 0.42,
         "axles": (1.75, -1.5), "mass": 3200.0}


def _lamp_group(id_, name, material, pieces):
    """A group the simulation switches: `pieces` are (position, size) of its bright boxes."""
    return obj(id_, name, [], [shape(f"{id_}{k}", f"Lamp{k}", "cube", material, p, s) for k, (p, s) in enumerate(pieces)],
               active=False)


def _mirror_x(pieces):
    return [((-p[0], p[1], p[2]), s) for p, s in pieces]


def _lamps(half_l, half_w, tail_y, head_y, rear_z=None, front_z=None):
    """The five lamp groups and their lenses for a body whose ends are at +-half_l (or the given z)."""
    rear_z = -half_l if rear_z is None else rear_z
    front_z = half_l if front_z is None else front_z
    tail = [((x * (half_w - 0.36), tail_y, rear_z), (0.3, 0.16, 0.04)) for x in (-1, 1)]
    head = [((x * (half_w - 0.38), head_y, front_z), (0.34, 0.14, 0.04)) for x in (-1, 1)]
    # An indicator is seen from ahead, behind and beside: a box round each corner of that side.
    right = [((half_w - 0.06, tail_y, rear_z + 0.06), (0.14, 0.12, 0.14)),
             ((half_w - 0.06, head_y, front_z - 0.06), (0.14, 0.12, 0.14))]
    left = _mirror_x(right)
    lenses = [shape(f"tailLens{k}", "TailLens", "cube", "CarTailLens", p, s) for k, (p, s) in enumerate(tail)]
    lenses += [shape(f"headLens{k}", "HeadLens", "cube", "CarHeadLens", p, s) for k, (p, s) in enumerate(head)]
    lenses += [shape(f"indicatorLens{k}", "IndicatorLens", "cube", "CarIndicatorLens", p, s)
               for k, (p, s) in enumerate(left + right)]

    def proud(pieces, dz):
        return [((p[0], p[1], p[2] + dz), (s[0] + 0.02, s[1] + 0.02, s[2])) for p, s in pieces]

    def corner(pieces):
        return [((p[0] + math.copysign(LAMP_OUT, p[0]), p[1], p[2]), (0.16, 0.15, 0.2)) for p, _ in pieces]

    groups = [
        _lamp_group("brake", "BrakeLamps", "CarBrakeLamp", proud(tail, -LAMP_OUT)),
        _lamp_group("indicatorLeft", "IndicatorLeft", "CarIndicator", corner(left)),
        _lamp_group("indicatorRight", "IndicatorRight", "CarIndicator", corner(right)),
        _lamp_group("headlamps", "Headlamps", "CarHeadlamp", proud(head, LAMP_OUT)),
        _lamp_group("hazard", "Hazard", "CarIndicator", corner(left + right)),
    ]
    return lenses, groups


def _wheels(half_w, radius, axles, tyre_width=0.2):
    """Four wheels, each a tyre and a hub bar across its outer face, so its roll shows."""
    out = []
    k = 0
    for z in axles:
        for side in (-1, 1):
            x = side * (half_w - tyre_width / 2 + 0.03)
            out.append(obj(f"wheel{k}", f"Wheel{k}", [], [
                shape(f"tyre{k}", "Tyre", "cylinder", "CarTyre", (0, 0, 0), (radius * 2, tyre_width / 2, radius * 2),
                      rotation=(0, 0, 90)),
                shape(f"hub{k}", "Hub", "cube", "CarHub", (side * (tyre_width / 2 + 0.005), 0, 0),
                      (0.02, radius * 1.1, 0.14)),
            ], position=(x, radius, z)))
            k += 1
    return out


def _end(prefix, sign, half_l, width, belt, material=PAINT):
    """One end of the lower body: the slab under the chamfer, and the chamfer box along the top edge."""
    c = CHAMFER
    slab_h = belt - c - SILL
    side = c * math.sqrt(0.5) * 2
    return [
        shape(f"{prefix}End", "End", "cube", material, (0, SILL + slab_h / 2, sign * (half_l - c / 2)), (width, slab_h, c)),
        shape(f"{prefix}Round", "RoundEdge", "cube", material, (0, belt - c, sign * (half_l - c)), (width, side, side),
              rotation=(45, 0, 0)),
    ]


def _leaning(id_, name, material, a, b, width, thickness):
    """A slab whose outer face runs from a to b ((y, z) points), lying back into the car."""
    dy, dz = b[0] - a[0], b[1] - a[1]
    span = math.hypot(dy, dz)
    # The face's normal, away from the cabin: forward for the windscreen, back for the rear glass.
    ny, nz = (-dz / span, dy / span) if dz < 0 else (dz / span, -dy / span)
    cy = (a[0] + b[0]) / 2 - ny * thickness / 2
    cz = (a[1] + b[1]) / 2 - nz * thickness / 2
    tilt = math.degrees(math.atan2(dz, dy))
    return shape(id_, name, "cube", material, (0, round(cy, 4), round(cz, 4)), (width, round(span, 4), thickness),
                 rotation=(round(tilt, 3), 0, 0))


def _car_body(look, d):
    half_l, half_w = d["length"] / 2, d["width"] / 2
    belt, roof = d["belt"], d["roof"]
    (screen_base, screen_top), (rear_top, rear_base) = d["screen"], d["rear"]
    w = d["width"]
    core_l = d["length"] - 2 * CHAMFER
    cabin_w = w - 0.12
    glass_h = roof - belt
    parts = [
        shape("core", "Core", "cube", PAINT, (0, (SILL + belt) / 2, 0), (w, belt - SILL, core_l)),
        *_end("nose", 1, half_l, w, belt),
        *_end("tail", -1, half_l, w, belt),
        shape("bumperFront", "BumperFront", "cube", "CarTrim", (0, SILL + 0.12, half_l + 0.02), (w + 0.04, 0.2, 0.12)),
        shape("bumperRear", "BumperRear", "cube", "CarTrim", (0, SILL + 0.12, -half_l - 0.02), (w + 0.04, 0.2, 0.12)),
        shape("grille", "Grille", "cube", "CarTrim", (0, belt - CHAMFER - 0.12, half_l + 0.005), (w * 0.45, 0.14, 0.03)),
        # The side glass between the windscreen's top and the rear glass's, roofed in paint.
        shape("glass", "Glass", "cube", "CarGlass", (0, belt + glass_h / 2, (screen_top + rear_top) / 2),
              (cabin_w, glass_h, screen_top - rear_top)),
        shape("roofPanel", "Roof", "cube", PAINT, (0, roof + 0.03, (screen_top + rear_top) / 2),
              (cabin_w - 0.06, 0.06, screen_top - rear_top - 0.04)),
        _leaning("windscreen", "Windscreen", "CarGlass", (belt, screen_base), (roof, screen_top), cabin_w, 0.5),
        _leaning("rearGlass", "RearGlass", "CarGlass", (belt, rear_base), (roof, rear_top), cabin_w, 0.5),
    ]
    # Pillars: beside the windscreen, in the middle, and at the back.
    for side in (-1, 1):
        x = side * (cabin_w / 2 + 0.005)
        mid = (screen_top + rear_top) / 2
        parts.append(shape(f"pillarB{side}", "Pillar", "cube", PAINT, (x, belt + glass_h / 2, mid), (0.04, glass_h, 0.12)))
        parts.append(shape(f"pillarC{side}", "Pillar", "cube", PAINT, (x, belt + glass_h / 2, rear_top + 0.08),
                           (0.04, glass_h, 0.16)))
        parts.append(shape(f"mirror{side}", "Mirror", "cube", "CarTrim", (side * (half_w + 0.06), belt + 0.12,
                                                                         screen_base - 0.1), (0.14, 0.1, 0.06)))
    if look == "taxi":
        parts.append(shape("taxiSign", "TaxiSign", "cube", "CarTaxiSign", (0, roof + 0.14, -0.1), (0.62, 0.2, 0.26)))
    lenses, groups = _lamps(half_l, half_w, belt - CHAMFER - 0.08, belt - CHAMFER - 0.06)
    return parts + lenses, groups


def _lorry_body(d):
    half_l, half_w = d["length"] / 2, d["width"] / 2
    w = d["width"]
    cab_back = half_l - d["cab"]
    cab_top, floor = d["cabTop"], d["floor"]
    box_l = d["length"] - d["cab"] - 0.1
    c = CHAMFER * 1.5
    side = c * math.sqrt(0.5) * 2
    cab_mid = (half_l + cab_back) / 2
    parts = [
        shape("chassis", "Chassis", "cube", "CarTrim", (0, 0.6, 0), (w - 0.5, 0.3, d["length"] - 0.2)),
        shape("cabLower", "CabLower", "cube", PAINT, (0, (0.45 + 1.45) / 2, cab_mid), (w, 1.0, d["cab"])),
        shape("cabUpper", "CabUpper", "cube", PAINT, (0, (1.45 + cab_top - c) / 2, cab_mid - c / 2),
              (w, cab_top - c - 1.45, d["cab"] - c)),
        shape("cabRoof", "CabRoof", "cube", PAINT, (0, cab_top - c / 2, cab_mid - c / 2), (w, c, d["cab"] - c)),
        shape("cabRound", "RoundEdge", "cube", PAINT, (0, cab_top - c, half_l - c), (w, side, side), rotation=(45, 0, 0)),
        shape("cabFront", "CabFront", "cube", PAINT, (0, (1.45 + cab_top - c) / 2, half_l - c / 2),
              (w, cab_top - c - 1.45, c)),
        shape("windscreen", "Windscreen", "cube", "CarGlass", (0, 1.8, half_l + 0.01), (w - 0.3, 0.6, 0.04)),
        shape("sideGlassL", "SideGlass", "cube", "CarGlass", (-half_w - 0.01, 1.85, half_l - 0.6), (0.04, 0.6, 0.8)),
        shape("sideGlassR", "SideGlass", "cube", "CarGlass", (half_w + 0.01, 1.85, half_l - 0.6), (0.04, 0.6, 0.8)),
        shape("bumperFront", "BumperFront", "cube", "CarTrim", (0, 0.55, half_l + 0.04), (w + 0.04, 0.22, 0.1)),
        shape("grille", "Grille", "cube", "CarTrim", (0, 1.1, half_l + 0.01), (w * 0.5, 0.3, 0.03)),
        shape("cargo", "Box", "cube", "CarLorryBox", (0, (floor + d["boxTop"]) / 2, -half_l + box_l / 2),
              (w + 0.1, d["boxTop"] - floor, box_l)),
        shape("cargoDoor", "BoxDoors", "cube", "CarTrim", (0, (floor + d["boxTop"]) / 2, -half_l - 0.01),
              (0.05, d["boxTop"] - floor - 0.1, 0.03)),
        shape("bumperRear", "BumperRear", "cube", "CarTrim", (0, 0.6, -half_l + 0.02), (w, 0.16, 0.1)),
    ]
    for s in (-1, 1):
        parts.append(shape(f"mirror{s}", "Mirror", "cube", "CarTrim", (s * (half_w + 0.12), 1.75, half_l - 0.2),
                           (0.06, 0.35, 0.14)))
    lenses, groups = _lamps(half_l, half_w + 0.05, 1.08, 0.95, rear_z=-half_l - 0.03)
    return parts + lenses, groups


def _sizes(look):
    if look == "lorry":
        return LORRY["length"], LORRY["width"], LORRY["boxTop"], LORRY["wheel"], LORRY["axles"], LORRY["mass"]
    d = CARS[look]
    return d["length"], d["width"], d["roof"], d["wheel"], d["axles"], d["mass"]


def prefab(look, horn, extra_children=()):
    """One look's prefab: the root, its body, wheels and lamp groups, as the traffic expects them."""
    length, width, height, radius, axles, mass = _sizes(look)
    parts, lamps = _lorry_body(LORRY) if look == "lorry" else _car_body(look, CARS[look])
    body = obj("body", "Body", [], parts)
    mark = shape("mapMark", "MapMark", "cube", "CarMapMark", (0, MAP_HEIGHT, 0), (MAP_MARK[0], 0.2, length + MAP_MARK[1]))
    wheels = _wheels(width / 2, radius, axles, 0.26 if look == "lorry" else 0.2)
    root = obj("car", "TrafficCar", [
        box_collider((width, height - 0.05, length), center=(0, (height + 0.05) / 2, 0)),
        {"type": "Rigidbody", "mass": mass, "isKinematic": True, "drag": 0.3, "angularDrag": 0.5},
        {"type": "TrafficCar", "body": "body", "wheels": [f"wheel{k}" for k in range(4)], "brakeLamps": "brake",
         "indicatorLeft": "indicatorLeft", "indicatorRight": "indicatorRight", "headlamps": "headlamps",
         "hazard": "hazard", "length": length, "width": width, "wheelRadius": radius},
        {"type": "AudioSource", "clip": horn, "volume": 0.8},
    ], [body] + wheels + lamps + [mark] + list(extra_children), active=False, tag="TrafficCar")
    return {"root": root}


def assets():
    return {"material": {
        "CarTrim": {"color": [32, 33, 36, 255]},
        "CarHub": {"color": [170, 172, 178, 255]},
        "CarLorryBox": {"color": [232, 232, 226, 255]},
        # Lenses are the lamps' unlit colour: deep enough that the lit lamp over them stands out.
        "CarTailLens": {"color": [110, 18, 16, 255]},
        "CarHeadLens": {"color": [190, 192, 186, 255], "floats": {"_Glossiness": 0.8}},
        "CarIndicatorLens": {"color": [150, 90, 20, 255]},
        "CarMapMark": {"color": [168, 170, 176, 255]},
        "CarTaxiSign": {"color": [255, 200, 40, 255], "floats": {"_Emission": 1.0}},
    }}
