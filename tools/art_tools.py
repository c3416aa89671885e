"""Care tools, small markers and the spa scenes' props, drawn in image pixels
(y down). Tools whose working point matters (the remover's loop, the tweezers'
and the scissors' tips, the brush's bristles) have it where the scenes expect
it relative to the sprite's centre, and so do the covering tools (the soap's
face, the brush's head, the bottle's nozzle) where the scenes erase and count."""

import math
import random

import cairo

from art import (FOAM, INK, LEAF, LILAC, MASK_GREEN, MINT, ORANGE, PINK, ROSE, SKY, STONE_GREY, SUN, WATER,
                 WHITE, WOOD, bubbles, curve, darker, highlight, lighter, line, paint, path_capsule, path_circle,
                 path_drop, path_ellipse, path_heart, path_polygon, path_round_rect, path_smooth, path_star, rgb,
                 soft_disc, text)

METAL = rgb("#c9d3de")
HANDLE_PINK = rgb("#ff9cc2")
HANDLE_BLUE = rgb("#7fb8ff")

# ------------------------------------------------------------ tiny markers


def visited_dot(cv, p):
    ctx = cv.ctx
    paint(ctx, lambda c: path_circle(c, cv.w / 2, cv.h / 2, cv.w / 2 - 0.5), rgb("#ff00ff"), outline=False)


def white_brush(cv, p):
    """The eraser stamp: a white disc, opaque in the middle, soft at the rim."""
    ctx = cv.ctx
    r = cv.w / 2
    g = cairo.RadialGradient(r, r, 0, r, r, r)
    g.add_color_stop_rgba(0, 1, 1, 1, 1)
    g.add_color_stop_rgba(0.7, 1, 1, 1, 1)
    g.add_color_stop_rgba(1, 1, 1, 1, 0)
    ctx.set_source(g)
    ctx.arc(r, r, r, 0, 2 * math.pi)
    ctx.fill()


def tip_dot(cv, p):
    """A small round tip marker (the remover's and the tweezers' working point)."""
    ctx = cv.ctx
    c = cv.w / 2
    paint(ctx, lambda k: path_circle(k, c, c, c - 2), WHITE, width=2, outline_colour=rgb("#e0406a"))
    paint(ctx, lambda k: path_circle(k, c, c, c * 0.45), rgb("#ff4f7e"), outline=False)


def show_point(cv, p):
    """A glowing ring that shows where to act."""
    ctx = cv.ctx
    c = cv.w / 2
    soft_disc(ctx, c, c, c, SUN, alpha=0.55, inner=0.55)
    ctx.new_path()
    ctx.arc(c, c, c * 0.66, 0, 2 * math.pi)
    ctx.set_source_rgb(*WHITE)
    ctx.set_line_width(5)
    ctx.set_dash([7, 5])
    ctx.stroke()
    ctx.set_dash([])
    paint(ctx, lambda k: path_circle(k, c, c, c * 0.18), WHITE, outline=False)


def pimple(cv, p):
    ctx = cv.ctx
    c = cv.w / 2
    soft_disc(ctx, c, c, c, rgb("#ff7a8a"), alpha=0.6, inner=0.5)
    paint(ctx, lambda k: path_circle(k, c, c + 1, c * 0.55), rgb("#ff5d73"), width=2)
    paint(ctx, lambda k: path_circle(k, c, c, c * 0.25), rgb("#fff3c4"), outline=False)
    highlight(ctx, c - 3, c - 3, 2.5, 1.8, alpha=0.9)


def pimple_pop(cv, p):
    ctx = cv.ctx
    c = cv.w / 2
    soft_disc(ctx, c, c, c * 0.8, rgb("#ffb0bb"), alpha=0.5, inner=0.3)
    paint(ctx, lambda k: path_circle(k, c, c, c * 0.2), rgb("#f28a99"), outline=False, alpha=0.8)


def water_drop(cv, p):
    ctx = cv.ctx
    r = cv.w / 2 - 3
    paint(ctx, lambda k: path_drop(k, cv.w / 2, cv.h - r - 3, r), WATER, width=2.5, alpha=0.95)
    highlight(ctx, cv.w / 2 - r * 0.35, cv.h - r * 1.2, r * 0.22, r * 0.42, rotation_deg=20, alpha=0.9)


# --------------------------------------------------------------- soap


def soap_dish(cv, p):
    ctx = cv.ctx
    w, h = cv.w, cv.h
    paint(ctx, lambda k: path_ellipse(k, w / 2, h * 0.6, w / 2 - 5, h * 0.32), rgb("#9fdcff"), width=4)
    paint(ctx, lambda k: path_ellipse(k, w / 2, h * 0.52, w / 2 - 18, h * 0.2), rgb("#c9ecff"), width=3)
    for k in range(-3, 4):
        line(ctx, [(w / 2 + k * 14, h * 0.45), (w / 2 + k * 14, h * 0.6)], rgb("#8ccbf0"), 3)
    bubbles(ctx, random.Random(4), (6, 2, 40, 30), 3, 4, 8)


