"""Backgrounds, the front screens' pictures and buttons, and the activity
cards. Backgrounds are BG_W x BG_H and drawn in design points with the screen
centre at the picture's centre: at the 768-point width they fill every screen
from 3:4 (H = 1024) up to 21:9 (H = 1792), and what only taller screens show
is drawn as part of the room, not stretched."""

import math
import os
import random

import cairo
from PIL import Image

from art import (INK, LEAF, LILAC, MINT, ORANGE, PINK, ROSE, SKY, SUN, WATER, WHITE, WOOD, curve, darker,
                 highlight, lighter, line, mix, paint, path_capsule, path_circle, path_drop, path_ellipse,
                 path_heart, path_polygon, path_round_rect, path_smooth, path_star, rgb, soft_disc, text)

BG_W, BG_H = 768, 1792
TOP, BOTTOM = 512 + BG_H // 2, 512 - BG_H // 2  # design y range of a background
# What taller screens show above the design height: up to y = 1194 on 16:9,
# 1344 on 19.5:9. The scenes' corner buttons stand 60 points below the top,
# at x < 250 and x > 658, so a room's things there keep to the middle.
SHELF_Y = 1080           # a wall shelf's top: its things stand in 1080..1175
GARLAND_Y = (1335, 1292)  # a garland's ends and lowest point (flags hang 40 below)


def wall(ctx, colour, stripe=None, stripe_w=48):
    ctx.set_source_rgb(*colour)
    ctx.paint()
    if stripe:
        for x in range(0, 800, stripe_w * 2):
            ctx.new_path()
            ctx.rectangle(x, BOTTOM, stripe_w, TOP - BOTTOM)
            ctx.set_source_rgba(*stripe, 0.5)
            ctx.fill()


def bokeh(ctx, rng, colour, count, area=(0, BOTTOM, 768, TOP)):
    for _ in range(count):
        x, y = rng.uniform(area[0], area[2]), rng.uniform(area[1], area[3])
        soft_disc(ctx, x, y, rng.uniform(14, 40), colour, alpha=rng.uniform(0.25, 0.5), inner=0.6)


def plant(ctx, x, y, scale=1.0):
    for a in (-40, -15, 10, 35):
        ang = math.radians(90 + a)
        tip = (x + math.cos(ang) * 90 * scale, y + 40 * scale + math.sin(ang) * 90 * scale)
        paint(ctx, lambda c: path_smooth(c, [(x, y + 30 * scale), ((x + tip[0]) / 2 - 14 * scale, (y + tip[1]) / 2),
                                             tip, ((x + tip[0]) / 2 + 14 * scale, (y + tip[1]) / 2)]), LEAF, width=3)
    paint(ctx, lambda c: path_polygon(c, [(x - 34 * scale, y + 40 * scale), (x + 34 * scale, y + 40 * scale),
                                          (x + 24 * scale, y - 30 * scale), (x - 24 * scale, y - 30 * scale)]),
          ORANGE, width=4)


def candle(ctx, x, y):
    paint(ctx, lambda c: path_round_rect(c, x - 18, y - 40, 36, 60, 8), rgb("#fff4e0"), width=3)
    paint(ctx, lambda c: path_drop(c, x, y + 30, 7, y_down=False), SUN, width=2)
    soft_disc(ctx, x, y + 34, 34, SUN, alpha=0.35, inner=0.2)


def flower(ctx, x, y, col, r=12):
    for j in range(5):
        b = 2 * math.pi * j / 5
        paint(ctx, lambda c: path_circle(c, x + math.cos(b) * r, y + math.sin(b) * r, r * 0.85), col, width=2.5)
    paint(ctx, lambda c: path_circle(c, x, y, r * 0.6), SUN, width=2)


def wall_shelf(ctx, x0, x1, y):
    """A short wooden shelf on the wall, its top at y, with two brackets."""
    for bx in (x0 + 30, x1 - 30):
        paint(ctx, lambda c: path_polygon(c, [(bx - 6, y - 10), (bx + 6, y - 10), (bx + 6, y - 46)]), darker(WOOD, 0.9),
              width=2.5)
    paint(ctx, lambda c: path_round_rect(c, x0 - 10, y - 16, x1 - x0 + 20, 16, 6), WOOD, width=3)


