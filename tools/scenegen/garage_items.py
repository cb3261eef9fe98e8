"""The garage's catalogue and its pictures, drawn from nothing: body skins, seat covers,
tyres, rims, logos and the design packs' decals, plus the garage's two upgrade sounds.

Each picture is a PNG under textures/garage/; skins and seat covers are textures (the body and
seat materials show them), tyres, rims and logos are sprites (the wheels' and the logo's sprite
renderers show them). Skins and covers also get a sprite of the whole texture, for the
buttons' pictures.
"""

import math
from array import array

from .audio_file import write_pcm16
from .common import png

SKINS = ["Plain", "Sunset", "Ocean", "Forest", "Checker", "Racing", "Zebra", "Candy", "Desert", "Night",
         "Lava", "Arctic", "Camo", "Royal", "Neon"]
SEATS = ["Grey", "Red", "Blue", "Tartan", "Leather", "Green", "Gold"]
TYRES = ["Road", "Whitewall", "Red line", "Blue line", "Off-road", "Gold"]
RIMS = ["Steel", "Black", "Gold", "Chrome star", "Red", "Blue"]
LOGOS = ["Star", "Ring", "Arrow", "Shield", "Bolt"]
PACKS = ["Flames", "Stripes", "Stars", "Waves", "Roof check"]

# The paint colours' chosen look, as the garage code has them (for the colour buttons).
PAINT = [(140, 140, 140), (255, 0, 0), (183, 134, 0), (13, 183, 0), (0, 109, 83), (255, 65, 0), (255, 0, 143),
         (0, 12, 176), (0, 218, 255), (40, 0, 108), (131, 0, 204), (0, 37, 2), (94, 0, 1), (84, 122, 166),
         (180, 255, 0)]

SKIN_SIZE = (128, 64)
SEAT_SIZE = 32
WHEEL_SIZE = 128
LOGO_SIZE = 96
PACK_SIZE = (128, 32)
FOLDER = "textures/garage"

SOUND_RATE = 22050


def skin_name(i):
    return f"garageSkin{i}"


def seat_name(i):
    return f"garageSeat{i}"


def tyre_name(i):
    return f"garageTyre{i}"


def rim_name(i):
    return f"garageRim{i}"


def logo_name(i):
    return f"garageLogo{i}"


def pack_name(i):
    return f"garagePack{i}"


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(int(round(a[k] + (b[k] - a[k]) * t)) for k in range(3))


def opaque(rgb):
    return (rgb[0], rgb[1], rgb[2], 255)


# ---------------------------------------------------------------- body skins
# Bright enough that the neutral tint (140 of 255) every chosen skin gets still reads well.