def soap_bar(cv, p):
    """An upright bar of soap whose face fills the picture: the scenes erase
    at the finger and count 50 points above it, and the hand spa holds the
    soap 50 points above the finger, so the face reaches 50 points below
    and above the centre."""
    ctx = cv.ctx
    w, h = cv.w, cv.h
    paint(ctx, lambda k: path_round_rect(k, 8, 6, w - 16, h - 12, 28), rgb("#ff9ec7"), width=4)
    paint(ctx, lambda k: path_round_rect(k, 18, 16, w - 36, h - 32, 20), rgb("#ffb8d6"), outline=False)
    paint(ctx, lambda k: path_heart(k, w / 2, h / 2 - 2, 14), rgb("#ff7fb2"), width=2)
    highlight(ctx, 32, 28, 14, 6, rotation_deg=-10, alpha=0.7)
    # lather on the face where it meets the skin
    bubbles(ctx, random.Random(2), (w - 44, 4, w - 4, 34), 3, 4, 9)
    bubbles(ctx, random.Random(3), (16, h - 40, w - 16, h - 10), 4, 3, 7, alpha=0.8)


# --------------------------------------------------------------- shower


def shower(cv, p):
    """A hand shower: handle at the lower left, head at the top right."""
    ctx = cv.ctx
    s = p.get("scale", 1.0)
    ctx.scale(s, s)
    paint(ctx, lambda k: path_capsule(k, (34, 170), (92, 88), 13, 15), METAL, width=4)
    paint(ctx, lambda k: path_capsule(k, (37, 165), (70, 118), 11, 12), HANDLE_BLUE, width=3)
    paint(ctx, lambda k: path_ellipse(k, 104, 54, 52, 38, -18), METAL, width=4)
    paint(ctx, lambda k: path_ellipse(k, 100, 64, 42, 26, -18), rgb("#e8f4ff"), width=3)
    for i in range(-2, 3):
        for j in range(-1, 2):
            paint(ctx, lambda k: path_circle(k, 100 + i * 14 + j * 4, 64 + j * 10 - i * 4, 3), rgb("#7fb0d8"),
                  outline=False)
    highlight(ctx, 82, 36, 16, 6, rotation_deg=-20, alpha=0.8)


# ---------------------------------------------------------------- towel


def towel_stack(cv, p):
    ctx = cv.ctx
    w, h = cv.w, cv.h
    cols = [rgb("#8fd0ff"), rgb("#ffb3cf"), rgb("#bfe9a8")]
    for i, col in enumerate(cols):
        y = h - 30 - i * 26
        paint(ctx, lambda k: path_round_rect(k, 10 + i * 4, y - 28, w - 20 - i * 8, 34, 14), col, width=4)
        line(ctx, [(22 + i * 4, y - 6), (w - 22 - i * 4, y - 6)], WHITE, 4, alpha=0.8)


def towel_held(cv, p):
    ctx = cv.ctx
    w, h = cv.w, cv.h
    col = rgb("#8fd0ff")
    paint(ctx, lambda k: path_smooth(k, [(12, 30), (w / 2, 12), (w - 12, 30), (w - 20, h / 2), (w - 8, h - 14),
                                         (w / 2, h - 28), (14, h - 12), (22, h / 2)]), col, width=4)
    for x in (w * 0.3, w * 0.5, w * 0.7):
        curve(ctx, (x, 24), (x + 8, h * 0.4), (x - 8, h * 0.6), (x, h - 24), darker(col, 0.85), 3)
    line(ctx, [(20, h - 34), (w - 20, h - 40)], WHITE, 5, alpha=0.8)


# -------------------------------------------------------- pimple remover


def pimple_remover(cv, p):
    """A comedone remover lying left-right; its loop (the working tip) is at
    15 px from the left, 37 px from the top (60 left of and 7 below the centre)."""
    ctx = cv.ctx
    paint(ctx, lambda k: path_capsule(k, (32, 34), (140, 28), 5, 7), METAL, width=3)
    paint(ctx, lambda k: path_capsule(k, (74, 32), (140, 28), 9, 11), HANDLE_PINK, width=3)
    for x in (88, 104, 120):
        line(ctx, [(x, 22), (x, 40)], darker(HANDLE_PINK, 0.85), 2.5)
    ctx.new_path()
    ctx.arc(15, 37, 9, 0, 2 * math.pi)
    ctx.set_source_rgb(*darker(METAL, 0.7))
    ctx.set_line_width(6)
    ctx.stroke_preserve()
    ctx.set_source_rgb(*METAL)
    ctx.set_line_width(3.5)
    ctx.stroke()
    line(ctx, [(24, 36), (34, 34)], METAL, 5)