def towel_rolls(ctx, x, y, colour):
    """Three rolled towels stacked as a pyramid on a shelf at y."""
    for dx, dy in ((0, 22), (44, 22), (22, 62)):
        paint(ctx, lambda c: path_circle(c, x + dx, y + dy, 21), colour, width=3)
        paint(ctx, lambda c: path_circle(c, x + dx, y + dy, 9), darker(colour, 0.9), width=2)


def jar(ctx, x, y, colour):
    paint(ctx, lambda c: path_round_rect(c, x - 22, y, 44, 56, 12), lighter(colour, 0.3), width=3)
    paint(ctx, lambda c: path_round_rect(c, x - 16, y + 52, 32, 14, 5), WOOD, width=2.5)
    highlight(ctx, x - 10, y + 30, 4, 14, rotation_deg=0, alpha=0.7)


def garland(ctx, y_ends, y_mid, colour):
    """A string of little flags sagging across the room under the ceiling."""
    def y_at(x):
        t = x / 768
        return y_ends - (y_ends - y_mid) * 4 * t * (1 - t)
    line(ctx, [(x, y_at(x)) for x in range(-20, 800, 16)], darker(WOOD, 0.8), 3)
    colours = [colour, SUN, MINT, LILAC, WHITE]
    for k, x in enumerate(range(30, 768, 60)):
        y = y_at(x) - 2
        col = colours[k % len(colours)]
        paint(ctx, lambda c: path_polygon(c, [(x - 18, y), (x + 18, y), (x, y - 40)]), col, width=2.5)


def spa_bed(ctx, x0, x1, y0, y1, colour, pillow=None):
    paint(ctx, lambda c: path_round_rect(c, x0 - 16, y0 - 24, x1 - x0 + 32, y1 - y0 + 30, 60), darker(colour, 0.85),
          width=4)
    paint(ctx, lambda c: path_round_rect(c, x0, y0, x1 - x0, y1 - y0, 50), colour, width=4)
    for k in range(1, 4):
        line(ctx, [(x0 + 30, y0 + k * (y1 - y0) / 4), (x1 - 30, y0 + k * (y1 - y0) / 4)], darker(colour, 0.92), 3)
    if pillow:
        paint(ctx, lambda c: path_ellipse(c, *pillow), lighter(colour, 0.5), width=4)


def spa_room(cv, p):
    ctx = cv.ctx
    rng = random.Random(p.get("seed", 1))
    wall(ctx, p["wall"], p.get("stripe"))
    # floor tiles at the bottom and a warm band across the middle
    ctx.new_path()
    ctx.rectangle(0, BOTTOM, 768, 280 - BOTTOM)
    ctx.set_source_rgb(*p["floor"])
    ctx.fill()
    for x in range(0, 800, 64):
        line(ctx, [(x, BOTTOM), (x, 280)], darker(p["floor"], 0.9), 3)
    for y in range(int(BOTTOM), 280, 64):
        line(ctx, [(0, y), (768, y)], darker(p["floor"], 0.9), 3)
    bokeh(ctx, rng, WHITE, 30)
    kind = p["kind"]
    if kind == "back":
        spa_bed(ctx, p["bed_x"][0], p["bed_x"][1], 170, 920, p["bed"], pillow=(p["bed_x"][2], 800, 110, 60))
    elif kind == "face":
        spa_bed(ctx, 90, 680, 120, 960, p["bed"], pillow=(p["bed_x"][2], 800, 250, 130))
    elif kind == "limb":
        spa_bed(ctx, 40, 728, 230, 900, p["bed"])
    for x, y in ((64, 350), (704, 350)):
        candle(ctx, x, y)
    # Above the 1024-point screen, seen on taller screens only, and kept
    # between the corner buttons: a shelf of towels, a plant and a jar that
    # 16:9 screens show whole, and a garland that 19.5:9 screens show.
    wall_shelf(ctx, 280, 620, SHELF_Y)
    towel_rolls(ctx, 305, SHELF_Y, lighter(p.get("flower", PINK), 0.35))
    plant(ctx, 460, SHELF_Y + 21, 0.7)
    jar(ctx, 575, SHELF_Y, p.get("stripe") or WHITE)
    garland(ctx, *GARLAND_Y, p.get("flower", PINK))


