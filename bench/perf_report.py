#!/usr/bin/env python3
"""Writes the table of benchmark figures into docs/performance.md.

Reads the results bench/run_all.sh left in its results folder (Google
Benchmark JSON files, the autoplay's peak memory) and replaces the part of
the page between the two "figures" markers; the rest of the page (the notes
written by hand) is kept. A page without the markers gets them appended.

    perf_report.py RESULTS_DIR PAGE [--rounds N] [--peer-note TEXT]
"""
import argparse
import json
import pathlib
import re
import statistics

BEGIN = "<!-- figures:begin (written by bench/run_all.sh; edits here are lost) -->"
END = "<!-- figures:end -->"

SCREENS = [
    "splash", "main screen", "activity strip", "girl face spa", "girl back spa", "girl hand spa",
    "girl leg spa", "girl make-up", "girl dress-up", "boy back spa", "boy salon", "boy face spa",
    "boy dress-up",
]


def load(results, name):
    path = results / f"{name}.json"
    if not path.exists():
        return None
    return json.loads(path.read_text())


def runs(doc, pattern):
    """The benchmark entries whose name matches `pattern`, by name."""
    if not doc:
        return {}
    return {b["name"]: b for b in doc.get("benchmarks", []) if re.search(pattern, b["name"])}


def median_ms(entry):
    return entry["median_us"] / 1000 if entry and "median_us" in entry else None


def one(doc, pattern):
    found = list(runs(doc, pattern).values())
    return found[0] if found else None


def ms(v, digits=None):
    if v is None:
        return "not measured"
    if digits is None:
        digits = 3 if v < 1 else (2 if v < 10 else 1)
    return f"{v:.{digits}f} ms"


def verdict(value, goal):
    if value is None:
        return "not measured"
    return "yes" if value <= goal else "**no**"


def paired(results, rounds, what):
    """(ours, peer, ratio) per round of the paired runs, medians in ms."""
    out = []
    for r in range(1, rounds + 1):
        ours = median_ms(one(load(results, f"pair{r}-ours-{what}"), "drawn"))
        peer = median_ms(one(load(results, f"pair{r}-peer-{what}"), "drawn"))
        if ours is not None and peer is not None:
            out.append((ours, peer, ours / peer))
    return out


def ratio_text(pairs):
    if not pairs:
        return "not measured"
    ratios = [p[2] for p in pairs]
    return f"{statistics.median(ratios):.2f} ({min(ratios):.2f} to {max(ratios):.2f}, {len(ratios)} pairs)"


def runs_text(value, medians):
    if value is None:
        return "not measured"
    if len(medians) < 2:
        return ms(value)
    return f"{ms(value)} (median of {len(medians)} runs, {ms(min(medians))} to {ms(max(medians))})"


def builds(scenes, kind):
    """Median build time in ms for each screen number."""
    out = {}
    for name, entry in runs(scenes, rf"^BM_Build/{kind}/\d+/").items():
        n = int(name.split("/")[2])
        out[n] = median_ms(entry)
    return out


def machine(results, pinning=""):
    doc = load(results, "stroke") or load(results, "frame") or {}
    ctx = doc.get("context", {})
    frame = one(load(results, "frame"), "drawn")
    gl = frame.get("label") if frame else None
    loads = ", ".join(f"{x:.1f}" for x in ctx.get("load_avg", []))
    parts = [f"{ctx.get('date', '?')}", f"{ctx.get('num_cpus', '?')} processors at {ctx.get('mhz_per_cpu', '?')} MHz"]
    if loads:
        parts.append(f"load average at start {loads}")
    if gl:
        parts.append(f"GL: {gl}")
    if pinning:
        parts.append(pinning)
    return "; ".join(parts)


def screens_text(frame):
    """A counted frame: screens of pixels, of which blended, and its batches."""
    total = frame["blended"] + frame["opaque"]
    return f"{total:.2f} ({frame['blended']:.2f} blended), {frame['batches']} batches"