# ------------------------------------------------------------ hot stones

STONE_COLOURS = ["#8e96a3", "#5c6470", "#a08670", "#6f8fa8", "#8a7a9a", "#70857a"]


def stone(cv, p, colour=None):
    ctx = cv.ctx
    w, h = cv.w, cv.h
    col = colour or rgb(STONE_COLOURS[p["k"] - 1])
    rng = random.Random(p.get("k", 1))
    paint(ctx, lambda k: path_ellipse(k, w / 2, h / 2 + 4, w / 2 - 5, h / 2 - 9, rng.uniform(-6, 6)), col, width=4)
    highlight(ctx, w * 0.36, h * 0.4, w * 0.16, h * 0.09, rotation_deg=-8, alpha=0.45)
    for _ in range(5):
        x, y = rng.uniform(w * 0.25, w * 0.75), rng.uniform(h * 0.45, h * 0.75)
        paint(ctx, lambda k: path_circle(k, x, y, rng.uniform(1.5, 3)), darker(col, 0.8), outline=False)
    # a wisp of warmth
    curve(ctx, (w * 0.62, 12), (w * 0.58, 8), (w * 0.68, 5), (w * 0.64, 0), rgb("#ffffff"), 3, alpha=0.8)


def stone_stack(cv, p):
    ctx = cv.ctx
    w, h = cv.w, cv.h
    for i, (cx, cy, rx, ry, col) in enumerate([(w / 2, h - 22, 56, 18, STONE_COLOURS[1]),
                                              (w / 2 + 4, h - 50, 46, 15, STONE_COLOURS[0]),
                                              (w / 2 - 2, h - 74, 36, 12, STONE_COLOURS[3])]):
        paint(ctx, lambda k: path_ellipse(k, cx, cy, rx, ry), rgb(col), width=4)
        highlight(ctx, cx - rx * 0.3, cy - ry * 0.3, rx * 0.3, ry * 0.25, rotation_deg=-5, alpha=0.4)
    for x in (w / 2 - 16, w / 2, w / 2 + 16):
        curve(ctx, (x, h - 92), (x - 8, h - 100), (x + 8, h - 108), (x, h - 118), rgb("#ff9a6a"), 3.5, alpha=0.9)


def basket(cv, p):
    ctx = cv.ctx
    w, h = cv.w, cv.h
    col = WOOD
    ctx.new_path()
    ctx.arc(w / 2, h * 0.52, w * 0.36, math.pi, 2 * math.pi)
    ctx.set_source_rgb(*darker(col, 0.7))
    ctx.set_line_width(12)
    ctx.stroke()
    ctx.new_path()
    ctx.arc(w / 2, h * 0.52, w * 0.36, math.pi, 2 * math.pi)
    ctx.set_source_rgb(*col)
    ctx.set_line_width(7)
    ctx.stroke()
    body = lambda k: path_polygon(k, [(8, h * 0.5), (w - 8, h * 0.5), (w - 24, h - 8), (24, h - 8)])
    paint(ctx, body, col, width=4)
    ctx.save()
    ctx.new_path()
    body(ctx)
    ctx.clip()
    for y in range(int(h * 0.5) + 10, h, 14):
        line(ctx, [(0, y), (w, y)], darker(col, 0.8), 3)
    for x in range(10, w, 18):
        line(ctx, [(x, h * 0.5), (x + 6, h)], darker(col, 0.85), 2.5, alpha=0.8)
    ctx.restore()
    paint(ctx, lambda k: path_round_rect(k, 4, h * 0.44, w - 8, 16, 8), lighter(col, 0.15), width=3)


def pointing_hand(cv, p):
    """A small hand with its index finger pointing to the upper left."""
    ctx = cv.ctx
    skin = rgb("#ffe0c8")
    paint(ctx, lambda k: path_capsule(k, (50, 52), (16, 16), 10, 9), skin, width=3.5)
    paint(ctx, lambda k: path_smooth(k, [(34, 50), (60, 38), (84, 56), (82, 86), (56, 96), (34, 84)]), skin, width=3.5)
    for i in range(3):
        line(ctx, [(48 + i * 10, 64), (54 + i * 10, 80)], darker(skin, 0.75), 2.5)
    paint(ctx, lambda k: path_round_rect(k, 46, 84, 40, 14, 6), rgb("#8fd0ff"), width=3)


# ------------------------------------------------------------------ clock


