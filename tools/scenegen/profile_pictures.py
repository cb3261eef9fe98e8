"""The built-in company logos and owner avatars, drawn here and written as small PNG files."""

import math

from .common import write_pngs

SIZE = 128
CLEAR = (0, 0, 0, 0)

LOGO_COLOURS = [((30, 90, 200), (255, 255, 255)), ((210, 50, 40), (255, 220, 80)), ((30, 150, 80), (240, 240, 240)),
                ((240, 150, 20), (40, 40, 50)), ((110, 60, 170), (250, 230, 255)), ((20, 20, 30), (60, 200, 230))]

SKIN = [(245, 208, 170), (224, 172, 130), (190, 130, 90), (150, 100, 70), (110, 70, 50), (235, 190, 160)]
HAIR = [(60, 40, 30), (220, 180, 90), (30, 30, 30), (150, 70, 30), (200, 200, 200), (90, 50, 120)]
SHIRT = [(40, 100, 200), (200, 60, 60), (40, 150, 90), (240, 170, 40), (120, 80, 170), (60, 60, 70)]
BACKDROP = [(190, 220, 245), (250, 225, 200), (210, 240, 215), (245, 235, 190), (230, 215, 245), (215, 220, 230)]


def centred(x, y):
    c = (SIZE - 1) / 2
    return (x - c) / (SIZE / 2), (y - c) / (SIZE / 2)


# Each logo shape: (u, v) in -1..1, v down; true where the emblem's ink is.
def wheel(u, v):
    r = math.hypot(u, v)
    spoke = any(abs(u * math.sin(a) - v * math.cos(a)) < 0.06 for a in (0, math.pi / 3, 2 * math.pi / 3)) and r < 0.5
    return 0.42 < r < 0.58 or r < 0.14 or spoke


def star(u, v):
    a = math.atan2(v, u) + math.pi / 2
    r = math.hypot(u, v)
    edge = 0.3 + 0.28 * (0.5 + 0.5 * math.cos(5 * a))
    return r < edge


def arrow(u, v):
    return (-0.55 < u < 0.1 and abs(v) < 0.14) or (0.1 <= u < 0.6 and abs(v) < 0.6 - u)


def mountain(u, v):
    return (v > -0.5 + abs(u + 0.15) * 1.4 and v < 0.45) or (v > -0.2 + abs(u - 0.35) * 1.2 and v < 0.45)


def wave(u, v):
    return any(abs(v - k * 0.3 - 0.12 * math.sin(u * 6)) < 0.07 for k in (-1, 0, 1)) and abs(u) < 0.6


def bus(u, v):
    body = abs(u) < 0.45 and -0.5 < v < 0.45
    screen = abs(u) < 0.35 and -0.4 < v < 0.0
    lamps = 0.2 < v < 0.32 and 0.22 < abs(u) < 0.36
    wheels = 0.45 <= v < 0.6 and 0.2 < abs(u) < 0.38
    return (body and not screen and not lamps) or wheels


SHAPES = [wheel, star, arrow, mountain, wave, bus]


def logo(i):
    base, ink = LOGO_COLOURS[i]
    shape = SHAPES[i]

    def pixel(x, y):
        u, v = centred(x, y)
        r = math.hypot(u, v)
        if r > 0.98:
            return CLEAR
        if r > 0.88:
            return ink + (255,)
        return (ink if shape(u, v) else base) + (255,)
    return pixel


def avatar(i):
    skin, hair, shirt, back = SKIN[i], HAIR[i], SHIRT[i], BACKDROP[i]
    long_hair = i % 2 == 1

    def pixel(x, y):
        u, v = centred(x, y)
        if abs(u) > 0.97 or abs(v) > 0.97:
            return (255, 255, 255, 255)
        head = math.hypot(u / 0.36, (v + 0.18) / 0.42) < 1
        cap = math.hypot(u / 0.4, (v + 0.3) / 0.38) < 1 and v < -0.28
        sides = long_hair and math.hypot(u / 0.44, (v + 0.05) / 0.55) < 1 and abs(u) > 0.28 and v < 0.3
        eye = any(math.hypot(u - ex, v + 0.2) < 0.05 for ex in (-0.13, 0.13))
        smile = abs(math.hypot(u, v + 0.12) - 0.16) < 0.025 and v > -0.05
        body = v > 0.42 and math.hypot(u / 0.75, (v - 1.1) / 0.7) < 1
        neck = abs(u) < 0.12 and 0.2 < v <= 0.45
        if cap or sides:
            return hair + (255,)
        if head:
            return ((40, 40, 50) if eye or smile else skin) + (255,)
        if neck:
            return skin + (255,)
        if body:
            return shirt + (255,)
        return back + (255,)
    return pixel


def gallery_icon(x, y):
    """A small landscape photo: the gallery picture not yet picked."""
    u, v = centred(x, y)
    if abs(u) > 0.97 or abs(v) > 0.97:
        return (255, 255, 255, 255)
    if math.hypot(u - 0.4, v + 0.4) < 0.18:
        return (255, 210, 60, 255)
    if v > 0.5 - abs(u + 0.2) * 0.9 or v > 0.65 - abs(u - 0.5):
        return (60, 140, 80, 255)
    return (150, 200, 240, 255)


LOGOS = {f"companyLogo{i}": logo(i) for i in range(len(SHAPES))}
AVATARS = {f"avatar{i}": avatar(i) for i in range(len(SKIN))}
ICONS = {"galleryIcon": gallery_icon}


def assets():
    pictures = {**LOGOS, **AVATARS, **ICONS}
    return {
        "texture": {name: {"file": f"textures/{name}.png", "width": SIZE, "height": SIZE} for name in pictures},
        "sprite": {name: {"texture": name} for name in LOGOS},
    }


def write(out):
    write_pngs(out / "textures", {**LOGOS, **AVATARS, **ICONS}, SIZE, SIZE)