def barber(cv, p):
    ctx = cv.ctx
    wall(ctx, rgb("#bfe8e0"), rgb("#a8ddd3"), 36)
    ctx.new_path()
    ctx.rectangle(0, BOTTOM, 768, 230 - BOTTOM)
    ctx.set_source_rgb(*rgb("#f4f0e8"))
    ctx.fill()
    for i, x in enumerate(range(0, 800, 48)):
        for j, y in enumerate(range(int(BOTTOM), 230, 48)):
            if (i + j) % 2:
                ctx.new_path()
                ctx.rectangle(x, y, 48, 48)
                ctx.set_source_rgb(*rgb("#3a4a5a"))
                ctx.fill()
    # mirror behind the boy
    paint(ctx, lambda c: path_ellipse(c, 385, 690, 290, 350), WOOD, width=5)
    paint(ctx, lambda c: path_ellipse(c, 385, 690, 262, 322), rgb("#e8f6ff"), width=4)
    for k in (-1, 1):
        line(ctx, [(385 + k * 140, 900), (385 + k * 40, 990)], WHITE, 14, alpha=0.6)
    # barber pole and a shelf with bottles
    paint(ctx, lambda c: path_round_rect(c, 700, 420, 44, 300, 20), WHITE, width=4)
    ctx.save()
    ctx.new_path()
    path_round_rect(ctx, 700, 420, 44, 300, 20)
    ctx.clip()
    for y in range(380, 760, 40):
        ctx.new_path()
        path_polygon(ctx, [(700, y), (744, y + 30), (744, y + 48), (700, y + 18)])
        ctx.set_source_rgb(*rgb("#ff5a5f"))
        ctx.fill()
    ctx.restore()
    for cap_y in (420, 720):
        paint(ctx, lambda c: path_round_rect(c, 694, cap_y - 14, 56, 22, 8), rgb("#c9d3de"), width=3)
    # kept off the picture's edge: a turned window carries the edge on beside it
    paint(ctx, lambda c: path_round_rect(c, 12, 520, 96, 18, 6), WOOD, width=3)
    for i, col in enumerate([SKY, PINK, MINT]):
        paint(ctx, lambda c: path_round_rect(c, 22 + i * 28, 538, 22, 54, 6), col, width=3)
    # above the 1024-point screen (and the mirror), between the corner
    # buttons: a shelf of towels and bottles, and a garland
    wall_shelf(ctx, 280, 620, SHELF_Y + 20)
    towel_rolls(ctx, 305, SHELF_Y + 20, WHITE)
    for i, col in enumerate([SKY, PINK, MINT, SUN]):
        paint(ctx, lambda c: path_round_rect(c, 430 + i * 46, SHELF_Y + 20, 30, 70 - (i % 2) * 16, 8), col, width=3)
    garland(ctx, *GARLAND_Y, RED)