def clock(cv, p):
    """An alarm clock; the dial's centre is 21 px below the picture's centre."""
    ctx = cv.ctx
    w, h = cv.w, cv.h
    dx, dy = w / 2, h / 2 + 21
    for k in (-1, 1):
        paint(ctx, lambda c: path_ellipse(c, dx + k * 44, dy - 66, 20, 14, k * 30), SUN, width=4)
        line(ctx, [(dx + k * 44, dy - 60), (dx + k * 52, dy + 4)], darker(SUN, 0.6), 5)
    paint(ctx, lambda c: path_circle(c, dx, dy, 62), rgb("#ff8f8f"), width=4)
    paint(ctx, lambda c: path_circle(c, dx, dy, 50), WHITE, width=3)
    for i in range(12):
        a = math.pi * 2 * i / 12
        r0 = 40 if i % 3 else 36
        line(ctx, [(dx + r0 * math.cos(a), dy + r0 * math.sin(a)), (dx + 45 * math.cos(a), dy + 45 * math.sin(a))],
             INK, 3)
    for k in (-1, 1):
        line(ctx, [(dx + k * 34, dy + 52), (dx + k * 44, dy + 62)], darker(rgb("#ff8f8f"), 0.7), 6)
    highlight(ctx, dx - 26, dy - 30, 12, 6, rotation_deg=-35, alpha=0.6)


def clock_hour_hand(cv, p):
    """Points right (3 o'clock); its pivot is 10 px from the left end."""
    ctx = cv.ctx
    paint(ctx, lambda c: path_capsule(c, (10, cv.h / 2), (cv.w - 5, cv.h / 2), 4, 3), INK, width=1.5)
    paint(ctx, lambda c: path_circle(c, 10, cv.h / 2, 5), rgb("#ff5d73"), width=1.5)


def clock_minute_hand(cv, p):
    """Points up (12 o'clock); its pivot is at a tenth of its height from the bottom."""
    ctx = cv.ctx
    px, py = cv.w / 2, cv.h * 0.9
    paint(ctx, lambda c: path_capsule(c, (px, py), (px, 4), 3.5, 2.5), INK, width=1.5)
    paint(ctx, lambda c: path_circle(c, px, py, 4.5), rgb("#ff5d73"), width=1.5)


# ------------------------------------------------------------ mask bottle


def mask_jar(cv, p):
    ctx = cv.ctx
    w, h = cv.w, cv.h
    col = p.get("colour", MASK_GREEN)
    paint(ctx, lambda c: path_round_rect(c, 10, 38, w - 20, h - 46, 18), lighter(col, 0.35), width=4)
    paint(ctx, lambda c: path_round_rect(c, 10, 60, w - 20, h - 68, 16), col, width=4, alpha=0.95)
    paint(ctx, lambda c: path_round_rect(c, 6, 18, w - 12, 28, 10), rgb("#ff9ec7"), width=4)
    paint(ctx, lambda c: path_round_rect(c, 20, 74, w - 40, 40, 10), WHITE, width=2.5)
    leaf = lambda c: path_ellipse(c, w / 2, 94, 14, 8, -30)
    paint(ctx, leaf, LEAF, width=2)
    highlight(ctx, 22, 70, 5, 20, rotation_deg=0, alpha=0.5)


def mask_bottle_pouring(cv, p):
    """A squeeze bottle of mask held upside down, tipped a little to the
    right: its nozzle and the mask coming out are at the picture's centre,
    where the back spas erase, and its body above, over the count 50 points
    up."""
    ctx = cv.ctx
    w, h = cv.w, cv.h
    cx, cy = w / 2, h / 2
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(math.radians(16))
    ctx.translate(-cx, -cy)
    col = MASK_GREEN
    paint(ctx, lambda c: path_round_rect(c, cx - 34, 8, 68, 48, 16), col, width=4)
    paint(ctx, lambda c: path_round_rect(c, cx - 24, 18, 48, 26, 8), WHITE, width=2.5)
    paint(ctx, lambda c: path_ellipse(c, cx, 32, 10, 6, -30), LEAF, width=2)
    highlight(ctx, cx - 20, 30, 4, 14, rotation_deg=0, alpha=0.5)
    paint(ctx, lambda c: path_polygon(c, [(cx - 20, 54), (cx + 20, 54), (cx + 13, 64), (cx - 13, 64)]),
          rgb("#ff9ec7"), width=3.5)
    paint(ctx, lambda c: path_polygon(c, [(cx - 7, 63), (cx + 7, 63), (cx + 2.5, cy + 2), (cx - 2.5, cy + 2)]),
          rgb("#ff7fb2"), width=2.5)
    ctx.restore()
    # the mask coming out at the nozzle
    paint(ctx, lambda c: path_smooth(c, [(cx - 3, cy), (cx + 9, cy + 6), (cx + 12, cy + 15), (cx + 3, cy + 21),
                                         (cx - 9, cy + 17), (cx - 11, cy + 7)]), col, width=2.5)
    highlight(ctx, cx - 3, cy + 8, 3, 2, rotation_deg=-20, alpha=0.7)


