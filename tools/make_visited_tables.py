#!/usr/bin/python3
"""Makes the visited-point tables of the spa scenes from the body outlines and
writes them as C++ source (game/spa/VisitedTables.h/.cpp).

Each table is laid out in rows across its body area: points run from edge to
edge of the outline at the table's typical spacing, the rows are spaced so
that the table has exactly its row count, the rows that the scenes fix are
placed at their indices, and the extremes of the extent are reached. The
result is checked against visited_specs.py before anything is written.

Usage: /usr/bin/python3 tools/make_visited_tables.py [--check]
  --check  only verify that the committed source matches what would be made.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from outlines import REGIONS  # noqa: E402
from visited_specs import TABLES  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MARGIN = 5.0  # every point lies at least this far inside its outline


def row_intervals(region, y):
    """Inside intervals of the horizontal line at y (margin 0, union of polygons)."""
    spans = []
    for poly in region.polygons:
        xs = []
        n = len(poly)
        for i in range(n):
            (x1, y1), (x2, y2) = poly[i], poly[(i + 1) % n]
            if (y1 > y) != (y2 > y):
                xs.append(x1 + (y - y1) * (x2 - x1) / (y2 - y1))
        xs.sort()
        spans += [(xs[k], xs[k + 1]) for k in range(0, len(xs) - 1, 2)]
    return merge(spans)


def merge(spans):
    spans = sorted(spans)
    out = []
    for a, b in spans:
        if out and a <= out[-1][1]:
            out[-1] = (out[-1][0], max(out[-1][1], b))
        else:
            out.append((a, b))
    return out


def intersect(a_spans, b_spans):
    out = []
    for a0, a1 in a_spans:
        for b0, b1 in b_spans:
            lo, hi = max(a0, b0), min(a1, b1)
            if hi > lo:
                out.append((lo, hi))
    return merge(out)


def eroded_intervals(region, y, x0, x1):
    """Intervals where a point keeps MARGIN from the outline, cut to [x0, x1]."""
    spans = [(x0, x1)]
    for dy in (-MARGIN, 0.0, MARGIN):
        spans = intersect(spans, row_intervals(region, y + dy))
    spans = [(a + MARGIN, b - MARGIN) for a, b in spans if b - a > 2 * MARGIN]
    return [(max(a, x0), min(b, x1)) for a, b in spans if min(b, x1) >= max(a, x0)]


def lay_rows(region, layout, dy):
    """Rows from the top of the extent down, points spread edge to edge."""
    x0, x1, y0, y1 = layout["extent"]
    dx = layout["typical"]
    pts = []
    y = float(y1)
    while y >= y0 - 1e-6:
        for a, b in eroded_intervals(region, y, x0, x1):
            length = b - a
            n = max(1, round(length / dx) + 1)
            if n == 1:
                pts.append(((a + b) / 2, y))
            else:
                step = length / (n - 1)
                pts += [(a + k * step, y) for k in range(n)]
        y -= dy
    return pts


def distance(p, q):
    return math.hypot(p[0] - q[0], p[1] - q[1])


def with_fixed(region, layout, grid):
    """Adds the fixed rows and the extent's extremes, clearing room round them."""
    dx = layout["typical"]
    clear = 0.7 * dx
    fixed = [tuple(map(float, p)) for p in layout["fixed"].values()]
    for extreme in extreme_points(region, layout, fixed + grid):
        fixed.append(extreme)
    kept = [p for p in grid if all(distance(p, f) >= clear for f in fixed)]
    return fixed, kept


def extreme_points(region, layout, pts):
    """One point on each side of the extent that no point reaches yet."""
    x0, x1, y0, y1 = layout["extent"]
    out = []
    sides = [("x", x0, min), ("x", x1, max), ("y", y0, min), ("y", y1, max)]
    for axis, value, pick in sides:
        coord = 0 if axis == "x" else 1
        if any(abs(p[coord] - value) < 0.5 for p in pts + out):
            continue
        lo, hi = (y0, y1) if axis == "x" else (x0, x1)
        best = None
        for t in range(lo, hi + 1):
            cand = (float(value), float(t)) if axis == "x" else (float(t), float(value))
            if region.contains(cand, MARGIN):
                depth = min(abs(t - lo), abs(hi - t))
                if best is None or depth > best[0]:
                    best = (depth, cand)
        if best is None:
            raise SystemExit(f"{layout['key']}: the outline does not reach {axis} = {value}")
        out.append(best[1])
    return out


def nearest(p, pts):
    return min(distance(p, q) for q in pts if q is not p)


def fit_count(region, layout):
    """Row spacing chosen so that the table holds at least its count; the few
    points too many are taken from where the points stand closest."""
    n = layout["count"]
    lo, hi = 4.0, 40.0
    for _ in range(40):
        mid = (lo + hi) / 2
        fixed, grid = with_fixed(region, layout, lay_rows(region, layout, mid))
        if len(fixed) + len(grid) >= n:
            lo = mid
        else:
            hi = mid
    fixed, grid = with_fixed(region, layout, lay_rows(region, layout, lo))
    pts = fill_gaps(region, layout, fixed + grid)
    fixed_set = set(fixed)
    while len(pts) > n:
        candidates = sorted((p for p in pts if p not in fixed_set), key=lambda p: nearest(p, pts))
        victim = next(p for p in candidates if removal_keeps_spacing(layout, pts, p))
        pts.remove(victim)
    return pts, lo


