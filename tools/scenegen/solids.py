"""What stops the bus: a box collider on every piece of scenery that stands up from the ground.

The generators that build the world draw it; this pass, run over the finished level scene and
the station prefab, makes the standing parts solid, so a bus driven off the road stops against
a building, a shelter, a post or a signal instead of passing through it. Pieces are found by
the subtree they belong to and their name, so a part added to one of those subtrees under a
listed name is solid too. Static boxes cost the physics step almost nothing: they only pair
with what moves.
"""

from fnmatch import fnmatch

from .common import box_collider

# The collider that fills each built-in mesh, in the mesh's own (scaled) frame.
BOX = (1, 1, 1)
CYLINDER = (1, 2, 1)  # radius 0.5, height 2
# A hill is a half-sunk ellipsoid whose middle is a fifth of its height above the ground:
# this box stays inside it at the ground and stops the bus a little way into its slope.
HILL = (0.6, 0.6, 0.6)

# (id of the subtree, name patterns of its solid pieces, collider size).
LEVEL_SOLIDS = [
    ("buildings", ("Building",), BOX),
    ("signals", ("Head", "Backplate"), BOX),
    ("signals", ("Pole",), CYLINDER),
    ("trees", ("Trunk",), CYLINDER),
    ("mountain", ("Trunk",), CYLINDER),
    ("mountain", ("Hill",), HILL),
    ("levels", ("Shop", "Post0", "Post1", "Nose"), BOX),
    ("track", ("Platform", "Shelter", "Sign", "TunnelEast", "TunnelWest"), BOX),
    ("track", ("ExitSignal",), CYLINDER),
    ("railway", ("Pillar", "LampBoard", "Crossbuck"), BOX),
    ("railway", ("Pole",), CYLINDER),
    ("modeCitySet", ("Lamp[LR]*",), CYLINDER),
    ("modeCountrySet", ("HayBale*",), CYLINDER),
    ("modeCountrySet", ("FencePost*",), BOX),
]

STATION_SOLIDS = [
    ("shelter", ("Roof", "BackWall", "Bench"), BOX),
    ("shelter", ("PostFront", "PostRear"), CYLINDER),
    ("sign", ("Board",), BOX),
    ("sign", ("Post",), CYLINDER),
]


def _has_mesh(o):
    return any(c["type"] == "MeshRenderer" for c in o["components"])


def _has_solid(o):
    return any(c["type"] == "BoxCollider" and not c["isTrigger"] for c in o["components"])


def _below(o):
    yield o
    for child in o.get("children", ()):
        yield from _below(child)


def _subtrees(roots, id_):
    for root in roots:
        for o in _below(root):
            if o.get("id") == id_:
                yield o


def make_solid(roots, table):
    """Adds the table's colliders to the drawn pieces under `roots` that have none yet."""
    for id_, patterns, size in table:
        for tree in _subtrees(roots, id_):
            for o in _below(tree):
                if "prefab" in o or not _has_mesh(o) or _has_solid(o):
                    continue
                if any(fnmatch(o["name"], p) for p in patterns):
                    o["components"].append(box_collider(size))
    return roots
