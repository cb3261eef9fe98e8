"""The dashboard's button pictures, drawn here and written as small PNG files.

The headlight button shows a lamp, closed or glowing; each indicator an arrow, dark or lit.
The signal light on the dashboard is a white disc that its Image tints.
"""

import math

from .common import write_pngs

SIZE = 64
DARK = (40, 44, 52, 255)
RIM = (200, 204, 210, 255)
OFF = (120, 124, 130, 255)
GLOW = (255, 230, 120, 255)
AMBER = (255, 170, 20, 255)


def disc(x, y):
    c = (SIZE - 1) / 2
    return math.hypot(x - c, y - c)


def background(x, y):
    d = disc(x, y)
    if d > SIZE / 2 - 1:
        return (0, 0, 0, 0)
    return RIM if d > SIZE / 2 - 5 else DARK


def lamp(lit):
    def pixel(x, y):
        # A lamp bulb on the left with beams to the right; the beams only when lit.
        bulb = math.hypot(x - 24, y - 32) < 11
        beam = lit and 38 <= x <= 52 and any(abs(y - (20 + 12 * k) - (x - 38) * (k - 1) * 0.25) < 2 for k in range(3))
        if bulb:
            return GLOW if lit else OFF
        if beam:
            return GLOW
        return background(x, y)
    return pixel


def arrow(left, lit):
    colour = AMBER if lit else OFF

    def pixel(x, y):
        u = (SIZE - 1 - x) if left else x  # draw a right arrow, mirrored for the left one
        head = 34 <= u <= 50 and abs(y - 32) <= (50 - u)
        shaft = 14 <= u < 34 and abs(y - 32) <= 6
        return colour if head or shaft else background(x, y)
    return pixel


def white_disc(x, y):
    d = disc(x, y)
    if d > SIZE / 2 - 1:
        return (0, 0, 0, 0)
    # The rim a shade darker, so a lit lamp reads as round at any tint.
    return (255, 255, 255, 255) if d < SIZE / 2 - 6 else (190, 190, 190, 255)


ICONS = {
    "headlightClosed": lamp(False),
    "headlightOpen": lamp(True),
    "indicatorRightOff": arrow(False, False),
    "indicatorLeftOff": arrow(True, False),
    "indicatorRightOn": arrow(False, True),
    "indicatorLeftOn": arrow(True, True),
    "dashLamp": white_disc,
}


def assets():
    return {
        "texture": {name: {"file": f"textures/{name}.png", "width": SIZE, "height": SIZE} for name in ICONS},
        "sprite": {name: {"texture": name} for name in ICONS},
    }


def write(out):
    write_pngs(out / "textures", ICONS, SIZE, SIZE)