def fill_gaps(region, layout, pts):
    """Where a point stands farther from its nearest neighbour than the scene
    allows, a point is added halfway to that neighbour."""
    if not layout["spacing"]:
        return pts
    hi = layout["spacing"][1] - 0.5
    pts = list(pts)
    for p in list(pts):
        q = min((q for q in pts if q is not p), key=lambda q: distance(p, q))
        if distance(p, q) > hi:
            mid = ((p[0] + q[0]) / 2, (p[1] + q[1]) / 2)
            if region.contains(mid, MARGIN):
                pts.append(mid)
    return pts


def removal_keeps_spacing(layout, pts, victim):
    if not layout["spacing"]:
        return True
    hi = layout["spacing"][1] - 0.5
    rest = [p for p in pts if p is not victim]
    near = [p for p in rest if distance(p, victim) < 2 * hi]
    return all(nearest(p, rest) <= hi for p in near)


def order_rows(pts, layout, dy):
    """Serpentine order: rows top to bottom, alternating direction; then every
    fixed row is swapped to its index."""
    x0, x1, y0, y1 = layout["extent"]
    rows = {}
    for p in pts:
        rows.setdefault(round((y1 - p[1]) / dy), []).append(p)
    ordered = []
    for k, key in enumerate(sorted(rows)):
        ordered += sorted(rows[key], reverse=bool(k % 2))
    for index, p in layout["fixed"].items():
        j = ordered.index(tuple(map(float, p)))
        ordered[index], ordered[j] = ordered[j], ordered[index]
    return ordered


def build_table(layout):
    region = REGIONS[layout["key"]]
    pts, dy = fit_count(region, layout)
    ordered = order_rows(pts, layout, dy)
    table = [(int(round(x)), int(round(y))) for x, y in ordered]
    problems = check_table(layout, table, region)
    if problems:
        raise SystemExit(f"{layout['key']}: " + "; ".join(problems))
    return table, dy


def check_table(layout, table, region):
    problems = []
    x0, x1, y0, y1 = layout["extent"]
    if len(table) != layout["count"]:
        problems.append(f"{len(table)} rows, not {layout['count']}")
    for i, p in layout["fixed"].items():
        if table[i] != tuple(p):
            problems.append(f"row {i} is {table[i]}, not {p}")
    if len(set(table)) != len(table):
        problems.append("duplicate rows")
    xs, ys = [p[0] for p in table], [p[1] for p in table]
    if (min(xs), max(xs), min(ys), max(ys)) != (x0, x1, y0, y1):
        problems.append(f"extent {(min(xs), max(xs), min(ys), max(ys))}")
    outside = [p for p in table if not region.contains(p, MARGIN - 1)]
    if outside:
        problems.append(f"{len(outside)} points off the outline, e.g. {outside[:3]}")
    if layout["spacing"]:
        lo, hi = layout["spacing"]
        fp = [tuple(map(float, p)) for p in table]
        nn = [nearest(p, fp) for p in fp]
        bad = [(table[i], round(d, 1)) for i, d in enumerate(nn) if not lo <= d <= hi]
        if bad:
            problems.append(f"{len(bad)} points with nearest neighbour outside {lo}..{hi}: {bad[:4]}")
    return problems


HEADER = """\
// Visited-point tables of the spa scenes: fixed points in the 768 x 1024
// design frame that trace and fill each treated body area. A scene places
// point i at (W/2 - 384 + x, H/2 - 512 + y).
//
// Generated by tools/make_visited_tables.py from the body outlines that the
// pictures are drawn from; regenerate rather than edit.
#pragma once

#include <span>

struct VisitedPoint {
    float x;
    float y;
};

"""


def emit(tables):
    decls = "".join(f"// {layout['scene']}: {layout['count']} points.\n"
                    f"std::span<const VisitedPoint> {layout['accessor']}();\n"
                    for layout, _ in tables)
    header = HEADER + decls
    body = ["// Generated by tools/make_visited_tables.py; see VisitedTables.h.\n",
            '#include "spa/VisitedTables.h"\n\nnamespace {\n']
    for layout, table in tables:
        name = "k" + layout["accessor"][0].upper() + layout["accessor"][1:]
        body.append(f"\nconstexpr VisitedPoint {name}[] = {{\n")
        for k in range(0, len(table), 8):
            row = ", ".join(f"{{{x}, {y}}}" for x, y in table[k:k + 8])
            body.append(f"    {row},\n")
        body.append("};\n")
    body.append("\n}  // namespace\n")
    for layout, _ in tables:
        name = "k" + layout["accessor"][0].upper() + layout["accessor"][1:]
        body.append(f"\nstd::span<const VisitedPoint> {layout['accessor']}() {{ return {name}; }}\n")
    return header, "".join(body)


def main():
    check_only = "--check" in sys.argv
    tables = []
    for layout in TABLES:
        table, dy = build_table(layout)
        fp = [tuple(map(float, p)) for p in table]
        nn = sorted(nearest(p, fp) for p in fp)
        print(f"{layout['key']:10s} {len(table)} rows, row spacing {dy:.1f}, "
              f"nearest neighbour {nn[0]:.1f} / median {nn[len(nn) // 2]:.1f} / max {nn[-1]:.1f}")
        tables.append((layout, table))
    header, source = emit(tables)
    out_dir = os.path.join(ROOT, "game", "spa")
    paths = {os.path.join(out_dir, "VisitedTables.h"): header,
             os.path.join(out_dir, "VisitedTables.cpp"): source}
    if check_only:
        stale = [p for p, text in paths.items()
                 if not os.path.exists(p) or open(p).read() != text]
        if stale:
            raise SystemExit("out of date: " + ", ".join(stale))
        print("visited tables up to date")
        return
    os.makedirs(out_dir, exist_ok=True)
    for p, text in paths.items():
        with open(p, "w") as f:
            f.write(text)
        print("wrote", os.path.relpath(p, ROOT))


if __name__ == "__main__":
    main()