def fill_rows(fill):
    """The worst frame's fill and the largest picture memory, against their goals."""
    if not fill:
        return [("screens of pixels drawn, the worst frame of any screen (at rest or busiest in the autoplay)",
                 "≤ 2.0, ≤ 1.0 blended", "not measured", "", "not measured"),
                ("picture memory on the GPU while a screen runs (largest of 13; peak of the autoplay)", "≤ 40 MB",
                 "not measured", "", "not measured")]
    frames = [(s["n"], f) for s in fill["screens"] for f in (s["rest"], s.get("busiest")) if f]
    n, worst = max(frames, key=lambda nf: nf[1]["blended"] + nf[1]["opaque"])
    n_b, worst_b = max(frames, key=lambda nf: nf[1]["blended"])
    total = worst["blended"] + worst["opaque"]
    within = sum(f["blended"] + f["opaque"] <= 2.0 and f["blended"] <= 1.0 for _, f in frames)
    pictures = {s["n"]: max(s.get("picturesMB", 0), s["restPicturesMB"]) for s in fill["screens"]}
    n_p = max(pictures, key=pictures.get)
    return [("screens of pixels drawn, the worst frame of any screen (at rest or busiest in the autoplay)",
             "≤ 2.0, ≤ 1.0 blended",
             f"{total:.2f} ({SCREENS[n]}); most blended {worst_b['blended']:.2f} ({SCREENS[n_b]}); "
             f"{within} of {len(frames)} frames within", "",
             "yes" if within == len(frames) else "**no**"),
            ("picture memory on the GPU while a screen runs (largest of 13; peak of the autoplay)", "≤ 40 MB",
             f"{pictures[n_p]:.1f} MB ({SCREENS[n_p]}); peak {fill['peakPicturesMB']:.1f} MB", "",
             verdict(max(pictures.values()), 40))]


def fill_table(fill):
    """Per screen: the frame at rest, the busiest frame of the autoplay, picture memory."""
    lines = ["| screen | frame at rest: screens of pixels | busiest frame in the autoplay | "
             "pictures on the GPU (at rest; most while it runs) |", "|---|---|---|---|"]
    for s in fill["screens"]:
        busiest = screens_text(s["busiest"]) if "busiest" in s else "not reached"
        most = f"{s['picturesMB']:.1f} MB" if "picturesMB" in s else "not reached"
        lines.append(f"| {s['n']} {SCREENS[s['n']]} | {screens_text(s['rest'])} | {busiest} | "
                     f"{s['restPicturesMB']:.1f} MB; {most} |")
    return lines