def dress_room(cv, p):
    ctx = cv.ctx
    rng = random.Random(p.get("seed", 3))
    wall(ctx, p["wall"], p.get("stripe"), 40)
    ctx.new_path()
    ctx.rectangle(0, BOTTOM, 768, 400 - BOTTOM)
    ctx.set_source_rgb(*p["floor"])
    ctx.fill()
    for x in range(-200, 1000, 90):
        line(ctx, [(x, 400), (x - 160, BOTTOM)], darker(p["floor"], 0.9), 3)
    if p.get("spot"):
        soft_disc(ctx, 400, 700, 330, WHITE, alpha=0.55, inner=0.6)
        paint(ctx, lambda c: path_ellipse(c, 400, 420, 200, 40), lighter(p["floor"], 0.3), width=3)
    if p.get("curtains"):
        for s in (0, 1):
            x = 0 if s == 0 else 768
            pts = [(x, TOP), (x + (120 if s == 0 else -120), TOP), (x + (60 if s == 0 else -60), 700),
                   (x + (90 if s == 0 else -90), 300), (x, 300)]
            paint(ctx, lambda c: path_smooth(c, pts), p["curtains"], width=4)
    if p.get("mirror"):
        cx, cy, r = p["mirror"]
        paint(ctx, lambda c: path_circle(c, cx, cy, r + 28), WOOD, width=5)
        paint(ctx, lambda c: path_circle(c, cx, cy, r), rgb("#f0f8ff"), width=4)
        for i in range(14):
            a = 2 * math.pi * i / 14
            bx, by = cx + math.cos(a) * (r + 14), cy + math.sin(a) * (r + 14)
            soft_disc(ctx, bx, by, 22, SUN, alpha=0.6, inner=0.3)
            paint(ctx, lambda c: path_circle(c, bx, by, 9), rgb("#fff6c8"), width=2)
    garland(ctx, *GARLAND_Y, lighter(p["wall"], 0.2) if not p.get("curtains") else p["curtains"])
    deco = p.get("deco", "hearts")
    for _ in range(22):
        x, y = rng.uniform(20, 748), rng.uniform(420, TOP)
        col = rng.choice([WHITE, lighter(p["wall"], 0.6)])
        if deco == "stars":
            paint(ctx, lambda c: path_star(c, x, y, rng.uniform(8, 16), 5), col, outline=False, alpha=0.8)
        else:
            paint(ctx, lambda c: path_heart(c, x, y, rng.uniform(6, 12), y_down=False), col, outline=False, alpha=0.8)


# The main screen's "Privacy Policy" label (white) stands 65 points from the
# right edge and 20 below the top on every screen height: in the picture's
# design points a column right of x = 620 from y = 990 (H = 1024) up to the
# top. The sky there is deep enough for white text and kept free of clouds.
LABEL_COLUMN = (620, 990)


def in_label_column(x, y, r=0):
    return x + r > LABEL_COLUMN[0] and y + r > LABEL_COLUMN[1]


def cloud(ctx, cx, cy, s, alpha=0.9):
    """Four puffs drawn as one shape, then laid on the sky see-through."""
    ctx.push_group()
    for dx, dy, r in ((-50, 0, 40), (0, 20, 55), (55, 0, 42), (10, -15, 45)):
        paint(ctx, lambda c: path_circle(c, cx + dx * s, cy + dy * s, r * s), WHITE, outline=False)
    ctx.pop_group_to_source()
    ctx.paint_with_alpha(alpha)


def rainbow(ctx, cx, cy, r, band=16):
    for k, col in enumerate([RED, ORANGE, SUN, LEAF, WATER, LILAC]):
        ctx.new_path()
        ctx.arc(cx, cy, r - k * band, 0, math.pi)
        ctx.set_source_rgba(*col, 0.75)
        ctx.set_line_width(band)
        ctx.stroke()


def sky_screen(cv, p):
    ctx = cv.ctx
    g = cairo.LinearGradient(0, TOP, 0, BOTTOM)
    for y, colour in p["sky"]:
        g.add_color_stop_rgb((TOP - y) / (TOP - BOTTOM), *rgb(colour))
    ctx.set_source(g)
    ctx.paint()
    rng = random.Random(p.get("seed", 5))
    if p.get("stripes"):
        for x in range(-BG_H - 120, 800, 120):
            ctx.new_path()
            path_polygon(ctx, [(x, BOTTOM), (x + 60, BOTTOM), (x + 60 + BG_H, TOP), (x + BG_H, TOP)])
            ctx.set_source_rgba(1, 1, 1, 0.18)
            ctx.fill()
    if p.get("rainbow"):
        rainbow(ctx, *p["rainbow"])
    for cx, cy, s in p["clouds"]:
        cloud(ctx, cx, cy, s)
    for _ in range(int(40 * BG_H / 1664)):
        x, y, r = rng.uniform(0, 768), rng.uniform(BOTTOM, TOP), rng.uniform(8, 26)
        if p.get("label") and in_label_column(x, y, r):
            continue
        ctx.new_path()
        path_circle(ctx, x, y, r)
        ctx.set_source_rgba(1, 1, 1, 0.3)
        ctx.fill_preserve()
        ctx.set_source_rgba(1, 1, 1, 0.8)
        ctx.set_line_width(2)
        ctx.stroke()
        highlight(ctx, x - r * 0.3, y + r * 0.3, r * 0.25, r * 0.14, rotation_deg=25, alpha=0.9)
    if p.get("ground"):
        meadow(ctx, rng)


