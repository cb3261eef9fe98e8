"""The level's dress per game mode: ModeScenes with two scene sets, the mode effects, and a
texture set per mode for the ground, rock, trees and buildings (small tiles drawn here)."""

import math

from .common import mat, obj, shape, write_pngs

TILE = 32

# ModeScenes.mat, in order; [7] and [8] are the two tinted by mode.
MATERIALS = ["Grass", "Hillside", "Dirt", "Pavement", "Rock", "Foliage", "Bark", "Building", "BuildingSand"]

# Each mode's light on the ground: a tile colour close to white, so a material keeps its own
# colour and gains a grain of the mode (city grey, hills at sunset, bleached coast).
MODE_TILES = {
    "city": (246, 246, 246),
    "hills": (255, 226, 178),
    "coast": (255, 250, 232),
}
# SceneTex order: [0] mode 0, [1] mode 2, [2] mode 1.
SET_ORDER = ["city", "coast", "hills"]
GRAIN = {"Grass": 26, "Hillside": 30, "Dirt": 34, "Pavement": 12, "Rock": 40, "Foliage": 30, "Bark": 36,
         "Building": 8, "BuildingSand": 10}


def texture_name(mode, material):
    return f"mode{mode.capitalize()}{material}"


def noise(x, y, seed):
    v = math.sin(x * 12.9898 + y * 78.233 + seed * 37.719) * 43758.5453
    return v - math.floor(v)


def tile(mode, material):
    base = MODE_TILES[mode]
    grain = GRAIN[material]
    seed = MATERIALS.index(material) + 10 * SET_ORDER.index(mode)

    def pixel(x, y):
        # Wrapped coarse and fine grain, so the tile repeats without a seam.
        coarse = noise(x // 4 % (TILE // 4), y // 4 % (TILE // 4), seed)
        fine = noise(x, y, seed + 5)
        d = (coarse * 0.6 + fine * 0.4 - 0.5) * grain
        return tuple(max(0, min(255, int(c + d))) for c in base) + (255,)
    return pixel


def tiles():
    return {texture_name(mode, m): tile(mode, m) for mode in SET_ORDER for m in MATERIALS}


# ---------------------------------------------------------------- scene sets and effects


def around(start, dx, dz):
    return (start[0] + dx, 0, start[2] + dz)


def city_set(start):
    """Street lamps and planters along the first stretch of road."""
    parts = []
    for i, dz in enumerate((-30, -10, 10, 30)):
        for side, dx in (("L", -9.0), ("R", 9.0)):
            x, _, z = around(start, dx, dz)
            parts.append(shape(f"cityLamp{side}{i}", f"Lamp{side}{i}", "cylinder", "ModeLampPost", (x, 2.5, z),
                               (0.12, 2.5, 0.12)))
            parts.append(shape(f"cityLampHead{side}{i}", f"LampHead{side}{i}", "sphere", "ModeLampGlow",
                               (x, 5.1, z), (0.5, 0.5, 0.5)))
    return obj("modeCitySet", "CitySet", [], parts)


def country_set(start):
    """Hay bales and fence posts for the hills and the coast."""
    parts = []
    for i, (dx, dz) in enumerate(((-14, -24), (-16, -4), (15, 8), (17, 26), (-13, 30))):
        x, _, z = around(start, dx, dz)
        parts.append(shape(f"hayBale{i}", f"HayBale{i}", "cylinder", "ModeHay", (x, 0.7, z), (1.4, 0.7, 1.4),
                           rotation=(0, 0, 90)))
    for i in range(10):
        x, _, z = around(start, -10.5, -40 + 9 * i)
        parts.append(shape(f"fencePost{i}", f"FencePost{i}", "cube", "Bark", (x, 0.6, z), (0.15, 1.2, 0.15)))
    return obj("modeCountrySet", "CountrySet", [], parts, active=False)


def effects(start):
    x, _, z = around(start, 0, 0)
    sunset = shape("modeSunsetSun", "SunsetSun", "sphere", "ModeSunset", (x - 400, 60, z - 500), (60, 60, 60))
    mist = obj("modeCoastMist", "CoastMist", [], [
        shape(f"mistBank{i}", f"MistBank{i}", "cube", "ModeMist", (x + 300 - 150 * i, 8, z - 420 + 60 * i),
              (260, 16, 30)) for i in range(4)], active=False)
    gulls = obj("modeKites", "Kites", [], [
        shape(f"kite{i}", f"Kite{i}", "cube", "ModeKite", (x - 20 + 14 * i, 26 + 3 * (i % 2), z - 60 - 5 * i),
              (1.2, 1.2, 0.05), rotation=(0, 0, 45)) for i in range(3)])
    surf = obj("modeSurfSpray", "SurfSpray", [], [
        shape(f"spray{i}", f"Spray{i}", "sphere", "ModeMist", (x + 60 + 25 * i, 1.5, z - 200 + 40 * i), (8, 3, 8))
        for i in range(4)], active=False)
    heat = obj("modeHeatHaze", "HeatHaze", [], [
        shape(f"haze{i}", f"Haze{i}", "cube", "ModeHaze", (x - 80 + 80 * i, 0.4, z - 260), (60, 0.8, 60))
        for i in range(3)], active=False)
    return {"effect": [obj("modeSunset", "Sunset", [], [sunset], active=False), mist],
            "sceneEffect": [gulls, surf, heat]}


def objects(start):
    fx = effects(start)
    sets = [city_set(start), country_set(start)]
    controller = obj("modeScenes", "ModeScenes", [{
        "type": "ModeScenes",
        "Scene": [s["id"] for s in sets],
        "effect": [e["id"] for e in fx["effect"]],
        "SceneEffect": [e["id"] for e in fx["sceneEffect"]],
        "mat": MATERIALS,
        "SceneTex": [{"ModeTex": [texture_name(mode, m) for m in MATERIALS]} for mode in SET_ORDER],
    }])
    return sets + fx["effect"] + fx["sceneEffect"] + [controller]


def assets():
    return {
        "texture": {name: {"file": f"textures/{name}.png", "width": TILE, "height": TILE} for name in tiles()},
        "material": {
            "ModeLampPost": mat((60, 64, 70), _Metallic=0.6),
            "ModeLampGlow": mat((255, 240, 190)),
            "ModeHay": mat((214, 180, 90)),
            "ModeSunset": mat((255, 150, 60)),
            "ModeMist": mat((235, 240, 245), 110) | {"shader": "glass"},
            "ModeKite": mat((230, 60, 60)),
            "ModeHaze": mat((255, 200, 140), 40) | {"shader": "glass"},
        },
    }


def write(out):
    write_pngs(out / "textures", tiles(), TILE, TILE)
