"""Sounds synthesised from nothing, so no sound comes from elsewhere."""

import math
import struct
import wave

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
        samples.append(int(round(32767 * 0.8 * attack * decay * v)))
    return samples


def write_click(path):
    path.parent.mkdir(parents=True, exist_ok=True)
    samples = click_samples()
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(CLICK_RATE)
        w.writeframes(struct.pack("<%dh" % len(samples), *samples))


def assets():
    return {"clip": {"click": {"file": "sounds/click.wav", "length": round(CLICK_SECONDS, 4)}}}


def write(out):
    write_click(out / "sounds" / "click.wav")
