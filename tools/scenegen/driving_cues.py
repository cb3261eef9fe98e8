"""The spoken driving cues: `DrivingCues` says "Red light ahead", "Car close", ... while the
player has the assist on ("AudioCues"), and the voice's `ClipCaption` shows the words.

The lines are spoken by espeak-ng as the conductor's are (voice.speak), in the order of the
game's `Cue`.
"""

import tempfile
from pathlib import Path

from . import voice
from .common import image, obj, stretch, text

# (clip name, words), in the order of `Cue` (level/CueRules.hpp).
CUES = [
    ("cueRedAhead", "Red light ahead"),
    ("cueStopAhead", "Bus stop ahead"),
    ("cueBarrierClosing", "Barrier closing"),
    ("cueTollAhead", "Toll ahead"),
    ("cueFuelLow", "Fuel low"),
    ("cueCarClose", "Car close"),
]
VOLUME = 1.0
CAPTION_BACK = (10, 14, 30, 200)
CAPTION_TEXT = (255, 236, 150, 255)


def clip_names():
    return [name for name, _ in CUES]


_rendered = {}


def rendered():
    """{clip name: samples}, spoken once per run."""
    if not _rendered:
        with tempfile.TemporaryDirectory() as tmp:
            for name, words in CUES:
                _rendered[name] = voice.speak(words, Path(tmp))
    return _rendered


def assets():
    return voice.clip_assets(rendered())


def write(out):
    voice.write_clips(out, rendered())


def driving_cues(place, bus_id="bus"):
    """The cues' voice and caption; `place` is the caption's rect among the level's passing texts."""
    caption = obj("cueCaption", "CueCaption", [place, image(CAPTION_BACK), text("", 26, CAPTION_TEXT, bold=True)],
                  active=False)
    names = clip_names()
    return obj("drivingCues", "DrivingCues", [
        stretch(),
        {"type": "AudioSource", "clip": None, "volume": VOLUME, "loop": False, "playOnAwake": False},
        {"type": "DrivingCues", "bus": bus_id, "signalLight": "signalIndicator", "turnCue": "turnCue",
         "trains": "trainNose", "tank": "fuelGaugeFill", "voice": "drivingCues", "clips": names},
        {"type": "ClipCaption", "source": "drivingCues", "clips": names, "captions": [w for _, w in CUES],
         "label": "cueCaption"},
    ], [caption])

