"""The pack's non-picture files: particle descriptions and their textures, the
shower sprite sheet, the sounds (Festival, sox, lame) and the font."""

import gzip
import math
import os
import shutil
import subprocess
import tempfile

import art_sounds as sounds

from art import Canvas, WATER, WHITE, highlight, paint, path_circle, path_drop, path_heart, path_star, save_png, \
    soft_disc

# ------------------------------------------------------- property lists

PLIST_HEAD = ('<?xml version="1.0" encoding="UTF-8"?>\n'
              '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
              '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n<plist version="1.0">\n')


def plist_value(v, indent):
    pad = "\t" * indent
    if isinstance(v, bool):
        return f"{pad}<{'true' if v else 'false'}/>\n"
    if isinstance(v, int):
        return f"{pad}<integer>{v}</integer>\n"
    if isinstance(v, float):
        return f"{pad}<real>{v:g}</real>\n"
    if isinstance(v, str):
        return f"{pad}<string>{v}</string>\n"
    if isinstance(v, dict):
        out = f"{pad}<dict>\n"
        for k, x in v.items():
            out += f"{pad}\t<key>{k}</key>\n" + plist_value(x, indent + 1)
        return out + f"{pad}</dict>\n"
    raise TypeError(v)


def write_plist(path, top):
    with open(path, "w") as f:
        f.write(PLIST_HEAD + plist_value(top, 0) + "</plist>\n")


# ------------------------------------------------------------ particles

GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE = 770, 771, 1


def colour_keys(prefix, rgba):
    return {f"{prefix}Red": float(rgba[0]), f"{prefix}Green": float(rgba[1]), f"{prefix}Blue": float(rgba[2]),
            f"{prefix}Alpha": float(rgba[3])}


def particle(path, entry):
    """A particle-designer description; the emitter's values come from the entry."""
    e = dict(entry["params"])
    d = {
        "configName": os.path.splitext(os.path.basename(path))[0],
        "maxParticles": int(e["max"]),
        "duration": float(e["duration"]),
        "emitterType": 0,
        "angle": float(e["angle"]), "angleVariance": float(e["angle_var"]),
        "speed": float(e["speed"]), "speedVariance": float(e["speed_var"]),
        "gravityx": float(e.get("gravity", (0, 0))[0]), "gravityy": float(e.get("gravity", (0, 0))[1]),
        "radialAcceleration": 0.0, "radialAccelVariance": 0.0,
        "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0,
        "particleLifespan": float(e["life"]), "particleLifespanVariance": float(e["life_var"]),
        "emissionRate": round(e["max"] / e["life"], 3),
        "startParticleSize": float(e["sizes"][0]), "startParticleSizeVariance": float(e["sizes"][1]),
        "finishParticleSize": float(e["sizes"][2]), "finishParticleSizeVariance": float(e["sizes"][3]),
        "sourcePositionx": 0.0, "sourcePositiony": 0.0,
        "sourcePositionVariancex": float(e["spread"][0]), "sourcePositionVariancey": float(e["spread"][1]),
        "rotationStart": 0.0, "rotationStartVariance": float(e.get("spin", (0, 0))[0]),
        "rotationEnd": 0.0, "rotationEndVariance": float(e.get("spin", (0, 0))[1]),
        "rotatePerSecond": 0.0, "rotatePerSecondVariance": 0.0,
        "maxRadius": 0.0, "maxRadiusVariance": 0.0, "minRadius": 0.0, "minRadiusVariance": 0.0,
        "blendFuncSource": GL_SRC_ALPHA,
        "blendFuncDestination": GL_ONE if e.get("additive") else GL_ONE_MINUS_SRC_ALPHA,
        "textureFileName": e["texture"],
        "yCoordFlipped": 1,
    }
    d.update(colour_keys("startColor", e["start"]))
    d.update(colour_keys("startColorVariance", e.get("start_var", (0, 0, 0, 0))))
    d.update(colour_keys("finishColor", e["finish"]))
    d.update(colour_keys("finishColorVariance", e.get("finish_var", (0, 0, 0, 0))))
    write_plist(path, d)


