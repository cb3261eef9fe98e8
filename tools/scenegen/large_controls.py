"""Where the level's controls stand with Large controls on (`LargeControls`): the pedals, the
steering buttons and the wheel at 130 %, and the buttons beside them moved to make room.

Laid out for the narrowest screen, 4:3 (960 x 720 canvas pixels), around what stays put: the
passing captions across the middle (from 332 px up), the mini-map at the top right, the radio
and the layout buttons at the top left. From the bottom: the pedals and the steering (or the
wheel); above the pedals the dashboard's row and the engine; above the engine the horn's
neighbour column (door at stops, fuel at pumps); the horn, the R gear and the nitro fit beside
the steering in each layout; the light panel opens right above the light button, out of the
left corner, where the toll panel and the fuel button come up while it may be open.

    from . import large_controls
    canvas([..., large_controls.large_controls(), ...])
"""

from .common import obj, rect

SCALE = 1.3


def _grown(anchor, pivot, position, size):
    return rect(anchor, pivot=pivot, position=(position[0] * SCALE, position[1] * SCALE),
                size=(size[0] * SCALE, size[1] * SCALE))


BOTTOM_LEFT = (0, 0)
BOTTOM_RIGHT = (1, 0)

# Control id -> its rect with the assist on.
PLACES = {
    # The kit's controls, grown from the corner they hold (vehicle.driving_controls).
    "throttleButton": _grown(BOTTOM_RIGHT, BOTTOM_RIGHT, (-30, 30), (150, 150)),
    "brakeButton": _grown(BOTTOM_RIGHT, BOTTOM_RIGHT, (-200, 30), (150, 150)),
    "steerLeftButton": _grown(BOTTOM_LEFT, BOTTOM_LEFT, (30, 30), (140, 140)),
    "steerRightButton": _grown(BOTTOM_LEFT, BOTTOM_LEFT, (190, 30), (140, 140)),
    "steeringWheel": _grown(BOTTOM_LEFT, (0.5, 0.5), (150, 150), (240, 240)),
    "wheelThrottleButton": _grown(BOTTOM_RIGHT, BOTTOM_RIGHT, (-30, 30), (150, 150)),
    "wheelBrakeButton": _grown(BOTTOM_RIGHT, BOTTOM_RIGHT, (-200, 30), (150, 150)),
    # Above the steering buttons, or right of the wheel.
    "buttonHorn": rect(BOTTOM_LEFT, pivot=BOTTOM_LEFT, position=(39, 231), size=(150, 70)),
    "reverseButton": rect(BOTTOM_LEFT, pivot=BOTTOM_LEFT, position=(248, 231), size=(91, 91)),
    "steeringHorn": rect(BOTTOM_LEFT, pivot=BOTTOM_LEFT, position=(361, 39), size=(130, 70)),
    "wheelReverseButton": rect(BOTTOM_LEFT, pivot=BOTTOM_LEFT, position=(380, 119), size=(91, 91)),
    "nitroButton": rect(BOTTOM_LEFT, pivot=BOTTOM_LEFT, position=(363, 241), size=(130, 70)),
    # Above the pedals: the dashboard's row, then the engine; the door and the fuel above it.
    "leftIndicatorButton": rect(BOTTOM_RIGHT, pivot=BOTTOM_RIGHT, position=(-375, 244), size=(80, 80)),
    "lightButton": rect(BOTTOM_RIGHT, pivot=BOTTOM_RIGHT, position=(-289, 244), size=(80, 80)),
    "rightIndicatorButton": rect(BOTTOM_RIGHT, pivot=BOTTOM_RIGHT, position=(-203, 244), size=(80, 80)),
    "engineButton": rect(BOTTOM_RIGHT, pivot=BOTTOM_RIGHT, position=(-39, 244), size=(150, 70)),
    "cruiseButton": rect(BOTTOM_RIGHT, pivot=BOTTOM_RIGHT, position=(-39, 334), size=(150, 70)),
    # The door (at stops, with the driving controls away) and the fuel button (at pumps) on the
    # left, under the radio, where the toll panel stands.
    "doorButton": rect(BOTTOM_LEFT, pivot=BOTTOM_LEFT, position=(39, 366), size=(150, 70)),
    "fuelButton": rect(BOTTOM_LEFT, pivot=BOTTOM_LEFT, position=(39, 366), size=(150, 70)),
    # Over the light button, growing out of it; its beams stay where they are inside it. Clear
    # of the cruise button on its right and of the captions' band above.
    "lightPanel": rect(BOTTOM_RIGHT, pivot=(0.5, 0), position=(-329, 334), size=(210, 80)),
    # The toll panel, narrower, in the same corner: the horn and the R gear stand where it was.
    "tollPanel": rect(BOTTOM_LEFT, pivot=BOTTOM_LEFT, position=(24, 326), size=(222, 128)),
    "tollPanelTitle": rect((0.5, 1), pivot=(0.5, 1), position=(0, -6), size=(206, 40)),
    "tollPanelPay": rect(BOTTOM_LEFT, pivot=BOTTOM_LEFT, position=(8, 8), size=(100, 70)),
    "tollPanelVideo": rect(BOTTOM_RIGHT, pivot=BOTTOM_RIGHT, position=(-8, 8), size=(100, 70)),
}


def large_controls():
    twins = [obj(f"{id_}Large", f"{id_}Large", [place]) for id_, place in PLACES.items()]
    return obj("largeControls", "LargeControls", [rect((0, 0), (1, 1), size=(0, 0)), {
        "type": "LargeControls", "controls": list(PLACES), "large": [f"{id_}Large" for id_ in PLACES]}], twins)
