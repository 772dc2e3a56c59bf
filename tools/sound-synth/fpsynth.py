#!/usr/bin/env python3
"""Fingerpaint's sound synthesizer: writes every sound of the game as a 16-bit mono WAV file.

Everything is made here from sine waves and seeded noise, so the sounds can be changed and remade
from this file alone (tools/make-sounds.sh encodes them to Ogg Vorbis). The loops are rendered
into circular buffers (a note's tail that runs past the end is added at the start, noise filters
run twice round the buffer), so they repeat without a click.

    fpsynth.py render OUT_DIR        write the WAV files
    fpsynth.py measure FILE.wav...   print peak and loudness of decoded files
"""

import array
import math
import random
import struct
import sys
import wave

RATE = 44100
TAU = 2.0 * math.pi

# Loudness of every sound: RMS of its loudest 400 ms (the whole sound when shorter).
TARGET_LOUDNESS_DBFS = -20.0
# Peak ceiling before encoding; Vorbis may overshoot a little, the decoded files must stay
# at or below -1 dBFS.
PEAK_CEILING_DBFS = -3.0
LOUDNESS_WINDOW_SECONDS = 0.4


def db_to_gain(db):
    return 10.0 ** (db / 20.0)


def gain_to_db(gain):
    return 20.0 * math.log10(gain) if gain > 0.0 else -math.inf


def silence(seconds):
    return array.array("d", bytes(8 * int(round(seconds * RATE))))


# ---------------------------------------------------------------------------------------------
# Building blocks

def add_wrapped(buf, start, samples, wrap):
    """Adds `samples` into `buf` from index `start`; past the end either wraps round (loops) or
    is cut off."""
    n = len(buf)
    i = start % n if wrap else start
    for s in samples:
        if i >= n:
            if not wrap:
                break
            i -= n
        if i >= 0:
            buf[i] += s
        i += 1


def tone(freq, seconds, partials, decay, attack=0.004, vibrato=0.0, glide_to=None):
    """A decaying tone: `partials` is a list of (frequency ratio, amplitude, decay multiplier);
    `decay` the time constant of the envelope in seconds. With `glide_to` the pitch slides
    exponentially from `freq` to `glide_to` over the whole tone."""
    n = int(seconds * RATE)
    out = array.array("d", bytes(8 * n))
    attack_n = max(1, int(attack * RATE))
    release_n = max(1, int(0.01 * RATE))
    for ratio, amp, decay_mul in partials:
        phase = 0.0
        k = math.exp(-1.0 / (decay * decay_mul * RATE))
        env = amp
        for i in range(n):
            f = freq
            if glide_to is not None:
                f = freq * (glide_to / freq) ** (i / n)
            if vibrato:
                f *= 1.0 + vibrato * math.sin(TAU * 5.0 * i / RATE)
            phase += TAU * f * ratio / RATE
            out[i] += env * math.sin(phase)
            env *= k
    for i in range(min(attack_n, n)):
        out[i] *= i / attack_n
    for i in range(min(release_n, n)):
        out[n - 1 - i] *= i / release_n
    return out


class Biquad:
    """A second-order filter (the usual bilinear-transform designs)."""

    def __init__(self, kind, freq, q):
        w = TAU * freq / RATE
        alpha = math.sin(w) / (2.0 * q)
        c = math.cos(w)
        if kind == "lowpass":
            b = [(1 - c) / 2, 1 - c, (1 - c) / 2]
        elif kind == "highpass":
            b = [(1 + c) / 2, -(1 + c), (1 + c) / 2]
        elif kind == "bandpass":
            b = [alpha, 0.0, -alpha]
        else:
            raise ValueError(kind)
        a0 = 1 + alpha
        self.b0, self.b1, self.b2 = (x / a0 for x in b)
        self.a1 = -2 * c / a0
        self.a2 = (1 - alpha) / a0
        self.x1 = self.x2 = self.y1 = self.y2 = 0.0

    def run(self, samples):
        b0, b1, b2, a1, a2 = self.b0, self.b1, self.b2, self.a1, self.a2
        x1, x2, y1, y2 = self.x1, self.x2, self.y1, self.y2
        out = array.array("d", bytes(8 * len(samples)))
        for i, x in enumerate(samples):
            y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
            x2, x1, y2, y1 = x1, x, y1, y
            out[i] = y
        self.x1, self.x2, self.y1, self.y2 = x1, x2, y1, y2
        return out