def mask_brush(cv, p):
    """A flat mask brush standing up, its broad head loaded with green mask:
    the head reaches from 23 px below the centre (the finger, where the
    stroke erases) to near the top (the count, 50 points above the finger);
    a short handle below."""
    ctx = cv.ctx
    w, h = cv.w, cv.h
    root = h / 2 + 23
    paint(ctx, lambda c: path_capsule(c, (w / 2, h - 10), (w / 2, root + 16), 8, 10), rgb("#ffb3cf"), width=3.5)
    paint(ctx, lambda c: path_round_rect(c, w / 2 - 16, root - 2, 32, 20, 5), METAL, width=3)
    line(ctx, [(w / 2 - 14, root + 8), (w / 2 + 14, root + 8)], darker(METAL, 0.8), 2)
    head = [(w / 2 - 14, root), (w / 2 - 22, root - 44), (w / 2 - 22, 12), (w / 2 - 10, 5), (w / 2 + 10, 5),
            (w / 2 + 22, 12), (w / 2 + 22, root - 44), (w / 2 + 14, root)]
    paint(ctx, lambda c: path_polygon(c, head), rgb("#f5e6c8"), width=3)
    paint(ctx, lambda c: path_polygon(c, [(w / 2 - 17, root - 22), (w / 2 - 20, root - 44), (w / 2 - 20, 13),
                                          (w / 2 - 9, 8), (w / 2 + 9, 8), (w / 2 + 20, 13), (w / 2 + 20, root - 44),
                                          (w / 2 + 17, root - 22)]), MASK_GREEN, width=2.5)
    for dx in (-12, -4, 4, 12):
        line(ctx, [(w / 2 + dx * 1.1, 14), (w / 2 + dx * 0.8, root - 6)], darker(MASK_GREEN, 0.82), 1.8, alpha=0.8)
    highlight(ctx, w / 2 - 9, 30, 3, 12, rotation_deg=8, alpha=0.5)


# --------------------------------------------------------------- steamer


def steamer(cv, p):
    """A facial steamer; held, its nozzle points down and the steam comes from
    the picture's centre."""
    ctx = cv.ctx
    w, h = cv.w, cv.h
    held = p.get("held", False)
    body = rgb("#b8e6d8") if not held else rgb("#ffc6dc")
    if held:
        paint(ctx, lambda c: path_round_rect(c, w * 0.2, 8, w * 0.6, h * 0.42, 26), body, width=4)
        paint(ctx, lambda c: path_polygon(c, [(w * 0.36, h * 0.46), (w * 0.64, h * 0.46), (w * 0.58, h * 0.58),
                                              (w * 0.42, h * 0.58)]), METAL, width=3)
        paint(ctx, lambda c: path_round_rect(c, w * 0.3, 20, w * 0.4, 22, 8), WHITE, width=2.5)
        paint(ctx, lambda c: path_circle(c, w * 0.72, h * 0.22, 8), rgb("#ff6f9c"), width=2)
        for x in (w * 0.4, w * 0.5, w * 0.6):
            curve(ctx, (x, h * 0.62), (x - 8, h * 0.7), (x + 8, h * 0.78), (x, h * 0.88), WHITE, 4, alpha=0.9)
    else:
        paint(ctx, lambda c: path_round_rect(c, w * 0.22, h * 0.45, w * 0.56, h * 0.5, 18), body, width=4)
        paint(ctx, lambda c: path_capsule(c, (w * 0.5, h * 0.5), (w * 0.72, h * 0.2), 8, 8), METAL, width=3)
        paint(ctx, lambda c: path_ellipse(c, w * 0.76, h * 0.17, 16, 12, 40), METAL, width=3)
        paint(ctx, lambda c: path_round_rect(c, w * 0.3, h * 0.6, w * 0.4, 20, 7), WHITE, width=2.5)
        paint(ctx, lambda c: path_circle(c, w * 0.36, h * 0.84, 7), rgb("#ff6f9c"), width=2)
        for x in (w * 0.78, w * 0.88):
            curve(ctx, (x, h * 0.1), (x - 6, 6), (x + 6, 2), (x, 0), WHITE, 3.5, alpha=0.9)


# ------------------------------------------------------------ tweezers


def tweezers(cv, p):
    """Tweezers whose tips meet at 15 px from the left and 25 px from the top
    (50 left of and 20 above the centre); open or closed."""
    ctx = cv.ctx
    gap = 0 if p.get("closed") else 10
    tip = (15, 25)
    for side in (-1, 1):
        end = (cv.w - 12, cv.h / 2 + 10 + side * (14 + gap * 0.6))
        t = (tip[0] + 2, tip[1] + side * gap * 0.5)
        paint(ctx, lambda c: path_polygon(c, [t, (end[0], end[1] - 7), (end[0], end[1] + 7)]),
              rgb("#9ad1ff") if side < 0 else rgb("#7fb8ff"), width=3)
    paint(ctx, lambda c: path_round_rect(c, cv.w - 30, cv.h / 2 - 10, 24, 40, 8), rgb("#ff9cc2"), width=3)
    highlight(ctx, cv.w * 0.55, cv.h * 0.45, 18, 3, rotation_deg=18, alpha=0.6)


