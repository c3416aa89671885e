"""The pictures laid over the scenes: the grown-ups' gate (its panel, the
number buttons and the close button) and the camera button, in the style of
the round buttons of art_tools."""

import math
import random

import art_tools as tools
from art import paint, path_heart, path_round_rect, rgb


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