def filter_circular(samples, *stages):
    """Runs the filter chain twice round a looping buffer and keeps the second pass, so the end
    of the loop flows into its start."""
    for kind, freq, q in stages:
        f = Biquad(kind, freq, q)
        f.run(samples)
        samples = f.run(samples)
    return samples


def noise(seconds, rng):
    n = int(round(seconds * RATE))
    return array.array("d", (rng.uniform(-1.0, 1.0) for _ in range(n)))


def multiply(samples, envelope):
    for i in range(len(samples)):
        samples[i] *= envelope(i)
    return samples


def mix(target, source, gain=1.0):
    for i, s in enumerate(source):
        target[i] += gain * s
    return target


# ---------------------------------------------------------------------------------------------
# Loudness

def loudness_dbfs(samples):
    window = min(len(samples), int(LOUDNESS_WINDOW_SECONDS * RATE))
    step = max(1, window // 4)
    best = 0.0
    for start in range(0, len(samples) - window + 1, step):
        acc = 0.0
        for s in samples[start:start + window]:
            acc += s * s
        best = max(best, acc / window)
    return gain_to_db(math.sqrt(best))


def peak_dbfs(samples):
    return gain_to_db(max(abs(s) for s in samples))


def normalise(samples):
    """Scales to the common loudness, unless that would lift the peak over the ceiling."""
    gain = min(db_to_gain(TARGET_LOUDNESS_DBFS - loudness_dbfs(samples)),
               db_to_gain(PEAK_CEILING_DBFS - peak_dbfs(samples)))
    for i in range(len(samples)):
        samples[i] *= gain
    return samples


def write_wav(path, samples):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(
            struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples))


def read_wav(path):
    with wave.open(path, "rb") as f:
        channels, width, rate, frames = (f.getnchannels(), f.getsampwidth(), f.getframerate(),
                                         f.getnframes())
        if width != 2:
            raise ValueError(f"{path}: only 16-bit files are measured")
        raw = array.array("h", f.readframes(frames))
    if sys.byteorder == "big":
        raw.byteswap()
    mono = array.array("d", (raw[i] / 32768.0 for i in range(0, len(raw), channels)))
    return mono, rate


# ---------------------------------------------------------------------------------------------
# Instruments

NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note_freq(name):
    """'C5', 'F#4', 'Bb3' -> Hz (A4 = 440)."""
    letter, rest = name[0], name[1:]
    semitone = NOTE_INDEX[letter]
    if rest.startswith("#"):
        semitone, rest = semitone + 1, rest[1:]
    elif rest.startswith("b"):
        semitone, rest = semitone - 1, rest[1:]
    midi = 12 * (int(rest) + 1) + semitone
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def music_box(freq, seconds):
    # A bright, soft bell: the fundamental, a quieter octave and a faint inharmonic partial that
    # fades quickly.
    return tone(freq, seconds, [(1.0, 1.0, 1.0), (2.0, 0.25, 0.6), (4.2, 0.06, 0.25)],
                decay=0.45, attack=0.003)


def pluck(freq, seconds):
    return tone(freq, seconds, [(1.0, 1.0, 1.0), (2.0, 0.35, 0.5), (3.0, 0.12, 0.35)],
                decay=0.18, attack=0.002)


def bass(freq, seconds):
    return tone(freq, seconds, [(1.0, 1.0, 1.0), (2.0, 0.3, 0.7)], decay=0.5, attack=0.01)


