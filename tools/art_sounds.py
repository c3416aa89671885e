"""The game's own sounds, synthesised with numpy (working loops, pokes,
fanfares), and the levelling every sound of the pack goes through.

Everything is made at 22.05 kHz mono, 16 bits; noise comes from a generator
seeded per sound, so every run writes the same bytes. Soft like a toy: noise
only through low-pass filters, tones from sines and a few soft harmonics.

Loudness, as the pack's test measures it (tests/game/SoundPackTest.cpp): the
loudest 100 ms of the clip (its mean power over any 100 ms, a clip shorter
than that counted over 100 ms), in dBFS; a decoder's silence before or after
changes nothing. The peak is the largest sample. Each clip is scaled to its
kind's target, and its peaks held under the ceiling by a soft limit, then
scaled again.
"""

import wave

import numpy as np

RATE = 22050
TARGET_DB = {"effect": -18.0, "voice": -18.0, "music": -22.0}
PEAK_CEILING_DB = -2.0   # the test's limit is -1 dBFS; MP3 coding may add a little
WINDOW = 0.1
STEP = 0.005


# ------------------------------------------------------------------ reading, writing, measuring

def read_wav(path):
    with wave.open(path, "rb") as w:
        assert w.getsampwidth() == 2, path
        rate, channels = w.getframerate(), w.getnchannels()
        data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float64) / 32768
    if channels > 1:
        data = data.reshape(-1, channels).mean(axis=1)
    return data, rate


