"""The dashboard's turn cue ("Turn right in 60 m"), under the speedometer and the signal light.

`TurnCue` reads the chosen level's `RoutePath` and speaks while that level's arrows to the
pick-up or to the drop-off (route_marks) are on the road.
"""

from .common import image, label, obj, rect, stretch

READOUT = (0, 0, 0, 150)
TEXT = (150, 215, 255, 255)


def turn_cue(levels, bus_id="bus", hint_id="engineHint"):
    keys = [f"l{i}" for i in range(levels)]
    words = label("turnCueText", "Words", "", stretch(), size=22, bold=True, color=TEXT)
    # Across the speedometer's and the signal light's width, just under them.
    display = obj("turnCueDisplay", "TurnCueDisplay", [
        rect((0.5, 1), pivot=(0.5, 1), position=(-52, -94), size=(266, 40)), image(READOUT)], [words], active=False)
    return obj("turnCue", "TurnCue", [stretch(), {
        "type": "TurnCue", "bus": bus_id, "routes": [f"{k}Route" for k in keys],
        "toPick": [f"{k}PickArrows" for k in keys], "toDrop": [f"{k}DropArrows" for k in keys],
        "display": "turnCueDisplay", "text": "turnCueText", "waitFor": hint_id,
    }], [display])