def pad(freq, seconds):
    # A warm sustained chord tone: slow swell in and out, slight vibrato.
    n = int(seconds * RATE)
    out = array.array("d", bytes(8 * n))
    for ratio, amp in ((1.0, 1.0), (2.0, 0.22), (3.0, 0.08)):
        phase = 0.0
        for i in range(n):
            phase += TAU * freq * ratio * (1.0 + 0.002 * math.sin(TAU * 4.5 * i / RATE)) / RATE
            out[i] += amp * math.sin(phase)
    swell = 0.35 * RATE
    for i in range(n):
        out[i] *= min(1.0, i / swell, (n - i) / swell)
    return out


# ---------------------------------------------------------------------------------------------
# The sounds

BEAT = 0.5  # 120 beats per minute
BAR = 4 * BEAT

CHORDS = ["C", "Am", "F", "G", "C", "Am", "Dm", "G",
          "F", "G", "Em", "Am", "Dm", "G", "C", "G"]
CHORD_NOTES = {
    "C": ("C3", ["C4", "E4", "G4"]),
    "Am": ("A2", ["A3", "C4", "E4"]),
    "F": ("F2", ["F3", "A3", "C4"]),
    "G": ("G2", ["G3", "B3", "D4"]),
    "Dm": ("D3", ["D4", "F4", "A4"]),
    "Em": ("E3", ["E4", "G4", "B4"]),
}
# The tune, bar by bar: (note, beats). The last bar climbs back to the first note.
MELODY = [
    [("E5", 1), ("G5", 1), ("G5", 1), ("E5", 1)],
    [("A5", 1), ("G5", 1), ("E5", 2)],
    [("F5", 1), ("A5", 1), ("G5", 1), ("F5", 1)],
    [("E5", 1), ("D5", 1), ("D5", 2)],
    [("E5", 1), ("G5", 1), ("C6", 1), ("G5", 1)],
    [("A5", 0.5), ("G5", 0.5), ("E5", 1), ("C5", 2)],
    [("D5", 1), ("F5", 1), ("A5", 1), ("F5", 1)],
    [("G5", 1), ("F5", 0.5), ("E5", 0.5), ("D5", 2)],
    [("A5", 1), ("A5", 1), ("C6", 1), ("A5", 1)],
    [("G5", 1), ("D5", 1), ("B4", 2)],
    [("E5", 1), ("G5", 1), ("B5", 1), ("G5", 1)],
    [("A5", 2), ("E5", 2)],
    [("F5", 1), ("E5", 1), ("D5", 1), ("F5", 1)],
    [("E5", 1), ("D5", 1), ("B4", 1), ("D5", 1)],
    [("C5", 1), ("E5", 1), ("G5", 1), ("E5", 1)],
    [("D5", 1), ("E5", 0.5), ("F5", 0.5), ("G5", 2)],
]


def at(seconds):
    return int(round(seconds * RATE))


def make_music():
    """A gentle music-box tune over soft plucked arpeggios, a round bass and a quiet pad, with a
    light shaker on the off-beats: 16 bars at 120 bpm, 32 s, looping."""
    rng = random.Random(1)
    length = len(CHORDS) * BAR
    buf = silence(length)
    for bar, (chord, tune) in enumerate(zip(CHORDS, MELODY)):
        t0 = bar * BAR
        root, notes = CHORD_NOTES[chord]
        t = t0
        for name, beats in tune:
            add_wrapped(buf, at(t), music_box(note_freq(name), beats * BEAT + 1.2), True)
            t += beats * BEAT
        arpeggio = [notes[0], notes[1], notes[2], notes[1]] * 2
        for i, name in enumerate(arpeggio):
            add_wrapped(buf, at(t0 + i * BEAT / 2), [0.22 * s for s in
                                                     pluck(note_freq(name), 0.6)], True)
        for beat, name in ((0, root), (2, root)):
            add_wrapped(buf, at(t0 + beat * BEAT), [0.5 * s for s in
                                                    bass(note_freq(name), 1.4)], True)
        for name in notes:
            add_wrapped(buf, at(t0), [0.07 * s for s in pad(note_freq(name), BAR + 0.4)], True)
        for beat in range(4):
            shake = filter_circular(noise(0.05, rng), ("highpass", 5000.0, 0.7))
            n = len(shake)
            for i in range(n):
                shake[i] *= 0.05 * math.exp(-i / (0.012 * RATE)) * min(1.0, i / 40.0)
            add_wrapped(buf, at(t0 + (beat + 0.5) * BEAT), shake, True)
    return buf


