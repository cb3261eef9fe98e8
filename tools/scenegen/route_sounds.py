"""The bus's announcements, synthesised from nothing: a chime and a hummed phrase for each.

"Take your seats" falls, "safe journey" rises, so the two are told apart without words.
"""

import math

from . import audio_file

RATE = 22050


def tone(freq, t, length):
    """A soft voice-like tone: a fundamental with two weaker harmonics and a gentle vibrato."""
    vibrato = 1.0 + 0.006 * math.sin(2 * math.pi * 5.5 * t)
    phase = 2 * math.pi * freq * vibrato * t
    fade = min(1.0, t / 0.03, (length - t) / 0.06) if length > t else 0.0
    return fade * (0.6 * math.sin(phase) + 0.25 * math.sin(2 * phase) + 0.1 * math.sin(3 * phase))


def chime(freq, t):
    return math.exp(-t * 4.0) * (0.7 * math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(2 * math.pi * 2.01 * freq * t))


def announcement(chimes, phrase):
    """Chimes (start, frequency), then a phrase of (frequency, seconds) notes; samples as 16-bit ints."""
    chime_end = max(start for start, _ in chimes) + 0.5
    total = chime_end + sum(d for _, d in phrase) + 0.1
    samples = []
    for n in range(int(RATE * total)):
        t = n / RATE
        v = sum(chime(f, t - start) for start, f in chimes if t >= start)
        at = chime_end
        for freq, seconds in phrase:
            if at <= t < at + seconds:
                v += 0.5 * tone(freq, t - at, seconds)
            at += seconds
        samples.append(max(-1.0, min(1.0, v)))
    return audio_file.level(samples, audio_file.EFFECT_RMS)


SOUNDS = {
    "takeseats": announcement([(0.0, 784.0), (0.35, 659.3)], [(220.0, 0.22), (247.0, 0.2), (220.0, 0.22),
                                                              (196.0, 0.4)]),
    "safejourney": announcement([(0.0, 523.3), (0.3, 659.3), (0.6, 784.0)], [(196.0, 0.25), (220.0, 0.22),
                                                                           (262.0, 0.45)]),
}


def assets():
    return {"clip": audio_file.ogg_clips(SOUNDS, RATE)}


def write(out):
    for name, samples in SOUNDS.items():
        audio_file.write_ogg(out / "sounds" / f"{name}.ogg", samples, name, 0)
