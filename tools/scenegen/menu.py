"""The menu scene (scene 0)."""

from .common import *  # noqa: F401,F403


def menu_scene():
    title = label("title", "Title", "Coachline", rect((0.5, 1), pivot=(0.5, 1), position=(0, -80), size=(800, 120)),
                  size=72, bold=True)
    play = button("playButton", "PlayButton", "Play", rect(position=(0, -60), size=(320, 90)))
    return {"objects": [
        obj("admanager", "ADManager", [{"type": "ADManager"}]),
        obj("mainCamera", "Main Camera", [camera(fov=60.0, far=1000.0)], position=(0, 2, -10), tag="MainCamera"),
        obj("sun", "Directional Light", [{"type": "Light", "kind": "directional"}], rotation=(50, -30, 0)),
        canvas([title, play]),
    ]}


def assets():
    return {}