def make_click():
    """A short, soft wooden "tock": a falling sine pip with a tiny bright edge."""
    buf = silence(0.09)
    body = tone(1400.0, 0.09, [(1.0, 1.0, 1.0), (2.1, 0.3, 0.4)], decay=0.016,
                attack=0.0008, glide_to=700.0)
    mix(buf, body)
    return buf


def make_popup_open():
    """A rising "bloop" with two little bell notes on top: something opens."""
    buf = silence(0.45)
    add_wrapped(buf, 0, tone(330.0, 0.22, [(1.0, 1.0, 1.0), (2.0, 0.2, 0.5)], decay=0.12,
                             attack=0.008, glide_to=880.0), False)
    add_wrapped(buf, at(0.12), [0.5 * s for s in music_box(note_freq("E6"), 0.3)], False)
    add_wrapped(buf, at(0.2), [0.5 * s for s in music_box(note_freq("G6"), 0.25)], False)
    return buf


def make_popup_close():
    """A falling "bloop" ending in a soft low pop: something closes."""
    buf = silence(0.4)
    add_wrapped(buf, 0, tone(880.0, 0.25, [(1.0, 1.0, 1.0), (2.0, 0.15, 0.5)], decay=0.11,
                             attack=0.006, glide_to=300.0), False)
    add_wrapped(buf, at(0.2), [0.6 * s for s in tone(220.0, 0.2, [(1.0, 1.0, 1.0)], decay=0.04,
                                                     attack=0.002, glide_to=160.0)], False)
    return buf


def periodic_envelope(strokes, length_n, floor, sharpness=1.0):
    """Rises and falls `strokes` times per loop: a hand moving to and fro."""
    def env(i):
        s = math.sin(math.pi * strokes * i / length_n) ** 2
        return floor + (1.0 - floor) * s ** sharpness
    return env


def make_brush():
    """A soft paintbrush swish: band-limited noise that swells with each of four strokes."""
    rng = random.Random(2)
    seconds = 2.0
    n = at(seconds)
    low = filter_circular(noise(seconds, rng), ("bandpass", 900.0, 0.8), ("lowpass", 3000.0, 0.7))
    high = filter_circular(noise(seconds, rng), ("bandpass", 2400.0, 1.2))
    multiply(low, periodic_envelope(4, n, 0.25))
    # The bristles brighten a little at the fastest point of each stroke.
    multiply(high, periodic_envelope(4, n, 0.05, sharpness=2.0))
    return mix(low, high, 0.5)


def make_crayon():
    """A crayon on paper: a rough, grainy scratch in quick back-and-forth strokes."""
    rng = random.Random(3)
    seconds = 2.0
    n = at(seconds)
    grain = array.array("d", bytes(8 * n))
    # Dense little grains of paper texture, each a few milliseconds long.
    for _ in range(900):
        start = rng.randrange(n)
        length = rng.randint(at(0.002), at(0.007))
        level = rng.uniform(0.3, 1.0)
        add_wrapped(grain, start,
                    [level * math.sin(math.pi * k / length) for k in range(length)], True)
    scratch = filter_circular(noise(seconds, rng), ("bandpass", 3200.0, 1.4),
                              ("highpass", 900.0, 0.7))
    for i in range(n):
        scratch[i] *= 0.35 + grain[i]
    return multiply(scratch, periodic_envelope(6, n, 0.35))


