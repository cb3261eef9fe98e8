"""Writing the game's sounds: levelling, 16-bit WAV, and Ogg Vorbis through oggenc.

Every clip goes through `level`, so voices, music and effects sit at one loudness. The Ogg
files carry a serial number made from their name, so two runs write the same bytes.
"""

import math
import shutil
import subprocess
import sys
import tempfile
import wave
import zlib
from array import array
from pathlib import Path

RATE = 22050

# Loudness targets in dBFS: the mean power of a clip, and the highest peak it may reach.
VOICE_RMS = -19.0
MUSIC_RMS = -20.0
EFFECT_RMS = -19.0
PEAK = -1.0


def db(x):
    return 10.0 ** (x / 20.0)


def level(samples, rms_db, peak_db=PEAK):
    """Scales float samples to the loudness target, never past the peak; returns floats in -1..1."""
    if not samples:
        return []
    power = math.fsum(s * s for s in samples) / len(samples)
    top = max(abs(s) for s in samples)
    if power <= 0.0 or top <= 0.0:
        return [0.0] * len(samples)
    gain = min(db(rms_db) / math.sqrt(power), db(peak_db) / top)
    return [s * gain for s in samples]


def pcm16(samples):
    """Floats in -1..1 to 16-bit integers, rounded the same way on every machine."""
    out = array("h")
    for s in samples:
        v = int(round(s * 32767.0))
        out.append(32767 if v > 32767 else -32767 if v < -32767 else v)
    return out


def write_wav(path, samples, rate=RATE):
    """Mono 16-bit WAV of float samples."""
    write_pcm16(path, pcm16(samples), rate)


def write_pcm16(path, data, rate=RATE):
    """Mono 16-bit WAV of 16-bit samples (an array of "h"); makes the folder."""
    path.parent.mkdir(parents=True, exist_ok=True)
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        if sys.byteorder == "big":
            data.byteswap()
        w.writeframes(data.tobytes())


def ogg_clips(sounds, rate=RATE):
    """The clip entries of {name: samples} written as sounds/name.ogg."""
    return {name: {"file": f"sounds/{name}.ogg", "length": round(len(s) / rate, 4)} for name, s in sounds.items()}


def write_effects(out, sounds):
    """Levels {name: 16-bit samples} with the game's other effects; each to sounds/name.ogg."""
    for name, samples in sounds.items():
        levelled = level([v / 32767.0 for v in samples], EFFECT_RMS)
        write_ogg(out / "sounds" / f"{name}.ogg", levelled, name, 0)


def read_wav(path):
    """Mono 16-bit WAV to (floats, rate)."""
    with wave.open(str(path), "rb") as w:
        if w.getnchannels() != 1 or w.getsampwidth() != 2:
            raise SystemExit(f"{path}: expected mono 16-bit sound")
        rate = w.getframerate()
        data = array("h")
        data.frombytes(w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        data.byteswap()
    return [v / 32767.0 for v in data], rate


def need(tool, package):
    if shutil.which(tool) is None:
        raise SystemExit(f"{tool} is missing: install the Debian package {package} (./setup.sh --no-build)")


def serial_of(name):
    """A fixed Ogg stream serial number per clip, so the files do not change run to run."""
    return zlib.crc32(name.encode("utf-8")) & 0x7FFFFFFF


def write_ogg(path, samples, name, quality, rate=RATE):
    """Mono Ogg Vorbis of float samples; `name` fixes the stream serial number."""
    need("oggenc", "vorbis-tools")
    path.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        wav = Path(tmp) / "clip.wav"
        write_wav(wav, samples, rate)
        subprocess.run(["oggenc", "--quiet", "--serial", str(serial_of(name)), "--quality", str(quality),
                        "--output", str(path), str(wav)], check=True)


def seconds(samples, rate=RATE):
    return round(len(samples) / rate, 4)