def meadow(ctx, rng):
    """Green hills from the horizon down to the picture's foot, with flowers
    and bushes all the way down (tall screens show far below the kids)."""
    paint(ctx, lambda c: path_smooth(c, [(-100, 300), (200, 360), (500, 330), (868, 370), (868, BOTTOM - 50),
                                         (-100, BOTTOM - 50)]), rgb("#bfe9a8"), width=4)
    paint(ctx, lambda c: path_smooth(c, [(-100, 40), (260, 90), (560, 20), (868, 70), (868, BOTTOM - 50),
                                         (-100, BOTTOM - 50)]), rgb("#aee09a"), width=3)
    for x, y, s in ((90, -60, 1.0), (690, -150, 1.1), (330, -300, 0.9)):
        for dx, dy, r in ((-30, 0, 30), (0, 14, 36), (32, 0, 28)):
            paint(ctx, lambda c: path_circle(c, x + dx * s, y + dy * s, r * s), rgb("#8fd07f"), width=3)
    for band_top, band_bottom in ((300, 120), (20, BOTTOM + 20)):
        for x in range(20, 768, 70):
            y = rng.uniform(band_bottom, band_top)
            flower(ctx, x + rng.uniform(-10, 10), y, rng.choice([PINK, SUN, LILAC, WHITE]), 9)


# ------------------------------------------------------------ front end


def logo(cv, p):
    ctx = cv.ctx
    w, h = cv.w, cv.h
    cx = w / 2
    # a little umbrella with drops
    ctx.new_path()
    ctx.arc(cx, 130, 90, math.pi, 2 * math.pi)
    for i in range(4):
        ctx.arc_negative(cx + 67.5 - 45 * i, 130, 22.5, 0, math.pi)
    ctx.close_path()
    ctx.set_source_rgb(*PINK)
    ctx.fill_preserve()
    ctx.set_source_rgb(*darker(PINK))
    ctx.set_line_width(5)
    ctx.stroke()
    line(ctx, [(cx, 130), (cx, 190)], INK, 6)
    ctx.new_path()
    ctx.arc(cx - 12, 190, 12, 0, math.pi)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(6)
    ctx.stroke()
    for dx, dy in ((-120, 80), (120, 90), (-100, 150), (110, 160)):
        paint(ctx, lambda c: path_drop(c, cx + dx, dy, 8), WATER, width=2.5)
    text(ctx, "Quindlemoor", cx, 245, 52, rgb("#ff6f9c"), outline=WHITE, outline_width=8)
    text(ctx, "games", cx, 284, 24, rgb("#8a6bd0"))


def title(cv, p):
    ctx = cv.ctx
    w, h = cv.w, cv.h
    rng = random.Random(2)
    for _ in range(10):
        x, y, r = rng.uniform(20, w - 20), rng.uniform(20, h - 20), rng.uniform(8, 18)
        ctx.new_path()
        path_circle(ctx, x, y, r)
        ctx.set_source_rgba(1, 1, 1, 0.6)
        ctx.fill_preserve()
        ctx.set_source_rgba(*SKY, 0.9)
        ctx.set_line_width(2)
        ctx.stroke()
    text(ctx, "Pimbrella", w / 2 + 4, h / 2 + 8, 104, darker(ROSE, 0.7), outline=darker(ROSE, 0.7), outline_width=22)
    text(ctx, "Pimbrella", w / 2, h / 2, 104, rgb("#ff6f9c"), outline=WHITE, outline_width=16)
    text(ctx, "spa & dress-up", w / 2, h - 22, 28, rgb("#7a5ad0"), outline=WHITE, outline_width=6)
    paint(ctx, lambda c: path_star(c, 40, 40, 22, 9), SUN, width=3)
    paint(ctx, lambda c: path_star(c, w - 40, 50, 18, 7), SUN, width=3)


