"""The road's sound effects, synthesised from nothing: door, indicator, coins, fine and the
toll barrier. (The railway and the sky make their own: tools/scenegen/railway.py, sky.py.)
"""

import math
import random

from . import audio_file

RATE = audio_file.RATE
QUALITY = 0
TWO_PI = 2.0 * math.pi


def fade(n, count, attack, release):
    if n < attack:
        return n / attack
    left = count - n
    return left / release if left < release else 1.0


def count_of(seconds):
    return int(round(seconds * RATE))


def door():
    """A pneumatic hiss, then the leaf's thud against its stop."""
    rng = random.Random(3)
    count, out, low = count_of(0.9), [], 0.0
    for n in range(count):
        t = n / RATE
        noise = rng.uniform(-1.0, 1.0)
        low = 0.8 * low + 0.2 * noise
        hiss = (noise - low) * 0.5 * math.exp(-((t - 0.25) / 0.18) ** 2)
        thud = math.sin(TWO_PI * 70.0 * t) * math.exp(-(t - 0.62) * 14.0) if t >= 0.62 else 0.0
        out.append((hiss + 0.8 * thud) * fade(n, count, 40, 400))
    return out


def indicator():
    """The relay's tick: a dry, short knock."""
    count, out = count_of(0.08), []
    for n in range(count):
        t = n / RATE
        out.append((math.sin(TWO_PI * 1250.0 * t) + 0.5 * math.sin(TWO_PI * 2300.0 * t)) * math.exp(-t * 110.0)
                   * fade(n, count, 6, 60))
    return out


def coin():
    """Two bright rising pings, a coin landing in the till."""
    count, out = count_of(0.55), []
    for n in range(count):
        t = n / RATE
        v = 0.0
        for start, freq in ((0.0, 1568.0), (0.09, 2093.0)):
            if t >= start:
                u = t - start
                v += math.exp(-u * 7.0) * (math.sin(TWO_PI * freq * u) + 0.3 * math.sin(TWO_PI * 2.76 * freq * u))
        out.append(v * fade(n, count, 10, 300))
    return out


def fine():
    """A falling two-note buzzer: money gone."""
    count, out = count_of(0.7), []
    for n in range(count):
        t = n / RATE
        freq = 330.0 if t < 0.3 else 262.0
        ph = TWO_PI * freq * t
        v = sum(math.sin(k * ph) / k for k in (1, 2, 3, 4, 5))
        gap = 0.0 if 0.28 < t < 0.32 else 1.0
        out.append(v * gap * fade(n, count, 80, 600))
    return out


def toll_barrier():
    """The barrier's motor: a hum that rises as the arm lifts, and a clunk at the top."""
    count, out, phase = count_of(1.6), [], 0.0
    for n in range(count):
        t = n / RATE
        freq = 95.0 + 40.0 * min(1.0, t / 1.3)
        phase += TWO_PI * freq / RATE
        hum = (math.sin(phase) + 0.4 * math.sin(2 * phase) + 0.2 * math.sin(3 * phase)) * (1.0 if t < 1.3 else 0.0)
        clunk = math.sin(TWO_PI * 180.0 * t) * math.exp(-(t - 1.3) * 25.0) if t >= 1.3 else 0.0
        out.append((0.6 * hum + clunk) * fade(n, count, 400, 400))
    return out










# clip name: (file, maker)
CLIPS = {
    "busDoor": ("bus_door", door),
    "indicatorTick": ("indicator_tick", indicator),
    "coin": ("coin", coin),
    "fine": ("fine", fine),
    "tollBarrier": ("toll_barrier", toll_barrier),
}

_rendered = {}


def rendered():
    if not _rendered:
        for name, (_, make) in CLIPS.items():
            _rendered[name] = audio_file.level(make(), audio_file.EFFECT_RMS)
    return _rendered


def assets():
    return {"clip": {name: {"file": f"sounds/{CLIPS[name][0]}.ogg", "length": audio_file.seconds(s)}
                     for name, s in rendered().items()}}


def write(out):
    for name, samples in rendered().items():
        audio_file.write_ogg(out / "sounds" / f"{CLIPS[name][0]}.ogg", samples, name, QUALITY)