def make_bubbles():
    """Bubbly: little bubbles rising in pitch, popping at random, no two alike."""
    rng = random.Random(4)
    seconds = 2.4
    buf = silence(seconds)
    for k in range(16):
        start = at(seconds * (k + rng.uniform(0.0, 0.8)) / 16)
        f0 = rng.uniform(320.0, 900.0)
        dur = rng.uniform(0.05, 0.11)
        blip = tone(f0, dur, [(1.0, 1.0, 1.0)], decay=dur * 0.5, attack=0.003,
                    glide_to=f0 * rng.uniform(2.0, 3.0))
        add_wrapped(buf, start, [rng.uniform(0.6, 1.0) * s for s in blip], True)
    return buf


def make_sparkles():
    """Sparkly: tiny bells from a high major pentatonic, twinkling over a faint shimmer."""
    rng = random.Random(5)
    seconds = 2.4
    n = at(seconds)
    buf = silence(seconds)
    bells = ["C6", "D6", "E6", "G6", "A6", "C7", "D7", "E7"]
    for k in range(18):
        start = at(seconds * (k + rng.uniform(0.0, 0.7)) / 18)
        freq = note_freq(rng.choice(bells))
        ring = tone(freq, 0.5, [(1.0, 1.0, 1.0), (2.76, 0.3, 0.4), (5.4, 0.1, 0.2)],
                    decay=0.12, attack=0.002)
        add_wrapped(buf, start, [rng.uniform(0.5, 1.0) * s for s in ring], True)
    shimmer = filter_circular(noise(seconds, rng), ("highpass", 7000.0, 0.7))
    multiply(shimmer, periodic_envelope(3, n, 0.3))
    return mix(buf, shimmer, 0.08)


# Short sounds for choosing a tool on the painting screen: each tool has a voice of its own.

def make_tool_brush():
    """A soft swish up: a brush dipped and lifted."""
    rng = random.Random(31)
    buf = silence(0.3)
    swish = filter_circular(noise(0.3, rng), ("bandpass", 1800.0, 1.2))
    n = len(swish)
    mix(buf, multiply(swish, lambda i: math.sin(math.pi * i / n) ** 2))
    add_wrapped(buf, at(0.05), [0.4 * s for s in tone(660.0, 0.2, [(1.0, 1.0, 1.0)], decay=0.08,
                                                      attack=0.01, glide_to=990.0)], False)
    return buf


def make_tool_crayon():
    """Three quick scratches of a crayon on paper."""
    rng = random.Random(37)
    buf = silence(0.32)
    for k in range(3):
        scratch = filter_circular(noise(0.06, rng), ("highpass", 3000.0, 0.8))
        n = len(scratch)
        add_wrapped(buf, at(0.02 + 0.1 * k),
                    multiply(scratch, lambda i: math.sin(math.pi * i / n)), False)
    return buf


def make_tool_glitter():
    """A quick run of high twinkles."""
    buf = silence(0.45)
    for k, name in enumerate(["C7", "E7", "G7", "C8"]):
        add_wrapped(buf, at(0.07 * k), [0.6 * s for s in music_box(note_freq(name), 0.25)],
                    False)
    return buf


def make_tool_stamp():
    """A round rubber "thump" with a little squeak."""
    buf = silence(0.3)
    mix(buf, tone(180.0, 0.25, [(1.0, 1.0, 1.0), (2.0, 0.3, 0.5)], decay=0.06, attack=0.002,
                  glide_to=110.0))
    add_wrapped(buf, at(0.03), [0.3 * s for s in tone(1500.0, 0.08, [(1.0, 1.0, 1.0)],
                                                      decay=0.03, attack=0.005)], False)
    return buf