def write_wav(path, x, rate=RATE):
    pcm = np.clip(np.round(x * 32767), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(pcm.tobytes())


def loudness_db(x, rate):
    n = int(round(rate * WINDOW))
    step = max(1, int(round(rate * STEP)))
    x = np.concatenate([x, np.zeros(max(0, n - len(x)))])
    energy = np.concatenate([[0.0], np.cumsum(x * x)])
    starts = np.arange(0, len(x) - n + 1, step)
    power = (energy[starts + n] - energy[starts]).max() / n
    return 10 * np.log10(max(power, 1e-12))


def peak_db(x):
    return 20 * np.log10(max(np.abs(x).max(), 1e-9))


def level(x, rate, kind, target=None):
    """Scaled to the kind's target loudness (or `target`), peaks softly held under the ceiling."""
    target = TARGET_DB[kind] if target is None else target
    ceiling = 10 ** (PEAK_CEILING_DB / 20)
    for _ in range(6):
        x = x * 10 ** ((target - loudness_db(x, rate)) / 20)
        if np.abs(x).max() <= ceiling:
            break
        # A soft knee above half the ceiling: loud peaks are rounded, the rest untouched.
        knee = ceiling * 0.5
        a = np.abs(x)
        over = a > knee
        a[over] = knee + (ceiling - knee) * np.tanh((a[over] - knee) / (ceiling - knee))
        x = np.sign(x) * a
    return x


def level_file(src, dst, kind):
    x, rate = read_wav(src)
    write_wav(dst, level(x, rate, kind), rate)


# ------------------------------------------------------------------ building blocks

def seconds(n):
    return np.arange(int(round(n * RATE))) / RATE


def lowpass(x, cutoff, taps=255):
    """A windowed-sinc low-pass (linear phase, no ringing worth hearing)."""
    m = np.arange(taps) - (taps - 1) / 2
    h = np.sinc(2 * cutoff / RATE * m) * np.blackman(taps)
    h /= h.sum()
    return np.convolve(x, h, mode="same")


def bandpass(x, low, high):
    return lowpass(x, high) - lowpass(x, low)


def noise(rng, dur):
    return rng.standard_normal(int(round(dur * RATE)))


def env(n, attack, release, hold=None):
    """A smooth envelope of n samples: a raised-cosine rise and fall."""
    e = np.ones(n)
    a, r = int(attack * RATE), int(release * RATE)
    if a:
        e[:a] = 0.5 - 0.5 * np.cos(np.linspace(0, np.pi, a))
    if r:
        e[n - r:] *= 0.5 + 0.5 * np.cos(np.linspace(0, np.pi, r))
    return e


def decay(t, seconds_):
    return np.exp(-t / seconds_)


def tone(freq, t, harmonics=(1.0,), phase=0.0):
    """A sum of harmonics; `freq` may be an array (a glide), integrated into phase."""
    f = np.broadcast_to(np.asarray(freq, dtype=float), t.shape)
    ph = 2 * np.pi * np.cumsum(f) / RATE + phase
    return sum(a * np.sin((k + 1) * ph) for k, a in enumerate(harmonics))


def place(total, parts):
    """Mixes (start seconds, samples) parts into `total` seconds."""
    out = np.zeros(int(round(total * RATE)))
    for start, s in parts:
        i = int(round(start * RATE))
        s = s[:max(0, len(out) - i)]
        out[i:i + len(s)] += s
    return out


def seamless(x, overlap):
    """A loop of len(x) - overlap samples whose end runs into its start without a seam."""
    k = int(overlap * RATE)
    body = x[:len(x) - k].copy()
    fade = np.sin(np.linspace(0, np.pi / 2, k)) ** 2
    body[:k] = body[:k] * fade + x[len(x) - k:] * (1 - fade)
    return body


NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def hz(name):
    sharp = 1 if "#" in name else 0
    n = NOTE[name[0]] + sharp + (int(name[-1]) - 4) * 12 - 9
    return 440.0 * 2 ** (n / 12)


def bell(freq, dur, ring=0.25):
    t = seconds(dur)
    s = tone(freq, t, (1.0, 0.0, 0.0)) + 0.35 * np.sin(2 * np.pi * freq * 2.76 * t) * decay(t, ring * 0.4)
    return s * decay(t, ring) * env(len(t), 0.003, 0.02)


def soft_brass(freq, dur):
    t = seconds(dur)
    vib = 1 + 0.006 * np.sin(2 * np.pi * 5.5 * t) * np.clip(t / 0.15, 0, 1)
    s = tone(freq * vib, t, (1.0, 0.5, 0.3, 0.18, 0.1, 0.05))
    return s * env(len(t), 0.025, min(0.08, dur / 2))


# ------------------------------------------------------------------ working loops

def squish(rng):
    """Soap and foam: a soft wet squelch with small bubbles, 0.96 s."""
    dur = 1.06
    t = seconds(dur)
    wet = lowpass(noise(rng, dur), 900) * (0.55 + 0.45 * np.sin(2 * np.pi * 6.25 * t) ** 2)
    bubbles = []
    for i, start in enumerate(np.arange(0.03, dur - 0.1, 0.16)):
        b = seconds(0.05)
        f = 320 + 420 * (b / 0.05) + 40 * (i % 3)
        bubbles.append((start + 0.01 * (i % 2), 0.5 * tone(f, b) * env(len(b), 0.004, 0.03)))
    return seamless(3 * wet + place(dur, bubbles), 0.1)


def water(rng):
    """The shower: a gentle rush of water with a few droplets, 1.2 s."""
    dur = 1.3
    t = seconds(dur)
    rush = bandpass(noise(rng, dur), 300, 2800) * (0.85 + 0.15 * np.sin(2 * np.pi * 2.5 * t))
    drops = []
    for start in rng.uniform(0.02, dur - 0.06, 9):
        d = seconds(0.04)
        f = rng.uniform(1400, 2400)
        drops.append((start, 0.25 * tone(f * (1 + 0.6 * d / 0.04), d) * decay(d, 0.012)))
    return seamless(rush + place(dur, drops), 0.1)


def rub(rng):
    """A towel: a soft, low rub to and fro, 0.8 s."""
    dur = 0.9
    t = seconds(dur)
    strokes = np.abs(np.sin(2 * np.pi * 2.5 * t)) ** 1.5
    return seamless(lowpass(noise(rng, dur), 700) * (0.2 + strokes), 0.1)


def brush(rng):
    """A mask or shaving brush: soft bristles swept, 0.84 s."""
    dur = 0.94
    t = seconds(dur)
    sweep = 0.3 + 0.7 * np.sin(np.pi * ((t * 3.57) % 1.0)) ** 2
    return seamless(bandpass(noise(rng, dur), 600, 3200) * sweep, 0.1)


def steam(rng):
    """The steamer: a soft hiss that breathes a little, 1.2 s."""
    dur = 1.3
    t = seconds(dur)
    return seamless(bandpass(noise(rng, dur), 350, 2600) * (0.8 + 0.2 * np.sin(2 * np.pi * 1.25 * t)), 0.1)


def buzz(rng):
    """The trimmer: a warm hum with soft harmonics and a little flutter, 0.5 s, whole cycles."""
    t = seconds(0.5)  # 120 Hz and 30 Hz both close here, so the loop has no seam
    hum = tone(120, t, (1.0, 0.55, 0.35, 0.22, 0.14, 0.09, 0.06, 0.04))
    return hum * (0.85 + 0.15 * np.sin(2 * np.pi * 30 * t))


def razor(rng):
    """The razor through foam: a soft fine scrape in small strokes, 0.5 s."""
    dur = 0.6
    t = seconds(dur)
    grain = 0.5 + 0.5 * np.sin(2 * np.pi * 36 * t) ** 2
    stroke = 0.4 + 0.6 * np.sin(2 * np.pi * 4 * t) ** 2
    return seamless(bandpass(noise(rng, dur), 900, 3400) * grain * stroke, 0.1)


# ------------------------------------------------------------------ single sounds

def clack(rng):
    """A hot stone set down: a round wooden tock, 0.2 s."""
    t = seconds(0.2)
    body = sum(a * np.sin(2 * np.pi * f * t) * decay(t, d)
               for f, a, d in ((620, 1.0, 0.045), (1130, 0.55, 0.03), (1870, 0.3, 0.018)))
    tick = lowpass(noise(rng, 0.2), 2500) * decay(t, 0.004) * 0.6
    return (body + tick) * env(len(t), 0.001, 0.03)


def squirt(rng):
    """Shaving foam from the tubes: a soft psst and a blob, 0.4 s."""
    t = seconds(0.4)
    psst = lowpass(noise(rng, 0.4), 1800) * env(len(t), 0.02, 0.2) * decay(t, 0.15)
    b = seconds(0.09)
    blob = tone(260 + 300 * b / 0.09, b) * env(len(b), 0.005, 0.05)
    return psst + place(0.4, [(0.22, 0.8 * blob)])


def snip(rng):
    """The scissors: two small bright ticks, 0.18 s."""
    def tick():
        t = seconds(0.05)
        return (np.sin(2 * np.pi * 2600 * t) + 0.5 * np.sin(2 * np.pi * 3900 * t)) * decay(t, 0.008)
    return place(0.18, [(0.0, tick()), (0.07, 0.8 * tick())]) * env(int(0.18 * RATE), 0.001, 0.02)


def cut(rng):
    """The tweezers: a quick soft double snip, 0.16 s."""
    def tick(f):
        t = seconds(0.04)
        return (np.sin(2 * np.pi * f * t) + 0.4 * np.sin(2 * np.pi * f * 1.5 * t)) * decay(t, 0.007)
    return place(0.16, [(0.0, tick(2200)), (0.06, 0.85 * tick(2500))]) * env(int(0.16 * RATE), 0.001, 0.02)


def shutter(rng):
    """A camera: a small click and a soft swish, 0.16 s."""
    t = seconds(0.16)
    click = np.sin(2 * np.pi * 1800 * t) * decay(t, 0.004)
    swish = lowpass(noise(rng, 0.16), 2000) * np.sin(np.pi * np.clip((t - 0.02) / 0.12, 0, 1)) ** 2
    return (click + 0.6 * swish) * env(len(t), 0.001, 0.03)


def whoosh(rng):
    """A wardrobe item flying: air through a sweeping band, 0.32 s."""
    dur = 0.32
    t = seconds(dur)
    n = noise(rng, dur)
    low, high = lowpass(n, 500), lowpass(n, 1800)
    u = t / dur
    mix = np.sin(np.pi * u)  # the band opens as the item passes
    return (low * (1 - mix) + high * mix) * np.sin(np.pi * u) ** 2


def sparkle(rng):
    """A wardrobe item landing: a quick rising twinkle of bells, 0.55 s."""
    notes = ["E6", "G6", "B6", "E7"]
    return place(0.55, [(0.06 * i, (0.9 - 0.1 * i) * bell(hz(n), 0.3, 0.12)) for i, n in enumerate(notes)])


def giggle(notes, step, rng):
    """A musical giggle: short sung 'hee' notes that bend up and fall, with a little vibrato."""
    parts = []
    for i, name in enumerate(notes):
        d = seconds(step * 0.7)
        f = hz(name) * (1 + 0.05 * np.clip(d / 0.02, 0, 1)) * (1 + 0.01 * np.sin(2 * np.pi * 18 * d))
        s = tone(f, d, (1.0, 0.35, 0.12)) * env(len(d), 0.008, step * 0.35)
        parts.append((i * step, (1 - 0.06 * i) * s))
    return place(step * len(notes) + 0.05, parts)


def giggle_girl(rng):
    return giggle(["A5", "F#5", "A5", "F#5", "D5", "B5"], 0.085, rng)


def giggle_boy(rng):
    return giggle(["D5", "B4", "D5", "B4", "G4", "E5"], 0.095, rng)


def boing(rng):
    """A jester on its spring: a wobbling 'doing' that dies away, 0.65 s."""
    t = seconds(0.65)
    f = 230 + 110 * np.sin(2 * np.pi * 9 * t) * decay(t, 0.25) + 60 * t
    return tone(f, t, (1.0, 0.3, 0.1)) * decay(t, 0.22) * env(len(t), 0.004, 0.08)


def fanfare(rng):
    """An activity's end: a bright, soft toy fanfare up to a held chord, 1.35 s."""
    parts = [(0.0, soft_brass(hz("G4"), 0.13)), (0.14, soft_brass(hz("C5"), 0.13)),
             (0.28, soft_brass(hz("E5"), 0.13))]
    for name, gain in (("C5", 0.8), ("E5", 0.7), ("G5", 0.8), ("C6", 0.6)):
        parts.append((0.42, gain * soft_brass(hz(name), 0.9)))
    parts += [(0.42 + 0.05 * i, 0.35 * bell(hz(n), 0.4, 0.15)) for i, n in enumerate(["C7", "E7", "G7"])]
    return place(1.35, parts)


def jingle(rng):
    """The title screen, first shown: a music-box tune, 1.45 s."""
    tune = [("C6", 0.0), ("E6", 0.15), ("G6", 0.3), ("E6", 0.45), ("F6", 0.6), ("D6", 0.75), ("B5", 0.9),
            ("C6", 1.05)]
    parts = [(at, bell(hz(n), 0.4 if at < 1 else 0.4, 0.2)) for n, at in tune]
    parts += [(1.05, 0.5 * bell(hz("G5"), 0.4, 0.2)), (1.05, 0.4 * bell(hz("E5"), 0.4, 0.2))]
    return place(1.45, parts)


def bubble(rng):
    """A bubble popped in the sky: a quick rising bloop, 0.12 s."""
    t = seconds(0.12)
    f = 480 + 1100 * (1 - np.exp(-t / 0.02))
    return tone(f, t) * decay(t, 0.03) * env(len(t), 0.002, 0.03)


def dot_pop(rng):
    """A step dot filling: a tiny pop, 0.08 s."""
    t = seconds(0.08)
    f = 700 + 900 * (1 - np.exp(-t / 0.012))
    return tone(f, t, (1.0, 0.2)) * decay(t, 0.018) * env(len(t), 0.001, 0.02)


SYNTHS = {fn.__name__: fn for fn in (squish, water, rub, brush, steam, buzz, razor, clack, squirt, snip, cut, shutter,
                                     whoosh, sparkle, giggle_girl, giggle_boy, boing, fanfare, jingle, bubble,
                                     dot_pop)}


def synthesised(name):
    return SYNTHS[name](np.random.default_rng(sum(map(ord, name))))  # a seed of its own


def synth(path, entry):
    """One of the game's own sounds, levelled as an effect."""
    write_wav(path, level(synthesised(entry["params"]["synth"]), RATE, "effect"))
