"""The conductor's spoken introduction in level 1: 27 lines, rendered by espeak-ng.

The first line is `Conversation.StartClip`; the other 26 are `otherClip[0]` to `[25]` in
playing order. A pause of 5.9 s follows lines 0, 4 and 24, so those ask the driver to try
something. espeak-ng gives the same samples for the same text and voice; sox trims the
silence around each line; `audio_file.level` evens out their loudness.
"""

import subprocess
import tempfile
from pathlib import Path

from . import audio_file

VOICE = "en-us"
WORDS_PER_MINUTE = 150
PITCH = 42
QUALITY = -1

START_LINE = ("Welcome aboard, driver! I am your conductor. First we pick up our passengers: "
              "follow the blue arrows on the road to the green bay.")

# The lessons a driver needs on the way to the pick-up come first, then the road's rules.
LINES = [
    "Press GO to drive and STOP to brake. With a mouse, hold GO and slide left or right to steer.",
    "At the pick-up, stop inside the green bay, then press the door button, and the passengers get on.",
    "Steer with the two buttons on the left, or press WHEEL at the top left for a steering wheel.",
    "On a keyboard, the arrow keys or W, A, S, D drive the bus, the space bar brakes, and C holds your speed.",
    "The buttons in the middle work the indicators and the headlights, and HORN sounds the horn.",
    "Once everyone is seated, the blue arrows lead on to the drop-off station.",
    "The map in the top right corner shows where the bus is.",
    "Watch the traffic lights at every junction.",
    "Stop when the light is red. Driving through a red light costs two hundred coins.",
    "Green means go, but keep your eyes on the road all the same.",
    "Mind the walls and the kerbs. Every knock shows on the screen.",
    "Some routes have a toll plaza across the road.",
    "Stop at the barrier and pay five hundred coins, and the barrier lifts.",
    "Short of coins? Watch a short video, and you pass for free.",
    "Keep an eye on the fuel gauge at the top left.",
    "When the tank runs low, the fuel panel opens and the bus waits.",
    "Buy fuel for one, three or five hundred coins, or watch a video for a full tank.",
    "There are fuel stations along the road, so you can fill up on the way.",
    "At a railway crossing, wait while the barriers are down, and let the train go by.",
    "Out on the country roads the view opens up, so take your time.",
    "The sky may darken and bring rain. Switch on your headlights when it does.",
    "At the drop-off station, stop inside the orange bay.",
    "Then press the door button, and the passengers get off.",
    "For every trip you complete, you earn nine thousand coins.",
    "Spend them in the garage on upgrades, new paint, seats, tyres and rims.",
    "That's all from me. Press the Radio button for some tunes, and have a safe journey!",
]

# The lines after which the introduction waits 5.9 s, as indices into LINES.
PAUSE_LINES = (0, 4, 24)


def clip_names():
    """StartClip's name, then the names of otherClip[0] to [25]."""
    return ["introStart"] + [f"intro{k:02d}" for k in range(len(LINES))]


def speak(text, tmp):
    """The text spoken, trimmed and levelled: samples at audio_file.RATE."""
    audio_file.need("espeak-ng", "espeak-ng")
    audio_file.need("sox", "sox")
    raw = tmp / "raw.wav"
    trimmed = tmp / "trimmed.wav"
    subprocess.run(["espeak-ng", "-v", VOICE, "-s", str(WORDS_PER_MINUTE), "-p", str(PITCH), "-w", str(raw), text],
                   check=True)
    # Cut the silence at both ends, keep a short breath of it, and take the rumble out;
    # no dither (-D) and a fixed seed (-R), so the samples are the same every run.
    subprocess.run(["sox", "-D", "-R", str(raw), "-r", str(audio_file.RATE), "-c", "1", "-b", "16", str(trimmed),
                    "silence", "1", "0.02", "0.5%", "reverse", "silence", "1", "0.02", "0.5%", "reverse",
                    "highpass", "90", "pad", "0.05", "0.25"], check=True)
    samples, rate = audio_file.read_wav(trimmed)
    if rate != audio_file.RATE:
        raise SystemExit(f"sox wrote {rate} Hz instead of {audio_file.RATE}")
    return audio_file.level(samples, audio_file.VOICE_RMS)


_rendered = {}


def rendered():
    """{clip name: samples}, spoken once per run."""
    if not _rendered:
        with tempfile.TemporaryDirectory() as tmp:
            for name, text in zip(clip_names(), [START_LINE] + LINES):
                _rendered[name] = speak(text, Path(tmp))
    return _rendered


def clip_assets(clips):
    """The asset entries of spoken clips {name: samples}, kept under sounds/voice/."""
    return {"clip": {name: {"file": f"sounds/voice/{name}.ogg", "length": audio_file.seconds(s)}
                     for name, s in clips.items()}}


def write_clips(out, clips):
    for name, samples in clips.items():
        audio_file.write_ogg(out / "sounds" / "voice" / f"{name}.ogg", samples, name, QUALITY)


def assets():
    return clip_assets(rendered())


def write(out):
    write_clips(out, rendered())