def make_tool_bucket():
    """A "glug" of paint poured out: two falling bubbles."""
    buf = silence(0.4)
    add_wrapped(buf, 0, tone(520.0, 0.16, [(1.0, 1.0, 1.0)], decay=0.06, attack=0.004,
                             glide_to=260.0), False)
    add_wrapped(buf, at(0.16), tone(420.0, 0.2, [(1.0, 1.0, 1.0)], decay=0.07, attack=0.004,
                                    glide_to=200.0), False)
    return buf


def make_tool_eraser():
    """A soft rub to and fro."""
    rng = random.Random(41)
    buf = silence(0.36)
    rub = filter_circular(noise(0.36, rng), ("bandpass", 700.0, 0.9))
    return mix(buf, multiply(rub, periodic_envelope(2, len(rub), 0.05)))


def make_tool_undo():
    """Two notes stepping down: back one step."""
    buf = silence(0.32)
    add_wrapped(buf, 0, music_box(note_freq("G5"), 0.2), False)
    add_wrapped(buf, at(0.1), music_box(note_freq("D5"), 0.22), False)
    return buf


def make_tool_redo():
    """Two notes stepping up: forward again."""
    buf = silence(0.32)
    add_wrapped(buf, 0, music_box(note_freq("D5"), 0.2), False)
    add_wrapped(buf, at(0.1), music_box(note_freq("G5"), 0.22), False)
    return buf


def make_tool_size():
    """A little "pop": the brush changes size."""
    buf = silence(0.15)
    return mix(buf, tone(900.0, 0.15, [(1.0, 1.0, 1.0)], decay=0.03, attack=0.002,
                         glide_to=1300.0))


SOUNDS = {
    "music": make_music,
    "click": make_click,
    "popup_open": make_popup_open,
    "popup_close": make_popup_close,
    "draw_brush": make_brush,
    "draw_crayon": make_crayon,
    "draw_bubbles": make_bubbles,
    "draw_sparkles": make_sparkles,
    "tool_brush": make_tool_brush,
    "tool_crayon": make_tool_crayon,
    "tool_glitter": make_tool_glitter,
    "tool_stamp": make_tool_stamp,
    "tool_bucket": make_tool_bucket,
    "tool_eraser": make_tool_eraser,
    "tool_undo": make_tool_undo,
    "tool_redo": make_tool_redo,
    "tool_size": make_tool_size,
}


def render(out_dir):
    for name, make in SOUNDS.items():
        samples = normalise(make())
        write_wav(f"{out_dir}/{name}.wav", samples)
        print(f"{name}: {len(samples) / RATE:.2f} s, loudness {loudness_dbfs(samples):.1f} dBFS, "
              f"peak {peak_dbfs(samples):.1f} dBFS")


def seam_jump(samples):
    """The step from the last sample to the first, against the largest step inside: a click at
    the loop point would show as a large ratio."""
    inside = max(abs(samples[i + 1] - samples[i]) for i in range(len(samples) - 1))
    return abs(samples[0] - samples[-1]) / inside if inside > 0 else 0.0


def measure(paths):
    ok = True
    for path in paths:
        samples, rate = read_wav(path)
        if rate != RATE:
            print(f"{path}: sample rate {rate}, expected {RATE}")
            ok = False
        peak = peak_dbfs(samples)
        line = (f"{path}: {len(samples) / rate:.2f} s, peak {peak:.1f} dBFS, "
                f"loudness {loudness_dbfs(samples):.1f} dBFS, seam {seam_jump(samples):.2f}")
        if peak > -1.0:
            line += "  PEAK ABOVE -1 dBFS"
            ok = False
        print(line)
    return ok


def main(argv):
    if len(argv) >= 2 and argv[0] == "render":
        render(argv[1])
        return 0
    if len(argv) >= 2 and argv[0] == "measure":
        return 0 if measure(argv[1:]) else 1
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