def table(results, rounds, peer_note, pinning="", side=()):
    stroke = load(results, "stroke")
    frame_doc = load(results, "frame")
    scenes = load(results, "scenes")
    startup = load(results, "startup")
    memory = one(load(results, "memory"), "Memory")
    fill = load(results, "overdraw")
    fill_before = load(results, "overdraw-without-savings")

    stroke_pairs, frame_pairs = paired(results, rounds, "stroke"), paired(results, rounds, "frame")
    # The GL figures are the medians over every run of ours (the suite's own
    # and the paired rounds'): a software rasterizer on a shared machine
    # moves a single run by tens of percent.
    gl_stroke_runs = [v for v in [median_ms(one(stroke, "gl_drawn"))] + [p[0] for p in stroke_pairs] if v is not None]
    gl_stroke = statistics.median(gl_stroke_runs) if gl_stroke_runs else None
    gl_stroke_sent = median_ms(one(stroke, "gl_sent"))
    null_stroke = median_ms(one(stroke, "/null/"))
    frame = one(frame_doc, "drawn")
    frame_runs = [v for v in [median_ms(frame)] + [p[0] for p in frame_pairs] if v is not None]
    frame_ms = statistics.median(frame_runs) if frame_runs else None
    frame_sent = median_ms(one(frame_doc, "sent"))
    warm, revisit, cold = builds(scenes, "warm"), builds(scenes, "revisit"), builds(scenes, "cold")
    start_later = median_ms(one(startup, r"/1/"))
    start_first = median_ms(one(startup, r"/0/"))

    maxrss_file = results / "autoplay.maxrss"
    peak_mb = None
    if maxrss_file.exists():
        text = maxrss_file.read_text().split()
        if text and text[-1].isdigit():
            peak_mb = int(text[-1]) / 1024

    def worst(builds_ms):
        if not builds_ms:
            return None, None
        n = max(builds_ms, key=builds_ms.get)
        return builds_ms[n], n

    warm_worst, warm_n = worst(warm)
    cold_worst, cold_n = worst(cold)
    scene_n = int(frame["scene"]) if frame and "scene" in frame else None
    nodes = int(frame["nodes"]) if frame and "nodes" in frame else None

    rows = [
        ("one move event of a covering stroke (20 points, 620 visited points), GL offscreen, until drawn",
         "≤ 0.3 ms", runs_text(gl_stroke, gl_stroke_runs), ratio_text(stroke_pairs), verdict(gl_stroke, 0.3)),
        ("the same on the null renderer (the game's and engine's own cost)",
         "≤ 0.03 ms", ms(null_stroke), "", verdict(null_stroke, 0.03)),
        ("building a screen, warm caches (worst of 13)", "≤ 3 ms each",
         f"{ms(warm_worst)} ({SCREENS[warm_n]})" if warm_n is not None else "not measured", "",
         verdict(warm_worst, 3)),
        ("building a screen, cold caches, to its first frame (worst of 13)", "≤ 30 ms each",
         f"{ms(cold_worst)} ({SCREENS[cold_n]}); {sum(v <= 30 for v in cold.values())} of {len(cold)} within"
         if cold_n is not None else "not measured", "", verdict(cold_worst, 30)),
        (f"a full frame of the heaviest scene ({SCREENS[scene_n] if scene_n is not None else '?'}, "
         f"{nodes} nodes, canvas, every emitter running) at 768 × 1366, until drawn",
         "≤ 4 ms", runs_text(frame_ms, frame_runs), ratio_text(frame_pairs), verdict(frame_ms, 4)),
        ("process start to the first drawn splash frame (a launch after the first)", "≤ 200 ms",
         ms(start_later, 0), "", verdict(start_later, 200)),
        ("the same, first launch (no stored preferences yet)", "≤ 200 ms", ms(start_first, 0), "",
         verdict(start_first, 200)),
        ("peak memory of the whole autoplay with drawing", "≤ 150 MB",
         f"{peak_mb:.0f} MB" if peak_mb is not None else "not measured", "", verdict(peak_mb, 150)),
        ("memory growth over 200 scene changes (resident set, first two tours of the screens to the last two)", "≤ 2 MB",
         f"{memory['rss_growth_kb'] / 1024:.1f} MB (heap in use {memory['heap_growth_kb'] / 1024:+.2f} MB; "
         f"the resident set swings by {memory.get('rss_swing_kb', 0) / 1024:.1f} MB)"
         if memory else "not measured", "",
         verdict(memory["rss_growth_kb"] / 1024 if memory else None, 2)),
    ] + fill_rows(fill)

    lines = [BEGIN, "", f"Measured {machine(results, pinning)}.", "",
             "| figure | goal (median) | measured median | ours / peer | within goal |",
             "|---|---|---|---|---|"]
    lines += [f"| {a} | {b} | {c} | {d} | {e} |" for a, b, c, d, e in rows]
    if peer_note:
        lines += ["", f"Peer: {peer_note}."]
    lines += ["", "Main thread only (the GPU may still draw when the call returns): "
              f"move event {ms(gl_stroke_sent)}, heaviest frame {ms(frame_sent)}.", ""]

    if warm or cold:
        lines += ["| screen | build, warm | build and first frame, revisit | build and first frame, cold |",
                  "|---|---|---|---|"]
        for n in range(len(SCREENS)):
            lines.append(f"| {n} {SCREENS[n]} | {ms(warm.get(n))} | {ms(revisit.get(n))} | {ms(cold.get(n))} |")
        lines.append("")
    if fill:
        lines += ["Fill and picture memory (counts, not timings: the same on any machine; on the 768 × 1366 window, where a screen is its 1 049 088 pixels; "
                  "pictures are the texture cache's GPU copies, the erase canvas's "
                  f"{fill['canvasMB']:.1f} MB apart):", ""]
        lines += fill_table(fill) + [""]
    if fill_before:
        lines += ["The same with the engine's fill savings turned off (`bench_game_overdraw --without-savings`: "
                  "every picture blended and drawn whole, the canvas over the whole window):", ""]
        lines += fill_table(fill_before) + [""]
    if stroke_pairs or frame_pairs:
        lines += ["Paired runs (ours, then the peer, in turn; medians of single events):", "",
                  "| round | move event: ours | peer | ratio | frame: ours | peer | ratio |",
                  "|---|---|---|---|---|---|---|"]
        for i in range(max(len(stroke_pairs), len(frame_pairs))):
            s = stroke_pairs[i] if i < len(stroke_pairs) else (None, None, None)
            f = frame_pairs[i] if i < len(frame_pairs) else (None, None, None)
            cell = lambda v: ms(v) if v is not None else ""
            rat = lambda v: f"{v:.2f}" if v is not None else ""
            lines.append(f"| {i + 1} | {cell(s[0])} | {cell(s[1])} | {rat(s[2])} | "
                         f"{cell(f[0])} | {cell(f[1])} | {rat(f[2])} |")
        lines.append("")
    lines += side_table(results, list(side))
    lines.append(END)
    return "\n".join(lines)


