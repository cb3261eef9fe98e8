"""What the mini-map shows of a level's stops: the way to the pick-up as a line, and a large disc
and a labelled badge over the pick-up and the drop-off, far larger than a fuel station seen from
above. Everything lies at the map's height, so only the map camera sees it.

The pick-up's hang under the parking marker (`Park`, hidden once the bus stops in the bay), the
drop-off's under `MapRoad` (shown once the passengers sit), like the arrows on the road. The
badges are sprites that `MapUpright` keeps turned as the map camera is, so they read upright
while the map turns with the bus. Their pictures are drawn here with a small pixel font and written as PNG files.
"""


from . import colour_assist
from .common import png as common_png, obj, shape
from .route_geometry import add, length, r, scale, sub, unit, yaw_of
from .route_marks import frame_local

# Under the bus's marker (3831.5 m), over the route's line (3825 m).
ICON_HEIGHT = 3827.0
LABEL_HEIGHT = 3828.0
LINE_HEIGHT = 3825.0
LINE_WIDTH = 7.0
DISC_RADIUS = 11.0
# The badge is a sprite of 100 pixels a metre, so this many metres a pixel of its picture.
LABEL_SCALE = 26.0

WIDTH, HEIGHT = 256, 64
PIXEL = 4  # picture pixels to a font pixel
GLYPHS = {
    "P": ["1110", "1001", "1001", "1110", "1000", "1000", "1000"],
    "I": ["111", "010", "010", "010", "010", "010", "111"],
    "C": ["0111", "1000", "1000", "1000", "1000", "1000", "0111"],
    "K": ["1001", "1010", "1100", "1100", "1010", "1001", "1001"],
    "U": ["1001", "1001", "1001", "1001", "1001", "1001", "0110"],
    "D": ["1110", "1001", "1001", "1001", "1001", "1001", "1110"],
    "R": ["1110", "1001", "1001", "1110", "1100", "1010", "1001"],
    "O": ["0110", "1001", "1001", "1001", "1001", "1001", "0110"],
    "F": ["1111", "1000", "1000", "1110", "1000", "1000", "1000"],
    "-": ["000", "000", "000", "111", "000", "000", "000"],
}
# (badge name, words, fill colour): the bay's colours, green for the pick-up, orange for the drop-off.
BADGES = [("pickBadge", "PICK-UP", (40, 150, 70, 255)), ("dropBadge", "DROP-OFF", (215, 110, 20, 255))]
WHITE = (255, 255, 255, 255)


def _text_mask(words):
    """The set of lit picture pixels of `words`, centred in the badge."""
    cols = sum(len(GLYPHS[c][0]) + 1 for c in words) - 1
    x0 = (WIDTH - cols * PIXEL) // 2
    y0 = (HEIGHT - 7 * PIXEL) // 2
    lit = set()
    for c in words:
        rows = GLYPHS[c]
        for gy, row in enumerate(rows):
            for gx, bit in enumerate(row):
                if bit == "1":
                    for dy in range(PIXEL):
                        for dx in range(PIXEL):
                            lit.add((x0 + gx * PIXEL + dx, y0 + gy * PIXEL + dy))
        x0 += (len(rows[0]) + 1) * PIXEL
    return lit


def badge_pixels(words, fill):
    lit = _text_mask(words)
    radius = 14

    def pixel(x, y):
        # A rounded rectangle: fill, a white rim, the words in white.
        cx = min(max(x, radius), WIDTH - 1 - radius)
        cy = min(max(y, radius), HEIGHT - 1 - radius)
        d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
        if d > radius:
            return (0, 0, 0, 0)
        if d > radius - 4 or (x, y) in lit:
            return WHITE
        return fill
    return pixel


def png(pixel):
    return common_png(WIDTH, HEIGHT, pixel, channels=4)


def _stop_icon(id_, badge, material, at, frame):
    """The disc over a stop and its badge across it, in the frame (origin, yaw) of their parent."""
    origin, yaw = frame
    disc = frame_local(origin, yaw, at)
    label = disc
    return obj(id_, "MapStop", [], [
        shape(f"{id_}Disc", "Disc", "cylinder", material, (r(disc[0]), ICON_HEIGHT, r(disc[1])),
              (2 * DISC_RADIUS, 0.05, 2 * DISC_RADIUS)),
        obj(f"{id_}Badge", "Badge", [{"type": "SpriteRenderer", "sprite": badge},
                                     {"type": "MapUpright", "map": "mapCamera"}],
            position=(r(label[0]), LABEL_HEIGHT, r(label[1])), rotation=(90, r(-yaw), 0),
            scale=(LABEL_SCALE, LABEL_SCALE, 1)),
    ])


def _line(id_, points, frame):
    """The map's line along lane points, in the frame (origin, yaw) of its parent."""
    origin, yaw = frame
    legs = []
    for k in range(len(points) - 1):
        a, b = points[k], points[k + 1]
        if length(sub(b, a)) < 1e-6:
            continue
        mid = frame_local(origin, yaw, scale(add(a, b), 0.5))
        legs.append(shape(f"{id_}{k}", "Mark", "cube", "RouteMark", (r(mid[0]), LINE_HEIGHT, r(mid[1])),
                          (LINE_WIDTH, 0.04, r(length(sub(b, a)) + LINE_WIDTH)),
                          rotation=(0, r(yaw_of(unit(sub(b, a))) - yaw), 0)))
    return obj(id_, "MapLine", [], legs)


def to_pick(route):
    """The way to the pick-up and its icon on the map, for the parking marker (in the bay's frame)."""
    frame = (route.pick, yaw_of(route.pick_heading))
    line = _line(f"{route.key}PickLine", route.points[:route.pick_index + 1], frame)
    icon = _stop_icon(f"{route.key}PickIcon", "pickBadge", "MapPickDisc", route.pick, frame)
    return obj(f"{route.key}PickMap", "MapWay", [], [line, icon])


def to_drop(route):
    """The drop-off's icon on the map, for MapRoad (in the world's frame)."""
    return _stop_icon(f"{route.key}DropIcon", "dropBadge", "MapDropDisc", route.drop, ((0.0, 0.0), 0.0))


def assets():
    return {
        "texture": {name: {"file": f"textures/{name}.png", "width": WIDTH, "height": HEIGHT} for name, _, _ in BADGES},
        "sprite": {name: {"texture": name} for name, _, _ in BADGES},
        "material": {"MapPickDisc": {"color": list(colour_assist.plain("MapPickDisc")) + [255], "floats": {"_Emission": 1.0}},
                     "MapDropDisc": {"color": list(colour_assist.plain("MapDropDisc")) + [255], "floats": {"_Emission": 1.0}}},
    }


def write(out):
    folder = out / "textures"
    folder.mkdir(parents=True, exist_ok=True)
    for name, words, fill in BADGES:
        (folder / f"{name}.png").write_bytes(png(badge_pixels(words, fill)))