# ---------------------------------------------------------------- salon


def trimmer(cv, p):
    ctx = cv.ctx
    w, h = cv.w, cv.h
    lying = p.get("lying", False)
    if lying:
        ctx.translate(w / 2, h / 2)
        ctx.rotate(math.radians(-70))
        ctx.translate(-45, -75)
        w, h = 90, 150
    paint(ctx, lambda c: path_round_rect(c, w * 0.22, 30, w * 0.56, h - 38, 22), rgb("#5fa8ff"), width=4)
    paint(ctx, lambda c: path_round_rect(c, w * 0.18, 8, w * 0.64, 30, 6), METAL, width=3.5)
    for x in range(int(w * 0.24), int(w * 0.78), 6):
        line(ctx, [(x, 8), (x, 16)], darker(METAL, 0.6), 2)
    paint(ctx, lambda c: path_round_rect(c, w * 0.38, 60, w * 0.24, 34, 8), WHITE, width=2.5)
    paint(ctx, lambda c: path_circle(c, w / 2, h - 30, 6), SUN, width=2)
    highlight(ctx, w * 0.32, 70, 4, 24, rotation_deg=0, alpha=0.5)


def foam_can(cv, p):
    ctx = cv.ctx
    w, h = cv.w, cv.h
    paint(ctx, lambda c: path_round_rect(c, w * 0.2, 34, w * 0.6, h - 42, 14), rgb("#5fc3f0"), width=4)
    paint(ctx, lambda c: path_round_rect(c, w * 0.3, 14, w * 0.4, 24, 6), WHITE, width=3)
    paint(ctx, lambda c: path_round_rect(c, w * 0.46, 2, w * 0.3, 14, 5), rgb("#ff7fb2"), width=2.5)
    paint(ctx, lambda c: path_round_rect(c, w * 0.26, 60, w * 0.48, 50, 8), WHITE, width=2.5)
    bubbles(ctx, random.Random(5), (w * 0.3, 64, w * 0.7, 106), 5, 4, 9)
    highlight(ctx, w * 0.28, h * 0.6, 4, 26, rotation_deg=0, alpha=0.5)


def shaving_brush(cv, p):
    ctx = cv.ctx
    w, h = cv.w, cv.h
    paint(ctx, lambda c: path_smooth(c, [(w * 0.3, h * 0.55), (w * 0.2, h * 0.3), (w * 0.28, 10), (w * 0.5, 4),
                                         (w * 0.72, 10), (w * 0.8, h * 0.3), (w * 0.7, h * 0.55)]), FOAM, width=4,
          outline_colour=rgb("#a9bfd6"))
    paint(ctx, lambda c: path_round_rect(c, w * 0.28, h * 0.52, w * 0.44, 16, 6), METAL, width=3)
    paint(ctx, lambda c: path_round_rect(c, w * 0.32, h * 0.6, w * 0.36, h * 0.36, 14), WOOD, width=4)
    line(ctx, [(w * 0.36, h * 0.7), (w * 0.64, h * 0.7)], darker(WOOD, 0.8), 3)
    bubbles(ctx, random.Random(8), (w * 0.25, 8, w * 0.75, h * 0.45), 6, 4, 9)


def razor(cv, p):
    ctx = cv.ctx
    w, h = cv.w, cv.h
    if p.get("lying", False):
        ctx.translate(w / 2, h / 2)
        ctx.rotate(math.radians(-70))
        ctx.translate(-55, -75)
        w, h = 110, 150
    paint(ctx, lambda c: path_capsule(c, (w / 2, h - 14), (w / 2, 46), 11, 11), rgb("#ff8fb8"), width=4)
    for y in (70, 90, 110):
        line(ctx, [(w / 2 - 8, y), (w / 2 + 8, y)], darker(rgb("#ff8fb8"), 0.8), 3)
    paint(ctx, lambda c: path_round_rect(c, w / 2 - 44, 12, 88, 34, 10), rgb("#8fd0ff"), width=4)
    paint(ctx, lambda c: path_round_rect(c, w / 2 - 38, 18, 76, 10, 4), METAL, width=2)
    line(ctx, [(w / 2 - 36, 36), (w / 2 + 36, 36)], WHITE, 3)