def side_table(results, labels):
    """Each figure of the goals for ours and each earlier build, side by side
    (run_all.sh with BASELINES); ratios are ours over the last build named."""
    if not labels:
        return []
    side = results / "side"

    def read(label, name):
        path = side / label / name
        return path.read_text().strip() if path.exists() else None

    def num(label, name):
        text = read(label, name)
        try:
            return float(text.split()[-1]) if text else None
        except ValueError:
            return None

    def doc(label, name):
        text = read(label, name)
        return json.loads(text) if text else None

    def window(label, n, key):
        d = doc(label, "window.json")
        for s in (d or {}).get("screens", []):
            if s["n"] == n:
                return s.get(key)
        return None

    def fill_worst(label, kind):
        d = doc(label, "overdraw.json")
        if not d:
            return None
        frames = [s[kind] for s in d["screens"] if s.get(kind)]
        return max(f["blended"] + f["opaque"] for f in frames) if frames else None

    def stroke(label, pattern):
        return median_ms(one(doc(label, "stroke.json"), pattern))

    def peer_ratio(label):
        ours, peer = stroke(label, "gl_drawn"), median_ms(one(doc(label, "peer-stroke.json"), "CoverMove/drawn"))
        return ours / peer if ours and peer else None

    def cold_worst(label):
        b = builds(doc(label, "scenes.json"), "cold")
        return max(b.values()) if b else None

    def peak(label):
        v = num(label, "autoplay.maxrss")
        return v / 1024 if v else None

    base = labels[-1]
    rows = [
        ("processor time a frame, main screen at rest, 1080 × 2340 (ms)", lambda l: num(l, "rest1.ms"),
         lambda v, b: v / b <= 0.3, "≤ 0.3 of " + base, 2),
        ("the same, activity strip (ms)", lambda l: num(l, "rest2.ms"), lambda v, b: v / b <= 0.05,
         "≤ 0.05 of " + base, 2),
        ("screens of pixels, worst frame of any screen at rest", lambda l: fill_worst(l, "rest"),
         lambda v, b: v <= 2.0, "≤ 2.0", 2),
        ("screens of pixels, worst busiest frame of any screen", lambda l: fill_worst(l, "busiest"),
         lambda v, b: v <= 2.0, "≤ 2.0", 2),
        ("shown window 768 × 1024, main screen at rest: processor-seconds a second",
         lambda l: window(l, 1, "cpu_per_s"), lambda v, b: v / b <= 0.3, "≤ 0.3 of " + base, 3),
        ("the same, activity strip", lambda l: window(l, 2, "cpu_per_s"), lambda v, b: v / b <= 0.05,
         "≤ 0.05 of " + base, 3),
        ("shown window, main screen: frame interval median (ms)", lambda l: window(l, 1, "median_ms"),
         lambda v, b: abs(v - 16.7) <= 0.5, "16.7 ± 0.5", 2),
        ("shown window, main screen: frame interval 99th percentile (ms)", lambda l: window(l, 1, "p99_ms"),
         lambda v, b: v <= 20, "≤ 20", 2),
        ("shown window, main screen: frames stepped in 5 s", lambda l: window(l, 1, "stepped"), None, "", 0),
        ("cold build to the first frame, worst of 13 (ms)", cold_worst, lambda v, b: v <= 30, "≤ 30", 1),
        ("peak memory of the autoplay with drawing (MB)", peak, lambda v, b: v <= b * 1.02,
         f"no higher than {base} (within 2 %)", 1),
        ("move event until drawn, GL (ms)", lambda l: stroke(l, "gl_drawn"), None, "", 3),
        ("the same, ours / peer", peer_ratio, lambda v, b: v <= 0.6, "≤ 0.6", 2),
        ("move event, null renderer (µs)", lambda l: (stroke(l, "/null/") or 0) * 1000 or None,
         lambda v, b: v <= 5, "≤ 5", 1),
    ]
    head = "| figure | goal | " + " | ".join(labels) + " | within goal |"
    lines = ["Side by side with earlier builds (each program run for ours, then each of them in turn, "
             "pinned alike):", "", head, "|---|---|" + "---|" * len(labels) + "---|"]
    for name, get, ok, goal, digits in rows:
        values = [get(l) for l in labels]
        cells = ["" if v is None else f"{v:.{digits}f}" for v in values]
        mine, b = values[0], values[-1]
        if ok is None or mine is None or (b is None and "of" in goal):
            within = ""
        else:
            within = "yes" if ok(mine, b or 1) else "**no**"
        lines.append(f"| {name} | {goal} | " + " | ".join(cells) + f" | {within} |")
    return lines + [""]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("results", type=pathlib.Path)
    ap.add_argument("page", type=pathlib.Path)
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--peer-note", default="")
    ap.add_argument("--pinning", default="", help="the processors and GL threads the run was held to")
    ap.add_argument("--side", default="", help="the labels of the builds measured side by side, ours first")
    ap.add_argument("--fill-table", action="store_true",
                    help="print the fill and picture table of RESULTS (an overdraw JSON file) and stop")
    args = ap.parse_args()
    if args.fill_table:
        print("\n".join(fill_table(json.loads(args.results.read_text()))))
        return
    block = table(args.results, args.rounds, args.peer_note, args.pinning, args.side.split())
    page = args.page.read_text() if args.page.exists() else "# Performance\n"
    if BEGIN in page and END in page:
        head, rest = page.split(BEGIN, 1)
        tail = rest.split(END, 1)[1]
        page = head + block + tail
    else:
        page = page.rstrip("\n") + "\n\n" + block + "\n"
    args.page.parent.mkdir(parents=True, exist_ok=True)
    args.page.write_text(page)


if __name__ == "__main__":
    main()
