"""Our house ads: the games the local ad network offers, each with a picture drawn here.

content/ads/house_ads.json lists them; the desktop's banners, interstitial cards and rewarded
"videos" show a game's name, its line and its picture, in turn.
"""

import math

from .common import png as common_png, write_json

WIDTH, HEIGHT = 320, 180


def _mix(a, b, t):
    t = min(max(t, 0.0), 1.0)
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def _ferry(x, y):
    """A white ferry on a blue bay under a low sun."""
    u, v = x / WIDTH, y / HEIGHT
    if v < 0.55:
        sky = _mix((255, 196, 120), (120, 170, 230), 1.0 - v / 0.55)
        if (u - 0.78) ** 2 + ((v - 0.36) * 0.56) ** 2 < 0.004:
            return (255, 236, 170)
        if abs(v - 0.52 + 0.06 * math.sin(u * 9.0)) < 0.03 and u < 0.35:
            return (70, 110, 90)  # the far shore
        pixel = sky
    else:
        wave = 0.5 + 0.5 * math.sin(u * 40.0 + v * 90.0)
        pixel = _mix((40, 110, 170), (20, 60, 120), (v - 0.55) / 0.45 + wave * 0.08)
    hull_top, hull_bottom = 0.56, 0.7
    if 0.2 < u < 0.72 and hull_top < v < hull_bottom and u > 0.2 + (v - hull_top) * 0.6:
        return (240, 240, 236) if v < 0.64 else (200, 40, 40)
    if 0.3 < u < 0.62 and 0.44 < v <= hull_top:
        window = 0.47 < v < 0.52 and int((u - 0.3) * 60) % 3 != 2
        return (60, 90, 130) if window else (250, 250, 248)
    if 0.5 < u < 0.56 and 0.34 < v <= 0.44:
        return (220, 60, 50) if v < 0.38 else (245, 245, 245)
    return pixel


def _tram(x, y):
    """The last tram through the city at night, its windows lit."""
    u, v = x / WIDTH, y / HEIGHT
    pixel = _mix((8, 12, 40), (50, 40, 90), v)
    if v < 0.4 and ((x * 73856093) ^ (y * 19349663)) % 157 == 0:
        pixel = (250, 250, 220)  # a star
    towers = (0.08, 0.22, 0.31, 0.47, 0.6, 0.74, 0.88)
    for k, cx in enumerate(towers):
        top = 0.25 + 0.12 * ((k * 37) % 5) / 4
        if abs(u - cx) < 0.055 and v > top:
            lit = x % 6 < 3 and y % 8 < 4 and (x // 6 + y // 8) % 3 != 0 and v < 0.72
            pixel = (255, 210, 110) if lit else (22, 26, 48)
    if v > 0.8:
        pixel = (30, 30, 36) if abs(v - 0.9) > 0.01 else (150, 150, 160)
    if 0.16 < u < 0.84 and 0.6 < v < 0.82:
        if 0.64 < v < 0.72 and int((u - 0.16) * 50) % 4 != 3:
            return (255, 228, 140)
        return (210, 40, 50) if v < 0.76 else (240, 236, 226)
    if 0.48 < u < 0.5 and 0.45 < v <= 0.6:
        return (90, 90, 100)  # the pantograph
    return pixel


def _hills(x, y):
    """A coach on a pass between snowy peaks."""
    u, v = x / WIDTH, y / HEIGHT
    pixel = _mix((150, 200, 245), (220, 236, 250), v / 0.6)
    peak = 0.2 + 0.25 * abs(math.sin(u * 5.0 + 0.4))
    if v > peak:
        pixel = (245, 248, 252) if v < peak + 0.08 else (110, 120, 140)
    ridge = 0.6 + 0.08 * math.sin(u * 7.0)
    if v > ridge:
        pixel = _mix((90, 160, 70), (50, 110, 50), (v - ridge) * 3.0)
    road = 0.78 + 0.05 * math.sin(u * 3.0)
    if abs(v - road) < 0.045:
        pixel = (70, 70, 76) if abs(v - road) > 0.006 else (240, 220, 120)
    if 0.34 < u < 0.64 and road - 0.2 < v < road - 0.02:
        if road - 0.16 < v < road - 0.1 and int((u - 0.34) * 70) % 4 != 3:
            return (70, 110, 150)
        return (226, 176, 38)
    for cx in (0.4, 0.58):
        if (u - cx) ** 2 + ((v - road + 0.02) * 0.56) ** 2 < 0.0008:
            return (28, 28, 30)
    return pixel


# The game, the line that sells it, its picture.
ADS = [
    ("Harbour Ferries", "Dock, load and sail across the bay", "harbourFerries", _ferry),
    ("Night Tram", "Run the last tram through the city lights", "nightTram", _tram),
    ("Coachline Hills", "Mountain passes, hairpins and snow", "coachlineHills", _hills),
]


def _png(pixel):
    return common_png(WIDTH, HEIGHT, pixel, channels=3)


def write(out):
    folder = out / "textures" / "ads"
    folder.mkdir(parents=True, exist_ok=True)
    entries = []
    for game, headline, name, pixel in ADS:
        (folder / f"{name}.png").write_bytes(_png(pixel))
        entries.append({"game": game, "headline": headline, "picture": f"textures/ads/{name}.png"})
    write_json(out / "ads" / "house_ads.json", {"ads": entries})