def scissors(cv, p):
    """Scissors pointing left; the blades' tips are at 10 px from the left and
    25 px from the top (80 left of and 30 above the centre); open or closed."""
    ctx = cv.ctx
    w, h = cv.w, cv.h
    open_deg = 0 if p.get("closed") else 34
    pivot = (86, 42)
    for side in (-1, 1):
        ctx.save()
        ctx.translate(*pivot)
        ctx.rotate(math.radians(side * open_deg / 2))
        ctx.translate(-pivot[0], -pivot[1])
        tip = (10, 25)
        paint(ctx, lambda c: path_polygon(c, [tip, (pivot[0] + 8, pivot[1] - 7 + side * 2),
                                              (pivot[0] + 8, pivot[1] + 7 + side * 2)]), METAL, width=3)
        ring_c = (pivot[0] + 56, pivot[1] + side * 24 + 14)
        paint(ctx, lambda c: path_capsule(c, pivot, ring_c, 6, 6), rgb("#ff7fb2") if side < 0 else rgb("#ff9cc2"),
              width=3)
        ctx.new_path()
        path_ellipse(ctx, ring_c[0] + 6, ring_c[1], 20, 15)
        ctx.set_source_rgb(*darker(rgb("#ff7fb2"), 0.6))
        ctx.set_line_width(11)
        ctx.stroke_preserve()
        ctx.set_source_rgb(*(rgb("#ff7fb2") if side < 0 else rgb("#ff9cc2")))
        ctx.set_line_width(7)
        ctx.stroke()
        ctx.restore()
    paint(ctx, lambda c: path_circle(c, pivot[0], pivot[1], 5), SUN, width=2)


# ------------------------------------------------------------ footer etc.


def footer_panel(cv, p):
    ctx = cv.ctx
    w, h = cv.w, cv.h
    col = rgb("#ffe2ec")
    paint(ctx, lambda c: path_round_rect(c, 4, 18, w - 8, h + 40, 46), col, width=6, outline_colour=rgb("#e89bb6"))
    paint(ctx, lambda c: path_round_rect(c, 24, 36, w - 48, h, 34), lighter(col, 0.4), outline=False)
    rng = random.Random(9)
    for _ in range(26):
        x, y = rng.uniform(40, w - 40), rng.uniform(60, h - 10)
        paint(ctx, lambda c: path_circle(c, x, y, rng.uniform(3, 7)), WHITE, outline=False, alpha=0.8)
    # scalloped trim along the top edge
    for x in range(30, w - 20, 36):
        paint(ctx, lambda c: path_circle(c, x, 22, 9), rgb("#ffb3cf"), width=2.5)


def progress_back(cv, p):
    """The bar's frame: the bar fills its upper window; a steam cloud below."""
    ctx = cv.ctx
    w, h = cv.w, cv.h
    paint(ctx, lambda c: path_round_rect(c, 6, 2, w - 12, h - 4, 28), rgb("#ffffff"), width=5,
          outline_colour=rgb("#e89bb6"))
    paint(ctx, lambda c: path_round_rect(c, w / 2 - 20, 8, 40, 306, 16), rgb("#f0e6f0"), width=3)
    for dx, dy, r in ((-12, 356, 14), (0, 346, 16), (12, 358, 13), (0, 366, 12)):
        paint(ctx, lambda c: path_circle(c, w / 2 + dx, dy, r), rgb("#d8ecff"), outline=False)
    for x in (w / 2 - 10, w / 2, w / 2 + 10):
        curve(ctx, (x, 338), (x - 5, 330), (x + 5, 326), (x, 318), rgb("#9fc6e8"), 2.5)


def progress_fill(cv, p):
    ctx = cv.ctx
    w, h = cv.w, cv.h
    g = cairo.LinearGradient(0, 0, 0, h)
    g.add_color_stop_rgb(0, *rgb("#ff7fb2"))
    g.add_color_stop_rgb(1, *rgb("#7fd0ff"))
    ctx.new_path()
    path_round_rect(ctx, 2, 2, w - 4, h - 4, 14)
    ctx.set_source(g)
    ctx.fill()
    highlight(ctx, w * 0.3, h / 2, 3, h * 0.45, rotation_deg=0, alpha=0.5)


def round_button(cv, p):
    """A candy-like round button with a white icon."""
    ctx = cv.ctx
    w, h = cv.w, cv.h
    col = p.get("colour", PINK)
    c, r = w / 2, w / 2 - 6
    paint(ctx, lambda k: path_circle(k, c, c + 3, r), darker(col, 0.8), outline=False)
    paint(ctx, lambda k: path_circle(k, c, c, r), col, width=4)
    highlight(ctx, c - r * 0.35, c - r * 0.45, r * 0.35, r * 0.16, rotation_deg=-20, alpha=0.55)
    ctx.save()
    ctx.translate(c, c)
    ctx.scale(r / 40, r / 40)
    ICONS[p["icon"]](ctx, p)
    ctx.restore()


