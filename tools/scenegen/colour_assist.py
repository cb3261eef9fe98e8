"""The colour assist's looks ("ColourAssist"): what `ColourAssistLook` switches in the level.

- The dashboard's signal light: each lamp has a sprite of its own, a disc when plain, and with
  the assist a square (red), a diamond (amber) or the disc (green); `SignalIndicator` adds the
  word ("STOP 40 m").
- The traffic lights: the red and amber lamps and lenses are a round lens when plain and a square
  or a diamond one with the assist (`route_world.signal`); green stays round.
- The mini-map: its route, discs, badges and the bus's marker in a palette told apart with the
  common colour-vision deficiencies (blue, orange, yellow; the Okabe-Ito set) instead of green,
  orange and red.
- The fuel gauge: the low fifth of its bar striped (`roadstops.fuel_gauge`).
"""

import math

from .common import obj, write_pngs

SIZE = 64
WHITE = (255, 255, 255, 255)
RIM = (190, 190, 190, 255)
CLEAR = (0, 0, 0, 0)
RIM_WIDTH = 6

# The traffic-light lens each lamp shows with the assist; green keeps its round one.
SIGNAL_SHAPES = {"Red": "Square", "Amber": "Diamond"}
# (sprite of the dashboard lamp, its plain picture, its picture with the assist)
DASH_LAMPS = [("dashLampRed", "dashLamp", "dashLampSquare"), ("dashLampAmber", "dashLamp", "dashLampDiamond"),
              ("dashLampGreen", "dashLamp", "dashLamp")]

# (material, plain colour, assisted colour); level.py and route_map.py make the materials with the plain ones.
MAP_COLOURS = [
    ("RouteMark", (40, 170, 255), (86, 180, 233)),
    ("MapPickDisc", (40, 190, 80), (0, 114, 178)),
    ("MapDropDisc", (255, 140, 20), (230, 159, 0)),
    ("BusMarker", (230, 40, 40), (240, 228, 66)),
    ("BusMarkerRim", (255, 255, 255), (20, 20, 20)),
]
# (badge sprite, words, the assisted picture's fill): the same words on the safe palette.
SAFE_BADGES = [("pickBadge", "PICK-UP", (0, 114, 178, 255)), ("dropBadge", "DROP-OFF", (190, 110, 0, 255))]

STRIPES = "fuelStripes"
STRIPE_COLOUR = (20, 20, 20, 230)
LOW_FRACTION = 0.2  # the part of the fuel gauge the driving cue calls low


def plain(material):
    """The mini-map material's own colour, as the scene's assets give it."""
    return next(c for m, c, _ in MAP_COLOURS if m == material)


def _shape(inside):
    """A white picture of a shape with a grey rim: inside(x, y, inset) says whether a pixel lies in it."""
    def pixel(x, y):
        if not inside(x, y, 1):
            return CLEAR
        return WHITE if inside(x, y, RIM_WIDTH) else RIM
    return pixel


def _square(x, y, inset):
    return inset <= x <= SIZE - 1 - inset and inset <= y <= SIZE - 1 - inset


def _diamond(x, y, inset):
    c = (SIZE - 1) / 2
    return abs(x - c) + abs(y - c) <= c - inset * math.sqrt(2)


def _stripes(x, y):
    return STRIPE_COLOUR if (x + y) % 16 < 7 else CLEAR


PICTURES = {"dashLampSquare": _shape(_square), "dashLampDiamond": _shape(_diamond), STRIPES: _stripes}


def safe_badge(name):
    return f"{name}Safe"


def assets():
    from . import route_map  # it takes its plain colours from here
    textures = {name: {"file": f"textures/{name}.png", "width": SIZE, "height": SIZE} for name in PICTURES}
    textures.update({safe_badge(name): {"file": f"textures/{safe_badge(name)}.png", "width": route_map.WIDTH,
                                        "height": route_map.HEIGHT} for name, _, _ in SAFE_BADGES})
    sprites = {name: {"texture": plain} for name, plain, _ in DASH_LAMPS}
    sprites[STRIPES] = {"texture": STRIPES}
    return {"texture": textures, "sprite": sprites}


def write(out):
    from . import route_map
    write_pngs(out / "textures", PICTURES, SIZE, SIZE)
    for name, words, fill in SAFE_BADGES:
        (out / "textures" / f"{safe_badge(name)}.png").write_bytes(route_map.png(route_map.badge_pixels(words, fill)))


def signal_lenses(signal_keys):
    """The ids shown only with the assist and only without it, of every traffic light's lamps and lenses."""
    on, off = [], []
    for key in signal_keys:
        for part, shaped in SIGNAL_SHAPES.items():
            for holder in (f"{key}{part}", f"{key}{part}Lens"):
                on.append(f"{holder}{shaped}")
                off.append(f"{holder}Round")
    return on, off


def look(signal_keys, fuel_gauge_id="fuelGauge"):
    on, off = signal_lenses(signal_keys)
    badges = [(name, name, safe_badge(name)) for name, _, _ in SAFE_BADGES]
    pictures = DASH_LAMPS + badges
    return obj("colourAssist", "ColourAssist", [{
        "type": "ColourAssistLook",
        "onlyOn": on + [f"{fuel_gauge_id}LowStripes"], "onlyOff": off,
        "sprites": [s for s, _, _ in pictures], "offTextures": [p for _, p, _ in pictures],
        "onTextures": [a for _, _, a in pictures],
        "materials": [m for m, _, _ in MAP_COLOURS],
        "offColors": [list(c) + [255] for _, c, _ in MAP_COLOURS],
        "onColors": [list(c) + [255] for _, _, c in MAP_COLOURS],
    }])
