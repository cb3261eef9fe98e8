"""The traffic's sounds, synthesised from nothing: a car's and a lorry's engine loop, and a car's horn.

The loops follow the bus's (`vehicle_sounds`): every partial makes a whole number of cycles in
the loop's second, so the loop point cannot click, and they stay WAV. A car's engine is a
lighter, quicker beat than the coach's diesel; the lorry's a rougher, slower one. The horn is a
car's two-tone beep, higher and shorter than the coach's.
"""


from . import audio_file
from .vehicle_sounds import LOOP_SECONDS, engine_loop, two_tone_horn

HORN_SECONDS = 0.45
CAR_ENGINE, LORRY_ENGINE, HORN = "carEngine", "lorryEngine", "carHorn"


def horn_samples():
    """Two tones a major third apart, a quick swell and a short fall."""
    out = two_tone_horn(HORN_SECONDS, (420.0, 530.0), (1, 2, 3, 5), 2, 0.015, 0.06)
    return audio_file.level(out, audio_file.EFFECT_RMS)


CLIPS = {
    CAR_ENGINE: ("car_engine.wav", lambda: engine_loop(firing=48, partials=8, wobble=6, roughness=1.4), LOOP_SECONDS),
    LORRY_ENGINE: ("lorry_engine.wav", lambda: engine_loop(firing=31, partials=11, wobble=3, roughness=0.9),
                   LOOP_SECONDS),
    HORN: ("car_horn.ogg", horn_samples, HORN_SECONDS),
}


def assets():
    return {"clip": {name: {"file": f"sounds/{file}", "length": round(seconds, 4)}
                     for name, (file, _, seconds) in CLIPS.items()}}


def write(out):
    for name, (file, make, _) in CLIPS.items():
        if file.endswith(".wav"):
            audio_file.write_wav(out / "sounds" / file, make())
        else:
            audio_file.write_ogg(out / "sounds" / file, make(), name, 0)
