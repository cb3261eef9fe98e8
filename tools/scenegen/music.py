"""The bus radio's five tracks, composed and played here: melody, chords, bass and drums.

Each track has its own key, tempo, groove and instruments, and a seeded composer writes its
melody over a four-chord progression, so the tracks differ and stay the same run to run.
A track is rendered as a ring: a note that rings past the end wraps round to the start, so
the loop point joins without a click. Plain Python, no numpy: notes are rendered once and
reused, and mixed in by slices.
"""

import math
import operator
import random

from . import audio_file

RATE = audio_file.RATE
QUALITY = 0
MIN_SECONDS = 62.0
STEPS_PER_BAR = 16

MAJOR = (0, 2, 4, 5, 7, 9, 11)
MINOR = (0, 2, 3, 5, 7, 8, 10)
DORIAN = (0, 2, 3, 5, 7, 9, 10)

# name, tempo, tonic (MIDI), scale, chords (scale degrees, one a bar), lead, chord style,
# bass line, drums (kick, snare, hat on 16 steps), swing, melody rhythms, seed.
TRACKS = [
    dict(name="trackMorningRoute", bpm=112, tonic=60, scale=MAJOR, chords=(0, 4, 5, 3), lead="pluck",
         comp="pad", bass="r...r...r.r.f...",
         drums=("x.......x.x.....", "....x.......x...", "x.x.x.x.x.x.x.x."), swing=0.0, rhythms=(0, 2, 1),
         seed=11),
    dict(name="trackCityLights", bpm=94, tonic=57, scale=MINOR, chords=(0, 5, 2, 6), lead="square",
         comp="stabs", bass="r......r..r...o.",
         drums=("x......x..x.....", "....x.......x...", "x.xxx.x.x.xxx.x."), swing=0.16, rhythms=(1, 3, 0),
         seed=23),
    dict(name="trackOpenRoad", bpm=128, tonic=55, scale=MAJOR, chords=(0, 3, 5, 4), lead="saw",
         comp="pad", bass="r.r.r.r.r.r.o.r.",
         drums=("x...x...x...x...", "....x.......x...", "xxxxxxxxxxxxxxxx"), swing=0.0, rhythms=(3, 0, 2),
         seed=37),
    dict(name="trackRainOnTheGlass", bpm=82, tonic=62, scale=DORIAN, chords=(0, 3, 0, 6), lead="bell",
         comp="pad", bass="r.......f.....r.",
         drums=("x.........x.....", "....x.......x..x", "..x...x...x...x."), swing=0.1, rhythms=(4, 2, 4),
         seed=41),
    dict(name="trackCountryMile", bpm=104, tonic=53, scale=MAJOR, chords=(0, 3, 0, 4), lead="flute",
         comp="strum", bass="r...f...r...f...",
         drums=("x.......x.......", "....x.......x...", "x..x..x.x..x..x."), swing=0.2, rhythms=(2, 1, 0),
         seed=53),
]

# Two-bar melody rhythms: (start, length) in sixteenths.
RHYTHMS = [
    [(0, 4), (4, 2), (6, 2), (8, 4), (12, 4), (16, 2), (18, 2), (20, 4), (24, 8)],
    [(0, 2), (2, 2), (4, 4), (10, 2), (12, 4), (16, 6), (22, 2), (24, 4), (28, 4)],
    [(0, 6), (6, 2), (8, 4), (12, 2), (14, 2), (16, 4), (20, 4), (24, 8)],
    [(0, 2), (2, 2), (4, 2), (6, 2), (8, 4), (12, 4), (16, 2), (18, 2), (20, 2), (22, 2), (24, 8)],
    [(0, 8), (8, 4), (12, 4), (16, 8), (24, 8)],
]

TWO_PI = 2.0 * math.pi