def texture_star(cv, p):
    paint(cv.ctx, lambda c: path_star(c, cv.w / 2, cv.h / 2 + 1, cv.w / 2 - 1, cv.w / 5), WHITE, outline=False)


def texture_heart(cv, p):
    paint(cv.ctx, lambda c: path_heart(c, cv.w / 2, cv.h / 2 + 1, cv.w * 0.32), WHITE, outline=False)


def texture_dot(cv, p):
    soft_disc(cv.ctx, cv.w / 2, cv.h / 2, cv.w / 2, WHITE, alpha=1.0, inner=0.35)


def texture_drop(cv, p):
    paint(cv.ctx, lambda c: path_drop(c, cv.w / 2, cv.h - cv.w / 2 - 1, cv.w / 2 - 2), WHITE, outline=False)


def texture_puff(cv, p):
    soft_disc(cv.ctx, cv.w / 2, cv.h / 2, cv.w / 2, WHITE, alpha=0.9, inner=0.0)


# ---------------------------------------------------------- sprite sheet

SHEET_FRAME = (64, 96)
SHEET_FRAMES = 4


def shower_sheet_texture(cv, p):
    """Four frames of water falling from a shower head, side by side."""
    ctx = cv.ctx
    fw, fh = SHEET_FRAME
    for i in range(SHEET_FRAMES):
        x0 = i * fw
        for j in range(7):
            x = x0 + 8 + j * 8
            for k in range(4):
                y = ((k * 24 + i * 6 + j * 5) % 88) + 6
                paint(ctx, lambda c: path_drop(c, x, y, 3.2), WATER, outline=False, alpha=0.85)
                highlight(ctx, x - 1, y - 1, 1, 1.5, alpha=0.9)


def shower_sheet_plist(path, entry):
    fw, fh = SHEET_FRAME
    frames = {}
    for i in range(SHEET_FRAMES):
        frames[f"waterShowerHead_{i + 1}.png"] = {
            "frame": f"{{{{{i * fw},0}},{{{fw},{fh}}}}}",
            "offset": "{0,0}",
            "rotated": False,
            "sourceColorRect": f"{{{{0,0}},{{{fw},{fh}}}}}",
            "sourceSize": f"{{{fw},{fh}}}",
        }
    texture = entry["params"]["texture"]
    write_plist(path, {
        "frames": frames,
        "metadata": {
            "format": 2,
            "realTextureFileName": texture,
            "size": f"{{{fw * SHEET_FRAMES},{fh}}}",
            "smartupdate": "$TexturePacker:SmartUpdate:pimbrella-tools$",
            "textureFileName": texture,
        },
    })


# ----------------------------------------------------------------- sounds


def run(*cmd):
    if cmd[0] == "sox":  # repeatable mode: the same dither and noise on every run
        cmd = ("sox", "-R") + cmd[1:]
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def encode_mp3(wav, path, kbps):
    run("lame", "--quiet", "-m", "m", "-b", str(kbps), "--noreplaygain", "--id3v2-only",
        "--tt", os.path.basename(path), wav, path)


def encode_levelled(wav, path, kbps, kind):
    """Levels `wav` as a sound of `kind` and encodes it; the coding takes some
    of a bright sound's energy away, so the level is set again from what the
    MP3 decodes to, until it is within a fifth of a decibel."""
    with tempfile.TemporaryDirectory() as tmp:
        levelled, decoded = os.path.join(tmp, "levelled.wav"), os.path.join(tmp, "decoded.wav")
        x, rate = sounds.read_wav(wav)
        x = sounds.level(x, rate, kind)
        for _ in range(3):
            sounds.write_wav(levelled, x, rate)
            encode_mp3(levelled, path, kbps)
            run("sox", path, "-b", "16", decoded)
            y, yrate = sounds.read_wav(decoded)
            miss = sounds.TARGET_DB[kind] - sounds.loudness_db(y, yrate)
            if abs(miss) < 0.2 and sounds.peak_db(y) <= sounds.PEAK_CEILING_DB + 0.5:  # the coding's overshoot
                return
            x = sounds.level(x * 10 ** (miss / 20), rate, kind, target=sounds.loudness_db(x, rate) + miss)