def play_button(cv, p):
    ctx = cv.ctx
    w = cv.w
    c, r = w / 2, w / 2 - 14
    glow = p.get("glow", False)
    if glow:
        soft_disc(ctx, c, c, w / 2, SUN, alpha=0.8, inner=0.6)
    col = rgb("#7fdc8a") if not glow else rgb("#9ff0a8")
    paint(ctx, lambda k: path_circle(k, c, c + 5, r), darker(col, 0.75), outline=False)
    paint(ctx, lambda k: path_circle(k, c, c, r), col, width=6)
    highlight(ctx, c - r * 0.35, c - r * 0.45, r * 0.35, r * 0.15, rotation_deg=-20, alpha=0.6)
    paint(ctx, lambda k: path_polygon(k, [(c - r * 0.3, c - r * 0.45), (c - r * 0.3, c + r * 0.45),
                                          (c + r * 0.5, c)]), WHITE, width=4, outline_colour=darker(col, 0.6))
    text(ctx, "PLAY", c, c + r + 2, 26, WHITE, outline=darker(col, 0.6), outline_width=6)


def bubble(cv, p):
    """A soap bubble blown by a tap on the title's sky: as the sky's own,
    a pale film, a blue rim and a bright window, with a faint rainbow sheen."""
    ctx = cv.ctx
    c = cv.w / 2
    r = c - 4
    ctx.new_path()
    path_circle(ctx, c, c, r)
    ctx.set_source_rgba(1, 1, 1, 0.45)
    ctx.fill_preserve()
    ctx.set_source_rgba(0.55, 0.75, 0.95, 0.95)
    ctx.set_line_width(r * 0.1)
    ctx.stroke()
    ctx.new_path()
    ctx.arc(c, c, r * 0.8, math.radians(20), math.radians(110))
    ctx.set_source_rgba(1.0, 0.7, 0.85, 0.7)
    ctx.set_line_width(r * 0.08)
    ctx.stroke()
    highlight(ctx, c - r * 0.38, c - r * 0.38, r * 0.3, r * 0.17, alpha=0.95)
    highlight(ctx, c + r * 0.45, c + r * 0.3, r * 0.08, r * 0.05, alpha=0.8)


def bubble_pop(cv, p):
    """The bubble bursting: a ring of droplets flying apart and short
    sparks between them, as a child's picture of a pop."""
    ctx = cv.ctx
    c = cv.w / 2
    for k in range(12):
        a = 2 * math.pi * k / 12
        if k % 2 == 0:
            x, y = c + c * 0.72 * math.cos(a), c + c * 0.72 * math.sin(a)
            ctx.new_path()
            path_circle(ctx, x, y, c * 0.1)
            ctx.set_source_rgba(1, 1, 1, 0.9)
            ctx.fill_preserve()
            ctx.set_source_rgba(0.55, 0.75, 0.95, 1.0)
            ctx.set_line_width(2.5)
            ctx.stroke()
        else:
            ctx.new_path()
            ctx.move_to(c + c * 0.5 * math.cos(a), c + c * 0.5 * math.sin(a))
            ctx.line_to(c + c * 0.82 * math.cos(a), c + c * 0.82 * math.sin(a))
            ctx.set_source_rgba(1, 1, 1, 0.95)
            ctx.set_line_width(4)
            ctx.stroke()


