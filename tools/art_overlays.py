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


def turn_phone(cv, p):
    """A friendly phone standing upright: a round pink case, a sky-blue screen
    with a smiling face, a speaker slot and a round button. The game shows it
    lying on its side and turning upright, over a game that waits for it."""
    ctx = cv.ctx
    w, h = cv.w, cv.h
    case = rgb("#ff8fb8")
    paint(ctx, lambda c: path_round_rect(c, 8, 8, w - 16, h - 16, 44), case, width=6,
          outline_colour=rgb("#d9578a"))
    highlight(ctx, w * 0.26, h * 0.1, w * 0.12, h * 0.03, alpha=0.5)
    sx, sy, sw, sh = 30, 62, w - 60, h - 144
    paint(ctx, lambda c: path_round_rect(c, sx, sy, sw, sh, 22), rgb("#c7ecff"), width=4,
          outline_colour=rgb("#7fb8ff"))
    paint(ctx, lambda c: path_round_rect(c, w / 2 - 30, 30, 60, 12, 6), rgb("#d9578a"), outline=False)
    paint(ctx, lambda c: path_circle(c, w / 2, h - 42, 18), rgb("#ffd6e6"), width=4, outline_colour=rgb("#d9578a"))
    # the screen's face: round eyes with a shine, rosy cheeks, a wide smile
    fx, fy = w / 2, sy + sh * 0.45
    for ex in (fx - 40, fx + 40):
        paint(ctx, lambda c: path_circle(c, ex, fy - 18, 13), rgb("#5a3a3a"), outline=False)
        paint(ctx, lambda c: path_circle(c, ex + 4, fy - 23, 4.5), (1, 1, 1), outline=False)
    for bx in (fx - 66, fx + 66):
        paint(ctx, lambda c: path_ellipse(c, bx, fy + 14, 15, 9), rgb("#ffb3c7"), outline=False, alpha=0.9)
    curve(ctx, (fx - 34, fy + 22), (fx - 18, fy + 48), (fx + 18, fy + 48), (fx + 34, fy + 22), rgb("#5a3a3a"),
          width=7)


def turn_arrow(cv, p):
    """Two sunny curved arrows round a circle, both going the clockwise way,
    the way a phone lying on its left side turns upright."""
    ctx = cv.ctx
    w, h = cv.w, cv.h
    cx, cy, r = w / 2, h / 2, min(w, h) / 2 - 40
    fill_colour, edge = rgb("#ffd45c"), rgb("#f2a93b")
    for start in (200, 20):
        a0, a1 = math.radians(start), math.radians(start + 120)
        for colour, width in ((edge, 34), (fill_colour, 24)):
            ctx.new_path()
            ctx.arc(cx, cy, r, a0, a1)
            ctx.set_source_rgb(*colour)
            ctx.set_line_width(width)
            ctx.stroke()
        # the head: a triangle pointing along the circle at the arc's end
        tip = a1 + math.radians(14)
        tx, ty = cx + r * math.cos(tip), cy + r * math.sin(tip)
        bx, by = cx + r * math.cos(a1), cy + r * math.sin(a1)
        nx, ny = math.cos(a1), math.sin(a1)
        paint(ctx, lambda c: path_polygon(c, [(tx, ty), (bx + nx * 34, by + ny * 34), (bx - nx * 34, by - ny * 34)]),
              fill_colour, width=5, outline_colour=edge)