# Festival with its natural HMM voice (Debian's festival and
# festvox-us-slt-hts). The two interjections get spoken forms of their own:
# the lexicon would read "Hmmm" as a clipped "hm" and "Ooooh" as letters.
FESTIVAL_SETUP = """(voice_cmu_us_slt_arctic_hts)
(lex.add.entry '("hmmm" nil (((hh m m m m) 1))))
(lex.add.entry '("ooooh" nil (((uw uw uw) 1))))
"""

# sox after the voice, in order: 22.05 kHz mono, the silence at both ends
# trimmed, a low cut and some headroom, three semitones up and a little
# quicker (bright, young), a touch of warmth at 250 Hz and air above 3 kHz,
# a small room, and a gentle compander that evens the lines' loudness. Then,
# once the length is known, a second pass: the peak 1.5 dB under full scale,
# short fades so that no clip starts or ends with a click, a little silence.
VOICE_SOX = ["rate", "22050", "channels", "1",
             "silence", "1", "0.02", "0.5%", "reverse", "silence", "1", "0.02", "0.5%", "reverse",
             "highpass", "80", "gain", "-3", "pitch", "300", "tempo", "-s", "1.05", "equalizer", "250", "1.0q", "+2",
             "treble", "+4", "3000", "pad", "0", "0.12", "reverb", "12", "50", "40",
             "compand", "0.01,0.15", "-60,-60,-35,-20,-10,-8,0,-4"]
VOICE_ENDS = ["norm", "-1.5", "fade", "q", "0.01", "-0", "0.06", "pad", "0.03", "0.05"]


def voice(path, entry):
    """A praise line spoken warm and bright (Festival's HMM voice, then sox),
    levelled as a voice; `bend` (sox bend points) gives a line its own tune."""
    p = entry["params"]
    with tempfile.TemporaryDirectory() as tmp:
        setup, line_ = os.path.join(tmp, "setup.scm"), os.path.join(tmp, "line.txt")
        raw, shaped, clean = (os.path.join(tmp, n) for n in ("raw.wav", "shaped.wav", "clean.wav"))
        with open(setup, "w") as f:
            f.write(FESTIVAL_SETUP)
        with open(line_, "w") as f:
            f.write(p["text"] + "\n")
        run("text2wave", "-eval", setup, "-o", raw, line_)
        run("sox", raw, shaped, *VOICE_SOX, *(["bend"] + p["bend"] if p.get("bend") else []))
        run("sox", shaped, clean, *VOICE_ENDS)
        encode_levelled(clean, path, 48, "voice")


def tap(path, entry):
    """A short soft click, levelled as an effect."""
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "raw.wav")
        run("sox", "-n", "-r", "44100", "-c", "1", "-b", "16", raw, "synth", "0.045", "sine", "1500-500",
            "fade", "q", "0.002", "0.045", "0.04", "gain", "-9")
        sounds.level_file(raw, path, "effect")


def effect(path, entry):
    """A short effect made from sox synth commands, concatenated."""
    with tempfile.TemporaryDirectory() as tmp:
        parts = []
        for i, args in enumerate(entry["params"]["parts"]):
            part = os.path.join(tmp, f"p{i}.wav")
            run("sox", "-n", "-r", "44100", "-c", "1", "-b", "16", part, *args)
            parts.append(part)
        joined = os.path.join(tmp, "joined.wav")
        if len(parts) > 1:
            run("sox", *parts, joined)
        else:
            shutil.copy(parts[0], joined)
        encode_levelled(joined, path, 64, "effect")