def joker(cv, p):
    """A jester doll on a spring; it swings about its foot (a tenth up)."""
    ctx = cv.ctx
    w, h = cv.w, cv.h
    base_y = h * 0.9
    paint(ctx, lambda c: path_ellipse(c, w / 2, base_y, 36, 10), WOOD, width=3)
    for i in range(6):
        y = base_y - 8 - i * 9
        ctx.new_path()
        path_ellipse(ctx, w / 2, y, 18, 5)
        ctx.set_source_rgb(*rgb("#9aa4b0"))
        ctx.set_line_width(4)
        ctx.stroke()
    body_y = base_y - 80
    paint(ctx, lambda c: path_smooth(c, [(w / 2 - 32, body_y + 30), (w / 2, body_y - 26), (w / 2 + 32, body_y + 30)]),
          LILAC, width=4)
    for s in (-1, 1):
        paint(ctx, lambda c: path_circle(c, w / 2 + s * 30, body_y + 10, 9), rgb("#ffe0c8"), width=3)
    face_y = body_y - 44
    paint(ctx, lambda c: path_circle(c, w / 2, face_y, 28), rgb("#ffe0c8"), width=4)
    for s in (-1, 1):
        paint(ctx, lambda c: path_circle(c, w / 2 + s * 10, face_y - 3, 4), INK, outline=False)
    ctx.new_path()
    ctx.arc(w / 2, face_y + 6, 10, 0.2, math.pi - 0.2)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(3)
    ctx.stroke()
    paint(ctx, lambda c: path_circle(c, w / 2, face_y + 2, 5), RED if False else rgb("#ff5a5f"), outline=False)
    hat_y = face_y - 24
    for s, col in ((-1, rgb("#ff6f9c")), (1, SUN)):
        paint(ctx, lambda c: path_smooth(c, [(w / 2, hat_y + 4), (w / 2 + s * 26, hat_y - 30),
                                             (w / 2 + s * 50, hat_y - 20), (w / 2 + s * 30, hat_y + 6)]), col, width=3)
        paint(ctx, lambda c: path_circle(c, w / 2 + s * 52, hat_y - 20, 8), SUN if s < 0 else PINK, width=2)


def banner(cv, p):
    ctx = cv.ctx
    w, h = cv.w, cv.h
    col = rgb("#ff9ec7")
    for s in (-1, 1):
        x = w / 2 + s * (w / 2 - 60)
        paint(ctx, lambda c: path_polygon(c, [(x, h * 0.3), (x + s * 56, h * 0.3), (x + s * 36, h * 0.55),
                                              (x + s * 56, h * 0.8), (x, h * 0.8)]), darker(col, 0.85), width=4)
    paint(ctx, lambda c: path_round_rect(c, 60, h * 0.18, w - 120, h * 0.55, 26), col, width=5)
    text(ctx, p["text"], w / 2, h * 0.46, 44, WHITE, outline=darker(col, 0.6), outline_width=8)


RED = rgb("#ff5a5f")


def activity_card(cv, p):
    """An activity's card for the selection strip: title and a picture window."""
    ctx = cv.ctx
    w, h = cv.w, cv.h
    col = p["colour"]
    paint(ctx, lambda c: path_round_rect(c, 6, 10, w - 12, h - 14, 34), darker(col, 0.8), outline=False)
    paint(ctx, lambda c: path_round_rect(c, 6, 4, w - 12, h - 14, 34), col, width=5, outline_colour=darker(col, 0.7))
    paint(ctx, lambda c: path_round_rect(c, 22, 20, w - 44, 440, 24), WHITE, outline=False)
    text(ctx, p["who"], w / 2, 482, 30, WHITE, outline=darker(col, 0.6), outline_width=7)
    text(ctx, p["what"], w / 2, 522, 34, WHITE, outline=darker(col, 0.6), outline_width=7)


def card_picture(program, scene, assets_dir, scale):
    """Pastes the game's own drawing of scene `scene` (`pimbrella --card`,
    framed on its character in the window's shape, on a screen of the pack's
    scale) into the card window."""
    def post(img, entry):
        s = entry["scale"]
        win_w, win_h = img.width - 44 * s, 440 * s
        import subprocess
        import tempfile
        screen = [] if s == 1 else ["--screen", f"{768 * s}x{1024 * s}"]
        with tempfile.TemporaryDirectory() as tmp:
            shot = os.path.join(tmp, "card.png")
            subprocess.run([program, "--card", str(scene), shot, "--aspect", f"{win_w}x{win_h}", "--assets", assets_dir,
                            "--seed", "1"] + screen, check=True)
            part = Image.open(shot).convert("RGBA")
            part.load()
        part = part.resize((win_w, win_h), Image.LANCZOS)
        mask = Image.new("L", (win_w, win_h), 0)
        from PIL import ImageDraw
        ImageDraw.Draw(mask).rounded_rectangle([0, 0, win_w - 1, win_h - 1], 24 * s, fill=255)
        img.paste(part, (22 * s, 20 * s), mask)
        return img
    return post


