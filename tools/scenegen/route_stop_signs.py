"""A tall sign over each bay, seen from 100 m down the road and above the HUD's bottom controls
as the bus comes up to it: a post on the sidewalk at the bay's front end and a lit board with
the stop's badge (route_map's picture) facing the traffic.

The pick-up's stands under the parking marker, so it goes once the bus has stopped there; the
drop-off's under the drop point, which the drop-off hides on arrival.
"""

from .common import obj, shape
from .route_geometry import LANE_OFFSET

# In the bay's frame: +x towards the kerb, +z the way the bus drives.
SIGN_X = LANE_OFFSET + 3.0
SIGN_Z = 10.0
BOARD_Y = 7.5
BOARD = (7.0, 1.95, 0.14)
# The badge is 256 x 64 pixels at 100 a metre.
BADGE_SCALE = 2.6


def stop_sign(id_, badge, material):
    return obj(id_, "StopSign", [], [
        shape(f"{id_}Post", "Post", "cylinder", "Steel", (0, BOARD_Y / 2, 0.15), (0.16, BOARD_Y / 2, 0.16)),
        shape(f"{id_}Board", "Board", "cube", material, (0, BOARD_Y, 0.1), BOARD),
        obj(f"{id_}Badge", "Badge", [{"type": "SpriteRenderer", "sprite": badge}], position=(0, BOARD_Y, -0.02),
            scale=(BADGE_SCALE, BADGE_SCALE, 1)),
    ], position=(SIGN_X, 0, SIGN_Z))


def pick_sign(route):
    return stop_sign(f"{route.key}PickSign", "pickBadge", "StopSignBoard")


def drop_sign(route):
    return stop_sign(f"{route.key}DropSign", "dropBadge", "StopSignBoard")


def assets():
    return {"material": {"StopSignBoard": {"color": [245, 245, 245, 255], "floats": {"_Emission": 0.6}}}}
