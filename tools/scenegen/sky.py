"""The level's weather: the sky material and its controller, the rain and the storm with its
lightning and thunder.

The rain is drawn around whichever camera looks at it, so the rain objects' places do not
matter; they sit below the ground, where nothing else would show them. The first rain object
carries the four intensity stages and their `rainSpeed`; the second is the storm: the rain's
sound and the lightning, so the lightning only flashes while it rains.
"""

import math
import random

from . import audio_file
from .common import obj

RATE = 22050
# The ramps' time constant: the first darkening takes 7.55 times this many seconds.
SKY_SPEED = 6.0
# The sun's colour as the sky's starting light colour, so brightening restores it.
SUN = (255, 244, 214)
STAGES = 4
THUNDER = ["thunder0", "thunder1", "thunder2"]
BELOW = (0, -60, 0)


def controller():
    r, g, b = (round(c / 255, 4) for c in SUN)
    return obj("skyController", "SkyController", [{
        "type": "SkyController", "lt": "sun", "Rain": ["rain", "storm"], "skybox": "Sky", "speed": SKY_SPEED,
        "r": r, "g": g, "b": b,
    }])


def rain():
    stages = [obj(f"rainStage{k}", f"RainStage{k}", [{"type": "MeshRenderer", "mesh": "quad",
                                                      "material": f"Rain{k}"}], active=k == 0)
              for k in range(STAGES)]
    return obj("rain", "Rain", [{"type": "rainSpeed", "Rain": [f"rainStage{k}" for k in range(STAGES)]}], stages,
               position=BELOW, active=False)


def storm():
    # Shown for as long as the storm's timing says; lit full for a fifth of a second, then fading.
    flash = obj("lightningFlash", "Flash", [{"type": "Light", "kind": "directional", "color": [214, 224, 255, 255],
                                             "intensity": 2.2},
                                            {"type": "LightningFlash", "holdSeconds": 0.2, "fadeSeconds": 0.15}],
                rotation=(70, 20, 0), active=False)
    lightning = obj("lightning", "Lightning", [
        {"type": "AudioSource", "volume": 1.0, "world": True},
        {"type": "Lightning", "offMin": 4.0, "offMax": 16.0, "lightning": "lightningFlash", "Thunder": THUNDER},
    ], [flash])
    # The rain and the thunder are all around: the sound volume, but no distance.
    return obj("storm", "Storm", [{"type": "AudioSource", "clip": "rainLoop", "loop": True, "playOnAwake": True,
                                   "volume": 0.5, "world": True}], [lightning], position=BELOW, active=False)


def objects():
    return [controller(), rain(), storm()]


# ---------------------------------------------------------------- sounds


def _thunder(seed, seconds):
    """A crack and a long rumble: filtered noise under a falling envelope."""
    rnd = random.Random(seed)
    out, low, lower = [], 0.0, 0.0
    crack = 0.08 + 0.1 * rnd.random()
    for n in range(int(RATE * seconds)):
        t = n / RATE
        white = rnd.uniform(-1.0, 1.0)
        low += 0.06 * (white - low)
        lower += 0.015 * (low - lower)
        env = math.exp(-t / (seconds * 0.35)) * min(1.0, t / 0.02)
        roll = 0.75 + 0.25 * math.sin(2 * math.pi * (1.3 + seed) * t)
        v = env * (3.2 * lower * roll + (white * math.exp(-t / crack) * 0.5))
        out.append(int(round(32767 * 0.7 * max(-1.0, min(1.0, v)))))
    return out


def _rain_loop(seconds=2.0):
    rnd = random.Random(11)
    n_all = int(RATE * seconds)
    white = [rnd.uniform(-1.0, 1.0) for _ in range(n_all)]
    out, low = [0] * n_all, 0.0
    # Filtered twice round the loop, so its end runs on into its start with no click or dip.
    for _ in range(2):
        for n in range(n_all):
            low += 0.35 * (white[n] - low)
            out[n] = int(round(32767 * 0.18 * low))
    return out


SOUNDS = {THUNDER[0]: _thunder(1, 3.2), THUNDER[1]: _thunder(2, 4.0), THUNDER[2]: _thunder(3, 2.6),
          "rainLoop": _rain_loop()}




def assets():
    rain = {f"Rain{k}": {"color": [190, 200, 215, 150], "shader": "rain", "floats": {"_Intensity": (k + 1) / STAGES}}
            for k in range(STAGES)}
    return {
        "material": {"Sky": {"color": [120, 160, 210, 255], "shader": "skybox", "floats": {"_Exposure": 8.0}}, **rain},
        "clip": audio_file.ogg_clips(SOUNDS, RATE),
    }


def write(out):
    audio_file.write_effects(out, SOUNDS)