def skin_pixel(i):
    w, h = SKIN_SIZE

    def band(y):
        # The window band of every skin stays light, so the windows always read as windows.
        return 0.28 * h <= y < 0.5 * h

    def px(x, y):
        u, v = x / w, y / h
        if i == 0:
            c = (245, 245, 240) if not (0.72 * h <= y < 0.78 * h) else (200, 200, 205)
        elif i == 1:
            c = mix((255, 200, 60), (235, 60, 80), v)
        elif i == 2:
            c = mix((120, 220, 255), (20, 80, 200), v + 0.1 * math.sin(u * 12))
        elif i == 3:
            c = (60, 170, 70) if int(u * 16 + math.sin(v * 9) * 2) % 2 else (30, 120, 50)
        elif i == 4:
            c = (250, 250, 250) if (x // 8 + y // 8) % 2 else (30, 30, 30)
        elif i == 5:
            c = (230, 30, 30) if abs(v - 0.65) > 0.08 else (255, 255, 255)
            if abs(v - 0.65) < 0.02:
                c = (20, 20, 20)
        elif i == 6:
            c = (245, 245, 245) if int(u * 20 + v * 6 + math.sin(v * 14) * 1.5) % 2 else (25, 25, 25)
        elif i == 7:
            c = (255, 170, 210) if int((u + v) * 18) % 2 else (255, 250, 250)
        elif i == 8:
            c = mix((240, 210, 140), (200, 140, 70), 0.5 + 0.5 * math.sin(u * 9 + v * 4))
        elif i == 9:
            c = (20, 24, 60) if (x * 7 + y * 13) % 37 else (255, 255, 220)
        elif i == 10:
            c = mix((40, 10, 10), (255, 120, 0), max(0.0, math.sin(u * 14 + math.sin(v * 10))))
        elif i == 11:
            c = mix((255, 255, 255), (160, 210, 240), v + 0.2 * math.sin(u * 20))
        elif i == 12:
            n = math.sin(u * 23) + math.sin(v * 17 + u * 5) + math.sin((u + v) * 11)
            c = (70, 90, 50) if n > 0.8 else ((120, 130, 80) if n > -0.5 else (50, 60, 40))
        elif i == 13:
            c = (70, 30, 130) if abs(v - 0.65) > 0.05 else (230, 190, 60)
        else:
            c = (20, 20, 25) if int(u * 10) % 2 else (20, 25, 20)
            if abs(v - 0.62) < 0.04 or abs(v - 0.85) < 0.03:
                c = (60, 255, 120) if v < 0.7 else (255, 60, 220)
        if band(y):
            c = mix(c, (250, 250, 250), 0.6)
        return opaque(c)

    return px


# ---------------------------------------------------------------- seat covers

SEAT_COLOURS = [(120, 120, 128), (190, 40, 40), (40, 70, 180), (40, 100, 60), (110, 70, 40), (60, 170, 90),
                (210, 170, 50)]


def seat_pixel(i):
    base = SEAT_COLOURS[i]

    def px(x, y):
        if i == 3:
            line = (x % 8 < 2) or (y % 8 < 2)
            return opaque(mix(base, (200, 30, 30), 0.7) if line else base)
        if i == 4:
            return opaque(mix(base, (60, 35, 20), 0.4 if (x // 4 + y // 4) % 2 else 0.0))
        weave = 0.12 if (x + y) % 4 < 2 else 0.0
        return opaque(mix(base, (255, 255, 255), weave))

    return px


# ---------------------------------------------------------------- wheels: tyres and rims
# A tyre is a ring, transparent inside; a rim fills the inside, transparent outside.

TYRE_OUTER, TYRE_INNER = 0.98, 0.62
RIM_OUTER = 0.64


def polar(x, y, size):
    c = (size - 1) / 2
    dx, dy = x - c, c - y
    return math.hypot(dx, dy) / c, math.degrees(math.atan2(dy, dx)) % 360


def tyre_pixel(i):
    stripe = {1: (245, 245, 245), 2: (220, 30, 30), 3: (40, 110, 230), 5: (230, 180, 40)}.get(i)

    def px(x, y):
        r, a = polar(x, y, WHEEL_SIZE)
        if r > TYRE_OUTER or r < TYRE_INNER:
            return (0, 0, 0, 0)
        c = (28, 28, 30)
        if i == 4 and r > 0.86 and int(a / 15) % 2:
            c = (60, 60, 62)
        elif r > 0.93 and int(a / 6) % 2:
            c = (40, 40, 42)
        if stripe and 0.70 < r < 0.80:
            c = stripe
        return opaque(c)

    return px


RIM_STYLE = [((185, 190, 195), 5), ((40, 40, 45), 6), ((225, 180, 60), 8), ((235, 240, 245), 5), ((200, 30, 30), 6),
             ((40, 90, 210), 10)]


def rim_pixel(i):
    colour, spokes = RIM_STYLE[i]

    def px(x, y):
        r, a = polar(x, y, WHEEL_SIZE)
        if r > RIM_OUTER:
            return (0, 0, 0, 0)
        dark = mix(colour, (0, 0, 0), 0.55)
        if r > 0.56 or r < 0.14:
            return opaque(colour)
        step = 360 / spokes
        off = abs((a % step) - step / 2)
        width = (step / 2) * (0.35 if i != 3 else 0.2 + 0.5 * (1 - r))
        return opaque(colour if off > step / 2 - width else dark)

    return px


# ---------------------------------------------------------------- logos


LOGO_COLOURS = [(255, 210, 40), (40, 160, 255), (60, 200, 90), (230, 60, 60), (250, 250, 250)]


def inside_logo(i, u, v):
    """u, v in -1..1, v up."""
    r, a = math.hypot(u, v), math.atan2(v, u)
    if i == 0:
        k = (math.cos(5 * (a - math.pi / 2)) + 1) / 2
        return r < 0.4 + 0.5 * k ** 3
    if i == 1:
        return 0.55 < r < 0.9 or (abs(u) < 0.15 and abs(v) < 0.55)
    if i == 2:
        return (abs(v) < 0.2 and -0.8 < u < 0.2) or (u >= 0.2 and abs(v) < 0.75 - (u - 0.2) * 1.1)
    if i == 3:
        return abs(u) < 0.75 * (1 - max(0.0, -v - 0.1) ** 1.5) and -0.95 < v < 0.8
    return abs(u - v * 0.3 - (0.25 if v > 0 else -0.25)) < 0.22 and abs(v) < 0.9


def logo_pixel(i):
    colour = LOGO_COLOURS[i]

    def px(x, y):
        c = (LOGO_SIZE - 1) / 2
        u, v = (x - c) / c, (c - y) / c
        if math.hypot(u, v) > 1.0:
            return (0, 0, 0, 0)
        if inside_logo(i, u, v):
            return opaque(colour)
        return (20, 30, 50, 235)

    return px


# ---------------------------------------------------------------- design packs' decals


def pack_pixel(i):
    w, h = PACK_SIZE

    def px(x, y):
        u, v = x / w, y / h
        if i == 0:
            edge = 0.5 + 0.35 * math.sin(u * 40) * (1 - u)
            if v > edge:
                return opaque(mix((255, 230, 60), (230, 40, 10), (v - edge) * 3))
            return opaque((30, 20, 20))
        if i == 1:
            return opaque((250, 250, 250) if int(v * 6) % 2 else (20, 60, 200))
        if i == 2:
            cx, cy = (x % 32) - 16, (y % 32) - 16
            r, a = math.hypot(cx, cy), math.atan2(cy, cx)
            k = (math.cos(5 * a) + 1) / 2
            return opaque((255, 220, 50) if r < 5 + 8 * k ** 3 else (30, 40, 110))
        if i == 3:
            return opaque((30, 190, 230) if v > 0.5 + 0.3 * math.sin(u * 25) else (250, 250, 255))
        return opaque((250, 250, 250) if (x // 8 + y // 8) % 2 else (20, 20, 20))

    return px


# ---------------------------------------------------------------- sounds


def tone(freqs, seconds, falling=False):
    count = int(SOUND_RATE * seconds)
    out = []
    for n in range(count):
        t = n / SOUND_RATE
        part = min(len(freqs) - 1, int(t / seconds * len(freqs)))
        f = freqs[part]
        env = min(1.0, n / 60.0) * math.exp(-t * (6.0 if falling else 4.0))
        out.append(int(round(32767 * 0.5 * env * math.sin(2 * math.pi * f * t))))
    return out


SOUNDS = {
    "garageUpgrade": ([660.0, 880.0, 1320.0], 0.45, False),
    "garageError": ([220.0, 180.0], 0.35, True),
}


# ---------------------------------------------------------------- assets and files

def pictures():
    """(name, width, height, pixel) of every picture."""
    out = []
    out += [(skin_name(i), SKIN_SIZE[0], SKIN_SIZE[1], skin_pixel(i)) for i in range(len(SKINS))]
    out += [(seat_name(i), SEAT_SIZE, SEAT_SIZE, seat_pixel(i)) for i in range(len(SEATS))]
    out += [(tyre_name(i), WHEEL_SIZE, WHEEL_SIZE, tyre_pixel(i)) for i in range(len(TYRES))]
    out += [(rim_name(i), WHEEL_SIZE, WHEEL_SIZE, rim_pixel(i)) for i in range(len(RIMS))]
    out += [(logo_name(i), LOGO_SIZE, LOGO_SIZE, logo_pixel(i)) for i in range(len(LOGOS))]
    out += [(pack_name(i), PACK_SIZE[0], PACK_SIZE[1], pack_pixel(i)) for i in range(len(PACKS))]
    return out


def assets():
    textures, sprites = {}, {}
    for name, w, h, _ in pictures():
        textures[name] = {"file": f"{FOLDER}/{name}.png", "width": w, "height": h}
        sprites[name] = {"texture": name}
    materials = {
        # The chosen look (the level's bus) and the showroom display; opaque whatever the paint's alpha.
        "SkinMat": {"color": [140, 140, 140, 255], "mainTexture": skin_name(0), "floats": {"_Mode": 0, "_Glossiness": 0.6}},
        "SkinLockMat": {"color": [140, 140, 140, 255], "mainTexture": skin_name(0),
                        "floats": {"_Mode": 0, "_Glossiness": 0.6}},
        "SeatMat": {"color": [255, 255, 255, 255], "mainTexture": seat_name(0), "floats": {"_Mode": 0}},
        "SeatLockMat": {"color": [255, 255, 255, 255], "mainTexture": seat_name(0), "floats": {"_Mode": 0}},
    }
    for i in range(len(PACKS)):
        materials[pack_name(i)] = {"color": [255, 255, 255, 255], "mainTexture": pack_name(i)}
    clips = {name: {"file": f"sounds/{name}.wav", "length": seconds} for name, (_, seconds, _) in SOUNDS.items()}
    return {"texture": textures, "sprite": sprites, "material": materials, "clip": clips}


def write(out):
    folder = out / FOLDER
    folder.mkdir(parents=True, exist_ok=True)
    for name, w, h, pixel in pictures():
        (folder / f"{name}.png").write_bytes(png(w, h, pixel))
    for name, (freqs, seconds, falling) in SOUNDS.items():
        write_pcm16(out / "sounds" / f"{name}.wav", array("h", tone(freqs, seconds, falling)), SOUND_RATE)