def _icon_stroke(ctx, width=7):
    ctx.set_source_rgb(1, 1, 1)
    ctx.set_line_width(width)
    ctx.stroke()


def icon_grid(ctx, p):
    for x in (-12, 12):
        for y in (-12, 12):
            ctx.new_path()
            path_round_rect(ctx, x - 9, y - 9, 18, 18, 5)
            ctx.set_source_rgb(1, 1, 1)
            ctx.fill()


def icon_arrow(ctx, p):
    k = -1 if p.get("direction") == "left" else 1
    ctx.new_path()
    path_polygon(ctx, [(k * 20, 0), (k * -2, -18), (k * -2, -8), (k * -18, -8), (k * -18, 8), (k * -2, 8),
                       (k * -2, 18)])
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()


def icon_gear(ctx, p):
    ctx.new_path()
    for i in range(8):
        a = math.pi * 2 * i / 8
        ctx.save()
        ctx.rotate(a)
        path_round_rect(ctx, -6, -26, 12, 14, 3)
        ctx.restore()
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()
    ctx.new_path()
    ctx.arc(0, 0, 16, 0, 2 * math.pi)
    ctx.fill()
    ctx.new_path()
    ctx.arc(0, 0, 7, 0, 2 * math.pi)
    ctx.set_source_rgb(*darker(PINK, 0.9))
    ctx.fill()


def icon_star(ctx, p):
    ctx.new_path()
    path_star(ctx, 0, 2, 24, 11)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()


def icon_share(ctx, p):
    pts = [(-14, 0), (14, -14), (14, 14)]
    ctx.new_path()
    ctx.move_to(*pts[1])
    ctx.line_to(*pts[0])
    ctx.line_to(*pts[2])
    _icon_stroke(ctx, 5)
    for x, y in pts:
        ctx.new_path()
        ctx.arc(x, y, 8, 0, 2 * math.pi)
        ctx.set_source_rgb(1, 1, 1)
        ctx.fill()


def icon_speaker(ctx, p):
    ctx.new_path()
    path_polygon(ctx, [(-20, -8), (-10, -8), (4, -20), (4, 20), (-10, 8), (-20, 8)])
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()
    if p.get("on"):
        for r in (10, 18):
            ctx.new_path()
            ctx.arc(6, 0, r, -0.8, 0.8)
            _icon_stroke(ctx, 4.5)
    else:
        _cross(ctx, 16, 0)


def icon_note(ctx, p):
    ctx.new_path()
    path_ellipse(ctx, -10, 14, 9, 7, -20)
    path_ellipse(ctx, 14, 8, 9, 7, -20)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()
    ctx.new_path()
    path_polygon(ctx, [(-3, 13), (-3, -18), (21, -24), (21, 7), (17, 7), (17, -16), (1, -12), (1, 13)])
    ctx.fill()
    if not p.get("on"):
        _cross(ctx, 0, 0, size=22)


def _cross(ctx, x, y, size=10):
    ctx.new_path()
    ctx.move_to(x - size, y - size)
    ctx.line_to(x + size, y + size)
    ctx.move_to(x + size, y - size)
    ctx.line_to(x - size, y + size)
    ctx.set_source_rgb(*rgb("#ff3b5c"))
    ctx.set_line_width(7)
    ctx.stroke()


def icon_house(ctx, p):
    ctx.new_path()
    path_polygon(ctx, [(0, -24), (24, -2), (16, -2), (16, 20), (4, 20), (4, 6), (-4, 6), (-4, 20), (-16, 20),
                       (-16, -2), (-24, -2)])
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()


ICONS = {"grid": icon_grid, "arrow": icon_arrow, "gear": icon_gear, "star": icon_star, "share": icon_share,
         "speaker": icon_speaker, "note": icon_note, "house": icon_house}


def side_panel(cv, p):
    """A rounded panel with a soft frame, behind the thumbnail column. The
    scenes place the picture's centre 25 points left of the column's (W - 100
    against W - 75), so the panel is drawn that far right in the picture."""
    ctx = cv.ctx
    w, h = cv.w, cv.h
    col = rgb("#fff0f6")
    x0, pw = 55, w - 60
    paint(ctx, lambda c: path_round_rect(c, x0, 12, pw, h - 16, 36), darker(rgb("#ffb3cf"), 0.9), outline=False)
    paint(ctx, lambda c: path_round_rect(c, x0, 6, pw, h - 16, 36), col, width=6, outline_colour=rgb("#ff9ec7"))
    rng = random.Random(12)
    for _ in range(16):
        x, y = rng.uniform(x0 + 16, x0 + pw - 16), rng.uniform(24, h - 24)
        paint(ctx, lambda c: path_heart(c, x, y, rng.uniform(4, 8)), rgb("#ffd6e6"), outline=False)
