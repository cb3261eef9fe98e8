"""A tall sign over each bay, seen from 100 m down the road and above the HUD's bottom controls
as the bus comes up to it: a post on the sidewalk at the bay's front end and a lit board with
the stop's badge (route_map's picture) facing the traffic.

The pick-up's stands under the parking marker, so it goes once the bus has stopped there; the
drop-off's under the drop point, which the drop-off hides on arrival.
"""

from .common import obj, shape
from .route_geometry import LANE_OFFSET
from .route_map import HEIGHT, WIDTH

# In the bay's frame: +x towards the kerb, +z the way the bus drives.
SIGN_X = LANE_OFFSET + 3.0
SIGN_Z = 10.0
BOARD_Y = 7.5
BOARD = (7.0, 1.95, 0.14)
# The badge's picture at 100 pixels a metre, grown 2.6 times.
BADGE_SCALE = 2.6
BADGE_SIZE = (WIDTH / 100 * BADGE_SCALE, HEIGHT / 100 * BADGE_SCALE, 1)
# The badge is painted as a lamp is, so it reads by night as by day, like the route arrows.
BADGE_MATERIALS = {"pickBadge": "StopSignPickBadge", "dropBadge": "StopSignDropBadge"}


def stop_sign(id_, badge, material):
    return obj(id_, "StopSign", [], [
        shape(f"{id_}Post", "Post", "cylinder", "Steel", (0, BOARD_Y / 2, 0.15), (0.16, BOARD_Y / 2, 0.16)),
        shape(f"{id_}Board", "Board", "cube", material, (0, BOARD_Y, 0.1), BOARD),
        # A quad faces -z, the traffic coming up to the bay.
        shape(f"{id_}Badge", "Badge", "quad", BADGE_MATERIALS[badge], (0, BOARD_Y, -0.02), BADGE_SIZE),
    ], position=(SIGN_X, 0, SIGN_Z))


def pick_sign(route):
    return stop_sign(f"{route.key}PickSign", "pickBadge", "StopSignBoard")


def drop_sign(route):
    return stop_sign(f"{route.key}DropSign", "dropBadge", "StopSignBoard")


def assets():
    materials = {"StopSignBoard": {"color": [245, 245, 245, 255], "floats": {"_Emission": 0.6}}}
    for texture, material in BADGE_MATERIALS.items():
        # A hair under opaque, so the picture's rounded corners let the board show through.
        materials[material] = {"color": [255, 255, 255, 254], "mainTexture": texture, "floats": {"_Emission": 1.0}}
    return {"material": materials}