# Who stands in the title's pair, dressed in what, at which scene point.
PAIR = {
    "girl": ("GirlDress.png", [("shoes_1.png", 431, 442), ("dress_1.png", 407, 564), ("hire_1.png", 399, 836),
                               ("cap_6.png", 374, 973), ("necklace_1.png", 396, 820)], (384, 612)),
    "boy": ("boy_BODY.png", [("pent_1.png", 380, 492), ("hair_1.png", 376, 902), ("t_shirt_1.png", 388, 711)],
            (384, 612)),
}


# The wardrobe's hair the pair wears, left off a child in another hair style.
PAIR_HAIR = ("hire_1.png", "hair_1.png")


def compose_pair(assets_dir, size, on_bodies=None, alone=False, restyled=None, s=1):
    """The girl and the boy side by side, dressed in their first items, from
    the pack of `s` pixels a point (size in its pixels).
    on_bodies: {"girl"/"boy": [(picture, x, y)]} laid on a body before its
    clothes (a face); alone: only those pictures, where the pair would put
    them; restyled: {"girl"/"boy": body picture} a child drawn in another
    hair style, dressed as ever but for the wardrobe's hair, in the same
    frame as the pack's pair. Returns the picture and, per child, how a scene point of its own
    picture maps into it: (left, top, scale, x, y) for (px - left) * scale + x,
    in the pack's pixels."""
    on_bodies = on_bodies or {}
    restyled = restyled or {}

    def load(name):
        return Image.open(os.path.join(assets_dir, name)).convert("RGBA")

    def dressed(who):
        base, items, centre = PAIR[who]
        screen = (768 * s, 1024 * s)
        layer = Image.new("RGBA", screen, (0, 0, 0, 0))
        extra = Image.new("RGBA", screen, (0, 0, 0, 0))

        def put(into, name, x, y):
            pic = name if isinstance(name, Image.Image) else load(name)
            into.alpha_composite(pic, (int(x * s - pic.width / 2), int((1024 - y) * s - pic.height / 2)))
        put(layer, restyled.get(who, base), *centre)
        for name, x, y in on_bodies.get(who, []):
            put(extra if alone else layer, name, x, y)
        for name, x, y in items:
            if who not in restyled or name not in PAIR_HAIR:
                put(layer, name, x, y)
        # The pair's frame is that of the dressed children, whatever lies on them.
        plain = Image.new("RGBA", screen, (0, 0, 0, 0))
        put(plain, base, *centre)
        for name, x, y in items:
            put(plain, name, x, y)
        bb = plain.getbbox()
        return (extra if alone else layer).crop(bb), bb

    img = Image.new("RGBA", size, (0, 0, 0, 0))
    (girl, gbb), (boy, bbb) = dressed("girl"), dressed("boy")
    # The pair stays in the left 340 points: the main screen's settings
    # column (x = W - 100, below the pair in z) must stay clear of the
    # boy at the right end of the pair's sway.
    gap, room = 8 * s, 340 * s
    scale = min((size[1] - 10 * s) / max(girl.height, boy.height), (room - gap) / (girl.width + boy.width))
    girl = girl.resize((int(girl.width * scale), int(girl.height * scale)), Image.LANCZOS)
    boy = boy.resize((int(boy.width * scale), int(boy.height * scale)), Image.LANCZOS)
    places = {"girl": (0, size[1] - girl.height - 4 * s), "boy": (girl.width + gap, size[1] - boy.height - 4 * s)}
    img.alpha_composite(girl, places["girl"])
    img.alpha_composite(boy, places["boy"])
    maps = {who: (bb[0], bb[1], scale, *places[who]) for who, bb in (("girl", gbb), ("boy", bbb))}
    return img, maps


def pair_picture(assets_dir):
    """The girl and the boy side by side, dressed in their first items."""
    def post(img, entry):
        pair, _ = compose_pair(assets_dir, img.size, s=entry["scale"])
        img.alpha_composite(pair)
        return img
    return post


def nothing(cv, p):
    pass
