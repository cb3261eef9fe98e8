"""Sounds synthesised from nothing, so no sound comes from elsewhere."""

import math

from . import audio_file

CLICK_RATE = 22050
CLICK_SECONDS = 0.06


def click_samples():
    """A short tick: two damped tones with a fast attack, no noise, so it is reproducible."""
    count = int(CLICK_RATE * CLICK_SECONDS)
    samples = []
    for n in range(count):
        t = n / CLICK_RATE
        attack = min(1.0, n / 40.0)
        decay = math.exp(-t * 90.0)
        v = 0.6 * math.sin(2 * math.pi * 1900.0 * t) + 0.3 * math.sin(2 * math.pi * 3100.0 * t)
        samples.append(attack * decay * v)
    return audio_file.level(samples, audio_file.EFFECT_RMS)


def assets():
    return {"clip": {"click": {"file": "sounds/click.ogg", "length": round(CLICK_SECONDS, 4)}}}


def write(out):
    audio_file.write_ogg(out / "sounds" / "click.ogg", click_samples(), "click", 2)
