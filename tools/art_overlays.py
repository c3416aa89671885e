"""The pictures laid over the scenes: the grown-ups' gate (its panel, the
number keys, the close button and its gentle "not now") and the camera button,
in the style of the round buttons of art_tools."""

import math
import random

import art_tools as tools
from art import curve, highlight, line, paint, path_circle, path_ellipse, path_heart, path_polygon, path_round_rect, rgb


def icon_camera(ctx, p):
    ctx.new_path()
    path_round_rect(ctx, -24, -12, 48, 32, 7)
    path_round_rect(ctx, -11, -19, 22, 10, 3)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()
    ctx.new_path()
    ctx.arc(0, 4, 11, 0, 2 * math.pi)
    ctx.set_source_rgb(*rgb("#7fb8ff"))
    ctx.fill()
    ctx.new_path()
    ctx.arc(0, 4, 5, 0, 2 * math.pi)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()


def icon_cross(ctx, p):
    ctx.new_path()
    for a, b in (((-14, -14), (14, 14)), ((14, -14), (-14, 14))):
        ctx.move_to(*a)
        ctx.line_to(*b)
    ctx.set_source_rgb(1, 1, 1)
    ctx.set_line_width(9)
    ctx.set_line_cap(1)  # round
    ctx.stroke()


def icon_none(ctx, p):
    """A plain button: the game writes its number on it."""


tools.ICONS.update({"camera": icon_camera, "cross": icon_cross, "none": icon_none})


def gate_panel(cv, p):
    """A soft rounded card with a frame and a few hearts, behind the gate's question."""
    ctx = cv.ctx
    w, h = cv.w, cv.h
    paint(ctx, lambda c: path_round_rect(c, 10, 16, w - 20, h - 22, 48), rgb("#e89bb6"), outline=False)
    paint(ctx, lambda c: path_round_rect(c, 10, 8, w - 20, h - 22, 48), rgb("#fff6fa"), width=7,
          outline_colour=rgb("#ff9ec7"))
    rng = random.Random(22)
    for _ in range(14):
        x, y = rng.uniform(40, w - 40), rng.uniform(40, h - 40)
        if 60 < x < w - 60 and 50 < y < h - 60:
            continue  # the hearts keep to the rim, away from the text and the buttons
        paint(ctx, lambda c: path_heart(c, x, y, rng.uniform(5, 9)), rgb("#ffd6e6"), outline=False)


def gate_not_now(cv, p):
    """A round, smiling sun with closed eyes beside a small sand glass: not this
    time, wait a moment; nothing in it scolds."""
    ctx = cv.ctx
    w, h = cv.w, cv.h
    cx, cy, r = w * 0.38, h / 2, h / 2 - 20
    for i in range(10):  # short soft rays
        a = i * math.pi / 5 + math.pi / 10
        inner, outer = r + 6, r + 12
        line(ctx, [(cx + inner * math.cos(a), cy + inner * math.sin(a)),
                   (cx + outer * math.cos(a), cy + outer * math.sin(a))], rgb("#ffc94d"), width=6)
    paint(ctx, lambda c: path_circle(c, cx, cy, r), rgb("#ffe27a"), width=5, outline_colour=rgb("#f2a93b"))
    highlight(ctx, cx - r * 0.38, cy - r * 0.45, r * 0.3, r * 0.14, alpha=0.5)
    for ex in (cx - r * 0.36, cx + r * 0.36):  # eyes closed in a smile
        curve(ctx, (ex - 12, cy - 6), (ex - 6, cy + 4), (ex + 6, cy + 4), (ex + 12, cy - 6), rgb("#7a4a2a"), width=5)
    for bx in (cx - r * 0.58, cx + r * 0.58):
        paint(ctx, lambda c: path_ellipse(c, bx, cy + r * 0.2, 13, 8), rgb("#ffb3c7"), outline=False, alpha=0.8)
    curve(ctx, (cx - 18, cy + r * 0.36), (cx - 8, cy + r * 0.46), (cx + 8, cy + r * 0.46), (cx + 18, cy + r * 0.36),
          rgb("#7a4a2a"), width=5)
    # the sand glass: two frames, sand mostly still on top
    gx, gy, gw, gh = w * 0.82, h / 2, 30, 52
    paint(ctx, lambda c: path_polygon(c, [(gx - gw, gy - gh), (gx + gw, gy - gh), (gx + 4, gy), (gx + gw, gy + gh),
                                          (gx - gw, gy + gh), (gx - 4, gy)]), rgb("#e8f4ff"), width=4,
          outline_colour=rgb("#7fb8ff"))
    paint(ctx, lambda c: path_polygon(c, [(gx - gw * 0.7, gy - gh * 0.55), (gx + gw * 0.7, gy - gh * 0.55),
                                          (gx + 3, gy - 3), (gx - 3, gy - 3)]), rgb("#ffc94d"), outline=False)
    paint(ctx, lambda c: path_polygon(c, [(gx - gw * 0.35, gy + gh - 4), (gx + gw * 0.35, gy + gh - 4),
                                          (gx, gy + gh * 0.7)]), rgb("#ffc94d"), outline=False)
    for y in (gy - gh - 6, gy + gh + 6):
        paint(ctx, lambda c: path_round_rect(c, gx - gw - 8, y - 6, 2 * gw + 16, 12, 6), rgb("#c98bd9"), width=3)
