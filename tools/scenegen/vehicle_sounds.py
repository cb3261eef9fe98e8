"""The bus's engine and horn, synthesised from nothing.

The two engine sounds are loops the vehicle kit cross-fades by the revs: every partial in
them makes a whole number of cycles in the loop's length, so the loop point cannot click.
They stay WAV, sample-exact, because the desktop replays them at the pitch of the revs;
the horn is Ogg Vorbis.
"""

import math

from . import audio_file

RATE = 22050
LOOP_SECONDS = 1.0
HORN_SECONDS = 0.7


def _normalised(samples):
    return audio_file.level(samples, audio_file.EFFECT_RMS)


def engine_loop(firing, partials, wobble, roughness):
    """A diesel's beat: the firing frequency and its harmonics, throbbing `wobble` times a second."""
    count = int(RATE * LOOP_SECONDS)
    out = []
    for n in range(count):
        t = n / RATE
        v = 0.0
        for k in range(1, partials + 1):
            # Odd harmonics carry the knock, even ones the body of the sound.
            weight = (1.0 if k % 2 else 0.55) / k ** roughness
            v += weight * math.sin(2 * math.pi * firing * k * t + 0.7 * k)
        throb = 0.75 + 0.25 * math.sin(2 * math.pi * wobble * t)
        out.append(v * throb)
    return _normalised(out)


def idle_samples():
    return engine_loop(firing=36, partials=9, wobble=4, roughness=1.1)


def rev_samples():
    return engine_loop(firing=92, partials=14, wobble=11, roughness=0.8)


def two_tone_horn(seconds, freqs, harmonics, falloff, attack, release):
    """Two tones sounded together with their harmonics (each weighed 1 / k**falloff), swelling
    over `attack` seconds and falling over the last `release`."""
    out = []
    for n in range(int(RATE * seconds)):
        t = n / RATE
        envelope = min(1.0, t / attack, (seconds - t) / release)
        v = 0.0
        for freq in freqs:
            for k in harmonics:
                v += math.sin(2 * math.pi * freq * k * t) / k**falloff
        out.append(envelope * v)
    return out


def horn_samples():
    """Two reed tones a fourth apart, with a quick swell and a short fall."""
    return _normalised(two_tone_horn(HORN_SECONDS, (311.0, 415.0), (1, 3, 5, 7), 1, 0.025, 0.09))


CLIPS = {
    "busEngineIdle": ("bus_engine_idle.wav", idle_samples),
    "busEngineRev": ("bus_engine_rev.wav", rev_samples),
    "busHorn": ("bus_horn.ogg", horn_samples),
}


def assets():
    lengths = {"busEngineIdle": LOOP_SECONDS, "busEngineRev": LOOP_SECONDS, "busHorn": HORN_SECONDS}
    return {"clip": {name: {"file": f"sounds/{file}", "length": round(lengths[name], 4)}
                     for name, (file, _) in CLIPS.items()}}


def write(out):
    for name, (file, make) in CLIPS.items():
        if file.endswith(".wav"):
            audio_file.write_wav(out / "sounds" / file, make())
        else:
            audio_file.write_ogg(out / "sounds" / file, make(), name, 0)