def hz(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def envelope(n, count, attack, release):
    """Linear attack and release, in samples, so every note starts and ends at zero."""
    if n < attack:
        return n / attack
    left = count - n
    return left / release if left < release else 1.0


# ---------------------------------------------------------------- instruments


def pluck(freq, count, seed, damping=0.996, bright=0.5):
    """Karplus-Strong string: a burst of noise round a delay line, softened each pass."""
    rng = random.Random(seed)
    period = max(2, int(round(RATE / freq)))
    line = [rng.uniform(-1.0, 1.0) for _ in range(period)]
    prev = 0.0
    for k in range(period):  # a first smoothing pass makes it less harsh
        prev = line[k] = bright * line[k] + (1.0 - bright) * prev
    out = [0.0] * count
    idx = 0
    for n in range(count):
        a = line[idx]
        nxt = idx + 1 if idx + 1 < period else 0
        line[idx] = damping * 0.5 * (a + line[nxt])
        out[n] = a
        idx = nxt
    tail = min(count, int(0.02 * RATE))
    for n in range(tail):
        out[count - 1 - n] *= n / tail
    return out


def additive(freq, count, partials, attack, release, vibrato=0.0, decay=0.0):
    out = [0.0] * count
    w = TWO_PI * freq / RATE
    vib = TWO_PI * 5.2 / RATE
    for n in range(count):
        ph = w * n + (vibrato * math.sin(vib * n) if vibrato else 0.0)
        v = 0.0
        for k, amp in partials:
            v += amp * math.sin(k * ph)
        e = envelope(n, count, attack, release)
        if decay:
            e *= math.exp(-decay * n / RATE)
        out[n] = v * e
    return out


def fm_bell(freq, count, index=2.5, ratio=3.5, decay=2.2):
    out = [0.0] * count
    w = TWO_PI * freq / RATE
    release = min(count, int(0.03 * RATE))
    for n in range(count):
        t = n / RATE
        d = math.exp(-decay * t)
        out[n] = d * math.sin(w * n + index * d * math.sin(ratio * w * n)) * envelope(n, count, 20, release)
    return out


def flute(freq, count, seed):
    rng = random.Random(seed)
    tone = additive(freq, count, [(1, 1.0), (2, 0.25), (3, 0.08)], int(0.05 * RATE), int(0.08 * RATE),
                    vibrato=0.012)
    breath = 0.0
    for n in range(count):
        breath = 0.9 * breath + 0.1 * rng.uniform(-1.0, 1.0)
        tone[n] += 0.25 * breath * envelope(n, count, int(0.05 * RATE), int(0.08 * RATE))
    return tone


def lead_note(kind, freq, count, seed):
    if kind == "pluck":
        return [1.4 * v for v in pluck(freq, count, seed, damping=0.998, bright=0.7)]
    if kind == "square":
        return additive(freq, count, [(1, 1.0), (3, 0.3), (5, 0.12), (7, 0.05)], 60, int(0.05 * RATE),
                        vibrato=0.01, decay=1.2)
    if kind == "saw":
        return additive(freq, count, [(k, 0.9 / k) for k in range(1, 7)], 80, int(0.04 * RATE), vibrato=0.008)
    if kind == "bell":
        return fm_bell(freq, count)
    return flute(freq, count, seed)


def pad_note(freq, count):
    return additive(freq, count, [(1, 1.0), (2, 0.35), (3, 0.12)], int(0.12 * RATE), int(0.2 * RATE),
                    vibrato=0.004)


def stab_note(freq, count):
    return fm_bell(freq, count, index=1.2, ratio=1.0, decay=7.0)


def bass_note(freq, count):
    return additive(freq, count, [(1, 1.0), (2, 0.45), (3, 0.15)], 60, int(0.03 * RATE), decay=2.5)


def kick():
    count = int(0.35 * RATE)
    out, phase = [0.0] * count, 0.0
    for n in range(count):
        t = n / RATE
        phase += TWO_PI * (45.0 + 90.0 * math.exp(-t * 30.0)) / RATE
        out[n] = math.sin(phase) * math.exp(-t * 9.0) * envelope(n, count, 10, 200)
    return out


def snare(seed):
    rng = random.Random(seed)
    count = int(0.22 * RATE)
    out, prev = [0.0] * count, 0.0
    for n in range(count):
        t = n / RATE
        noise = rng.uniform(-1.0, 1.0)
        bright, prev = noise - prev, noise
        out[n] = (0.7 * bright * math.exp(-t * 18.0) + 0.5 * math.sin(TWO_PI * 185.0 * t) * math.exp(-t * 30.0)) \
            * envelope(n, count, 8, 200)
    return out


def hat(seed):
    rng = random.Random(seed)
    count = int(0.05 * RATE)
    out, prev = [0.0] * count, 0.0
    for n in range(count):
        noise = rng.uniform(-1.0, 1.0)
        out[n] = (noise - prev) * math.exp(-n / RATE * 70.0) * envelope(n, count, 4, 60)
        prev = noise
    return out


# ---------------------------------------------------------------- composing


def degree_midi(track, degree, octave):
    scale = track["scale"]
    return track["tonic"] + 12 * (octave + degree // 7) + scale[degree % 7]


def chord_tones(chord):
    return (chord, chord + 2, chord + 4)


def nearest_chord_tone(position, chord, rng):
    options = []
    for base in chord_tones(chord):
        for shift in (-7, 0, 7, 14):
            options.append(base + shift)
    options.sort(key=lambda d: (abs(d - position), rng.random()))
    return options[0] if rng.random() < 0.7 else options[1]


def compose_phrase(track, rng, bars, rhythm, start_pos, cadence):
    """Notes (step, length, degree) of a two-bar phrase over the chords of `bars`."""
    notes, pos = [], start_pos
    for k, (step, length) in enumerate(rhythm):
        chord = track["chords"][bars[step // STEPS_PER_BAR] % len(track["chords"])]
        last = k == len(rhythm) - 1
        if last and cadence:
            pos = min((chord + s for s in (0, 7)), key=lambda d: abs(d - pos))
        elif step % 4 == 0:
            pos = nearest_chord_tone(pos, chord, rng)
        else:
            pos += rng.choice((-1, 1, 1, -2, 2)) if rng.random() < 0.85 else 0
        pos = max(2, min(12, pos))
        notes.append((step, length, pos))
    return notes


def vary(phrase, rng, track, bars):
    """The same rhythm with the last two notes moved, as a melody answers itself."""
    out = list(phrase)
    for k in (len(out) - 2, len(out) - 1):
        step, length, pos = out[k]
        chord = track["chords"][bars[step // STEPS_PER_BAR] % len(track["chords"])]
        out[k] = (step, length, nearest_chord_tone(pos + rng.choice((-2, 2)), chord, rng))
    return out


def arrangement(track):
    """Bars in the loop and, per bar, whether the melody plays: a four-bar lead-in, then 8-bar sections."""
    bar_seconds = STEPS_PER_BAR / 4 * 60.0 / track["bpm"]
    sections = 1
    while (4 + 8 * sections) * bar_seconds < MIN_SECONDS:
        sections += 1
    bars = 4 + 8 * sections
    return bars, [b >= 4 for b in range(bars)]


def melody(track, rng, bars):
    """(step, length, degree) of the whole loop's melody: sections alternate an A and a B tune."""
    tunes = {}
    for letter, rhythm_index in zip("AB", track["rhythms"][:2]):
        first = compose_phrase(track, rng, (0, 1), RHYTHMS[rhythm_index], 7, False)
        second = compose_phrase(track, rng, (2, 3), RHYTHMS[track["rhythms"][2]], first[-1][2], True)
        shifted = [(s + 2 * STEPS_PER_BAR, ln, d) for s, ln, d in second]
        tunes[letter] = first + shifted
        tunes[letter + "'"] = vary(first, rng, track, (0, 1)) + shifted
    notes = []
    for section in range((bars - 4) // 8):
        order = ("A", "A'") if section % 2 == 0 else ("B", "B'")
        for half, letter in enumerate(order):
            offset = (4 + 8 * section + 4 * half) * STEPS_PER_BAR
            notes += [(offset + s, ln, d) for s, ln, d in tunes[letter]]
    return notes


# ---------------------------------------------------------------- rendering


class Ring:
    """A loop's sample buffer; whatever is added past the end continues at the start."""

    def __init__(self, count):
        self.data = [0.0] * count

    def add(self, at, samples, gain):
        count = len(self.data)
        at %= count
        pos = 0
        while pos < len(samples):
            take = min(len(samples) - pos, count - at)
            piece = samples[pos:pos + take]
            self.data[at:at + take] = map(operator.add, self.data[at:at + take], [gain * s for s in piece])
            pos += take
            at = 0

    def echo(self, delay, feedback):
        """A feedback echo that has already rung round once, so the loop's start hears the end."""
        count, d = len(self.data), self.data
        wet = [0.0] * count
        for _ in range(2):
            for n in range(count):
                wet[n] = d[n] + feedback * wet[n - delay]
        self.data = wet


def render(track):
    rng = random.Random(track["seed"])
    bars, lead_on = arrangement(track)
    step_samples = RATE * 60.0 / track["bpm"] / 4.0
    total = int(round(bars * STEPS_PER_BAR * step_samples))

    def at(step):
        swing = track["swing"] * step_samples if step % 2 == 1 else 0.0
        return int(round(step * step_samples + swing))

    def length(steps):
        return int(round(steps * step_samples))

    cache = {}

    def cached(key, make):
        if key not in cache:
            cache[key] = make()
        return cache[key]

    mix, lead = Ring(total), Ring(total)
    for step, steps, degree in melody(track, rng, bars):
        if not lead_on[step // STEPS_PER_BAR]:
            continue
        midi = degree_midi(track, degree, 1)
        count = length(steps + 1)
        note = cached(("lead", midi, count), lambda: lead_note(track["lead"], hz(midi), count, track["seed"] + midi))
        lead.add(at(step), note, 0.32 * (0.85 + 0.15 * rng.random()))
    lead.echo(length(3), 0.28)

    for bar in range(bars):
        chord = track["chords"][bar % len(track["chords"])]
        root_step = bar * STEPS_PER_BAR
        tones = [degree_midi(track, d, 0) for d in chord_tones(chord)]
        if track["comp"] == "pad":
            for midi in tones:
                count = length(STEPS_PER_BAR + 2)
                mix.add(at(root_step), cached(("pad", midi, count), lambda: pad_note(hz(midi), count)), 0.09)
        else:
            hits = (2, 6, 10, 14) if track["comp"] == "stabs" else (4, 12)
            for h in hits:
                for k, midi in enumerate(tones):
                    count = length(3)
                    if track["comp"] == "stabs":
                        note = cached(("stab", midi, count), lambda: stab_note(hz(midi), count))
                    else:
                        note = cached(("strum", midi, count), lambda: pluck(hz(midi), count, midi, 0.994, 0.7))
                    mix.add(at(root_step + h) + 90 * k, note, 0.11)
        for s, symbol in enumerate(track["bass"]):
            if symbol == ".":
                continue
            offset = {"r": 0, "f": 4, "o": 7}[symbol]
            midi = degree_midi(track, chord + offset, -2)
            count = length(2 if symbol != "r" or s % 8 else 3)
            mix.add(at(root_step + s), cached(("bass", midi, count), lambda: bass_note(hz(midi), count)), 0.36)
        drum_sounds = (cached("kick", kick), cached("snare", lambda: snare(track["seed"])),
                       cached("hat", lambda: hat(track["seed"] + 1)))
        for pattern, sound, gain in zip(track["drums"], drum_sounds, (0.55, 0.28, 0.06)):
            for s, symbol in enumerate(pattern):
                if symbol == "x":
                    accent = 1.0 if s % 4 == 0 else 0.75
                    mix.add(at(root_step + s), sound, gain * accent * (0.9 + 0.1 * rng.random()))

    out = [a + b for a, b in zip(mix.data, lead.data)]
    # A gentle saturation keeps the kick's peaks from setting the level.
    out = [math.tanh(1.6 * s) for s in audio_file.level(out, -12.0, 0.0)]
    return audio_file.level(out, audio_file.MUSIC_RMS)


_rendered = {}


def rendered():
    """{clip name: samples} of the five tracks, in playing order."""
    if not _rendered:
        for track in TRACKS:
            _rendered[track["name"]] = render(track)
    return _rendered


def clip_names():
    return [t["name"] for t in TRACKS]


def assets():
    return {"clip": {name: {"file": f"sounds/music/{name}.ogg", "length": audio_file.seconds(s), "stream": True}
                     for name, s in rendered().items()}}


def write(out):
    for name, samples in rendered().items():
        audio_file.write_ogg(out / "sounds" / "music" / f"{name}.ogg", samples, name, QUALITY)