def synth_mp3(path, entry):
    """One of art_sounds' effects, encoded as MP3."""
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "raw.wav")
        sounds.write_wav(raw, sounds.synthesised(entry["params"]["synth"]))
        encode_levelled(raw, path, 64, "effect")


NOTE_FREQ = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def freq(name):
    n = NOTE_FREQ[name[0]] + (int(name[-1]) - 4) * 12 - 9  # semitones from A4
    return 440.0 * 2 ** (n / 12)


def music(path, entry):
    """A gentle 24 s loop: plucked arpeggios over soft pad chords."""
    chords = [["C3", "E3", "G3", "C4", "E4", "G4", "E4", "C4"],
              ["A2", "C3", "E3", "A3", "C4", "E4", "C4", "A3"],
              ["F2", "A2", "C3", "F3", "A3", "C4", "A3", "F3"],
              ["G2", "B2", "D3", "G3", "B3", "D4", "B3", "G3"]]
    melody = ["E5", "G5", "A5", "G5", "C5", "E5", "D5", "C5", "A4", "C5", "F5", "E5", "D5", "B4", "D5", "G5"]
    step = 0.375
    with tempfile.TemporaryDirectory() as tmp:
        def note(i, name, dur, kind, gain):
            f = os.path.join(tmp, f"{kind}{i}.wav")
            run("sox", "-n", "-r", "22050", "-c", "1", "-b", "16", f, "synth", f"{dur}", kind, f"{freq(name):.2f}",
                "fade", "q", "0.005", f"{dur}", f"{dur * 0.8:.3f}", "gain", str(gain))
            return f
        arp, lead, pad = [], [], []
        i = 0
        for rep in range(2):
            for c, chord in enumerate(chords):
                for n in chord:
                    arp.append(note(i, n, step, "pluck", -14))
                    i += 1
                pad.append(note(i, chord[2], step * 8, "sine", -24))
                i += 1
                for m in melody[c * 4:(c + 1) * 4]:
                    lead.append(note(i, m if rep == 0 else m, step * 2, "pluck", -16))
                    i += 1
        tracks = []
        for name, notes in (("arp", arp), ("lead", lead), ("pad", pad)):
            t = os.path.join(tmp, f"{name}.wav")
            run("sox", *notes, t)
            tracks.append(t)
        mixed = os.path.join(tmp, "mix.wav")
        run("sox", "-m", *tracks, mixed, "norm", "-4", "fade", "t", "0.02", "24", "0.05")
        encode_levelled(mixed, path, 64, "music")


# ------------------------------------------------------------------- font

# Comic Neue Bold: a casual, narrow hand-lettered face, so that the labels'
# texts (e.g. "Privacy Policy" at 20 points in a 135-point box) fit on one line.
FONT_SOURCE = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf"
FONT_DOCS = "/usr/share/doc/fonts-comic-neue"


def font(path, entry):
    shutil.copyfile(FONT_SOURCE, path)


def font_licence(path, entry):
    # Debian's copyright file carries the full SIL Open Font License text.
    with open(os.path.join(FONT_DOCS, "copyright")) as f:
        copyright_text = f.read()
    with open(path, "w") as out:
        out.write("The game's label font (fonts/Marker Felt.ttf) is Comic Neue Bold by Craig Rozynski and\n"
                  "Hrant Papazian, copied unchanged (OpenType outlines) from Debian's fonts-comic-neue package\n"
                  "and saved under the file name that the game loads. It is licensed under the SIL Open Font\n"
                  "License 1.1, whose text is part of the Debian copyright file below.\n\n")
        out.write("=" * 72 + "\nDebian copyright file of fonts-comic-neue\n" + "=" * 72 + "\n")
        out.write(copyright_text)
