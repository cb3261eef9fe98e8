"""People of the route: the seventeen passengers, the conductor, and their prefabs.

Every figure is a capsule body and legs under a sphere head, dressed by material overrides.
A walking figure is a kinematic body with a trigger box, so it passes through the bus and
the other figures while the physics still reports the seats and markers it walks into.
"""

from .common import mat, obj, shape

# The passengers' names; each one has its own seat in the bus ("<name> Tri").
GIRLS = ["Girl_11", "Girl_22", "Girl_33", "Girl_44", "Girl_55", "Girl_66", "Girl_77"]
MEN = ["Man_11", "Man_22", "Man_33", "Man_44", "Man_55", "Man_66", "Man_77", "Man_88", "Man_99", "Man_00"]
SEAT_ORDER = GIRLS + MEN
# Who boards first: women and men in turn, so every level has both.
BOARDING_ORDER = [n for pair in zip(GIRLS, MEN) for n in pair] + MEN[len(GIRLS):]

SHIRTS = ["ShirtRed", "ShirtBlue", "ShirtYellow", "ShirtGreen", "ShirtPurple", "ShirtOrange", "ShirtTeal",
          "ShirtPink", "ShirtWhite"]
TROUSERS = ["TrousersNavy", "TrousersGrey", "TrousersBrown"]
SKINS = ["SkinLight", "SkinMedium", "SkinDark"]
HAIR = ["HairBlack", "HairBrown", "HairBlond"]

WALK_SPEED = 1.6
BOX = (0.5, 1.75, 0.5)


def look(name):
    """The materials of one passenger: the same person looks the same waiting, seated and alighting."""
    k = SEAT_ORDER.index(name)
    return {
        "shirt": SHIRTS[(k * 4) % len(SHIRTS)],
        "legs": TROUSERS[k % len(TROUSERS)],
        "head": SKINS[(k * 2) % len(SKINS)],
        "hair": HAIR[(k + 1) % len(HAIR)],
    }


def dress(materials):
    return {f"{part}:MeshRenderer.material": m for part, m in materials.items()}


def model(seated=False):
    """The figure's visible parts, under one child the walk clip bobs."""
    if seated:
        legs = shape("legs", "Legs", "capsule", "TrousersNavy", (0, 0.3, 0.2), (0.3, 0.28, 0.26), rotation=(90, 0, 0))
        body = shape("shirt", "Body", "capsule", "ShirtBlue", (0, 0.72, -0.05), (0.42, 0.36, 0.3))
        head = shape("head", "Head", "sphere", "SkinLight", (0, 1.22, -0.05), (0.26, 0.28, 0.26))
        hair = shape("hair", "Hair", "sphere", "HairBrown", (0, 1.3, -0.09), (0.27, 0.18, 0.27))
    else:
        legs = shape("legs", "Legs", "capsule", "TrousersNavy", (0, 0.42, 0), (0.34, 0.42, 0.26))
        body = shape("shirt", "Body", "capsule", "ShirtBlue", (0, 1.08, 0), (0.44, 0.4, 0.3))
        head = shape("head", "Head", "sphere", "SkinLight", (0, 1.6, 0), (0.26, 0.28, 0.26))
        hair = shape("hair", "Hair", "sphere", "HairBrown", (0, 1.68, -0.04), (0.27, 0.18, 0.27))
    return obj("model", "Model", [], [legs, body, head, hair])


def animator():
    walk = {"name": "Walk", "loop": True, "tracks": [{
        "path": "Model",
        "position": [[0.0, 0, 0, 0], [0.2, 0, 0.05, 0], [0.4, 0, 0, 0], [0.6, 0, 0.05, 0], [0.8, 0, 0, 0]],
        "rotation": [[0.0, 0, 0, 3], [0.4, 0, 0, -3], [0.8, 0, 0, 3]],
    }]}
    idle = {"name": "Idle", "loop": False, "tracks": [{
        "path": "Model", "position": [[0.0, 0, 0, 0]], "rotation": [[0.0, 0, 0, 0]],
    }]}
    return {"type": "Animator", "defaultClip": "", "clips": [walk, idle], "states": [
        {"parameter": "walk", "clip": "Walk"},
        {"parameter": "idle", "clip": "Idle"},
    ]}


def walking_prefab(root_id, name, extra=()):
    """A figure of the character pack; its walker stays off until a script turns it on."""
    components = [
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
        {"type": "BoxCollider", "size": list(BOX), "center": [0, BOX[1] / 2, 0], "isTrigger": True},
        animator(),
        {"type": "WaypointWalker", "path": [], "speed": WALK_SPEED, "loop": False, "rotateTowards": True,
         "enabled": False},
    ] + list(extra)
    return {"root": obj(root_id, name, components, [model()])}


def prefabs():
    """Name -> prefab document of every figure kind."""
    move = {"type": "CharacterMove", "Character": "passenger"}
    return {
        "passenger": walking_prefab("passenger", "Passenger", [move]),
        "alighting": walking_prefab("passenger", "Passenger", [move, {"type": "dropstop"}]),
        "conductor": walking_prefab("conductor", "Conductor"),
        "seated": {"root": obj("seated", "Seated", [], [model(seated=True)])},
        "standing": {"root": obj("standing", "Standing", [], [model()])},
    }


def instance(prefab, id_, name, position, yaw=0.0, materials=None, path=None, active=True, tag=None,
             walker_on=False):
    inst = {"prefab": prefab, "id": id_, "name": name, "position": [round(v, 3) for v in position],
            "rotation": [0, round(yaw, 3), 0], "active": active}
    if tag:
        inst["tag"] = tag
    override = dress(materials or {})
    if path is not None:
        override[":WaypointWalker.path"] = path
    if walker_on:
        override[":WaypointWalker.enabled"] = True
    if override:
        inst["override"] = override
    return inst


CONDUCTOR_LOOK = {"shirt": "Uniform", "legs": "TrousersNavy", "head": "SkinMedium", "hair": "HairBlack"}


def assets():
    materials = {
        "ShirtRed": mat((200, 40, 40)), "ShirtBlue": mat((40, 80, 200)), "ShirtYellow": mat((230, 200, 40)),
        "ShirtGreen": mat((40, 160, 70)), "ShirtPurple": mat((130, 60, 170)), "ShirtOrange": mat((235, 120, 30)),
        "ShirtTeal": mat((30, 150, 150)), "ShirtPink": mat((230, 120, 170)), "ShirtWhite": mat((235, 235, 235)),
        "TrousersNavy": mat((30, 36, 70)), "TrousersGrey": mat((90, 92, 98)), "TrousersBrown": mat((100, 70, 45)),
        "SkinLight": mat((238, 200, 170)), "SkinMedium": mat((196, 146, 106)), "SkinDark": mat((120, 80, 55)),
        "HairBlack": mat((24, 20, 18)), "HairBrown": mat((92, 60, 34)), "HairBlond": mat((220, 190, 110)),
        "Uniform": mat((20, 60, 110)),
    }
    return {"material": materials}
