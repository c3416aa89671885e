"""The characters' bodies in the spa scenes and the layers that lie over them
(dust, soap foam, masks, leg hair, nails, eye cloths). Everything is drawn in
design points at the sprite's scene position (H = 1024), from the outlines in
outlines.py, so the layers and the visited points line up with the bodies."""

from dataclasses import replace
import math
import random

import cairo

from art import (FOAM, HAIR_DARK, INK, MASK_GREEN, PINK, ROSE, SKY,
                 WHITE, curve, darker, highlight, line, lighter, paint, paint_union,
                 path_circle, path_ellipse, path_polygon, path_round_rect, path_smooth, rgb)
from geometry import capsule_polygon
import outlines as ol
import art_cast as cast
import art_faces as faces

TOWEL_PINK = rgb("#ffc2d9")
TOWEL_BLUE = rgb("#a9d8ff")


def poly_path(poly):
    return lambda ctx: path_polygon(ctx, poly)


def shift(poly, dx=0, dy=0):
    return [(x + dx, y + dy) for x, y in poly]


def clip_to(ctx, polys):
    ctx.new_path()
    for p in polys:
        path_polygon(ctx, p)
    ctx.clip()


# ------------------------------------------------------------------ faces


def smile(ctx, x, y, w, up=1):
    curve(ctx, (x - w, y), (x - w / 2, y - up * w * 0.7), (x + w / 2, y - up * w * 0.7), (x + w, y), INK, 4)


# -------------------------------------------------------------- girl back


def girl_back_body(cv, p):
    ctx = cv.ctx
    sx = 344
    parts = [
        (lambda c: path_polygon(c, capsule_polygon((180, 610), (140, 430), 34, 28)), cast.GIRL.skin),
        (lambda c: path_polygon(c, capsule_polygon((140, 430), (150, 290), 28, 26)), cast.GIRL.skin),
        (lambda c: path_polygon(c, capsule_polygon((508, 610), (548, 430), 34, 28)), cast.GIRL.skin),
        (lambda c: path_polygon(c, capsule_polygon((548, 430), (538, 290), 28, 26)), cast.GIRL.skin),
        (lambda c: path_polygon(c, capsule_polygon((sx, 650), (sx, 705), 30, 30)), cast.GIRL.skin),
        (lambda c: path_smooth(c, [(196, 280), (344, 272), (492, 280), (505, 200), (470, 150),
                                   (344, 140), (218, 150), (183, 200)]), cast.GIRL.skin),
        (poly_path(ol.GIRL_BACK_TORSO), cast.GIRL.skin),
        (lambda c: path_ellipse(c, sx, 770, 68, 74), cast.GIRL.hair_colour),
        (lambda c: path_circle(c, sx, 848, 34), cast.GIRL.hair_colour),
    ]
    paint_union(ctx, parts, width=2.5)
    # hands resting at the arms' ends
    for hx in (150, 538):
        paint(ctx, lambda c: path_ellipse(c, hx, 282, 27, 32), cast.GIRL.skin, width=3)
    # hair strands and a bow on the bun
    for k in range(-3, 4):
        curve(ctx, (sx + k * 14, 832), (sx + k * 17, 800), (sx + k * 19, 760), (sx + k * 15, 712),
              darker(cast.GIRL.hair_colour, 0.8), 3, alpha=0.7)
    paint(ctx, lambda c: path_smooth(c, [(sx - 40, 826), (sx - 10, 812), (sx, 818), (sx + 10, 812), (sx + 40, 826),
                                         (sx + 34, 800), (sx + 10, 806), (sx, 800), (sx - 10, 806), (sx - 34, 800)]),
          PINK, width=3)
    paint(ctx, lambda c: path_circle(c, sx, 811, 8), ROSE, width=2)
    # soft shading of the back: spine and shoulder blades
    curve(ctx, (sx, 640), (sx - 4, 520), (sx + 4, 400), (sx, 290), darker(cast.GIRL.skin, 0.8), 3, alpha=0.5)
    curve(ctx, (260, 600), (240, 560), (250, 520), (290, 500), darker(cast.GIRL.skin, 0.85), 3, alpha=0.45)
    curve(ctx, (428, 600), (448, 560), (438, 520), (398, 500), darker(cast.GIRL.skin, 0.85), 3, alpha=0.45)


def boy_back_body(cv, p):
    ctx = cv.ctx
    sx = 396
    parts = [
        (lambda c: path_polygon(c, capsule_polygon((214, 620), (168, 430), 38, 32)), cast.BOY.skin),
        (lambda c: path_polygon(c, capsule_polygon((168, 430), (176, 290), 32, 28)), cast.BOY.skin),
        (lambda c: path_polygon(c, capsule_polygon((578, 620), (624, 430), 38, 32)), cast.BOY.skin),
        (lambda c: path_polygon(c, capsule_polygon((624, 430), (616, 290), 32, 28)), cast.BOY.skin),
        (lambda c: path_polygon(c, capsule_polygon((sx, 660), (sx, 715), 36, 36)), cast.BOY.skin),
        (lambda c: path_smooth(c, [(222, 285), (396, 278), (570, 285), (582, 200), (540, 150),
                                   (396, 140), (252, 150), (210, 200)]), cast.BOY.skin),
        (poly_path(ol.BOY_BACK_TORSO), cast.BOY.skin),
        (lambda c: path_ellipse(c, sx, 780, 66, 70), cast.BOY.hair_colour),
    ]
    paint_union(ctx, parts, width=2.5)
    for hx in (176, 616):
        paint(ctx, lambda c: path_ellipse(c, hx, 282, 29, 33), cast.BOY.skin, width=3)
    # ears peeking out beside the short hair
    for ex in (sx - 66, sx + 66):
        paint(ctx, lambda c: path_ellipse(c, ex, 770, 12, 18), cast.BOY.skin, width=2.5)
    paint(ctx, lambda c: path_ellipse(c, sx, 784, 64, 68), cast.BOY.hair_colour, width=2.5)
    for k in range(-4, 5):
        curve(ctx, (sx + k * 12, 846), (sx + k * 14, 810), (sx + k * 15, 760), (sx + k * 13, 724),
              lighter(cast.BOY.hair_colour, 0.25), 3, alpha=0.6)
    curve(ctx, (sx, 650), (sx - 4, 520), (sx + 4, 400), (sx, 290), darker(cast.BOY.skin, 0.8), 3, alpha=0.5)
    curve(ctx, (300, 610), (280, 570), (290, 520), (330, 500), darker(cast.BOY.skin, 0.85), 3, alpha=0.45)
    curve(ctx, (492, 610), (512, 570), (502, 520), (462, 500), darker(cast.BOY.skin, 0.85), 3, alpha=0.45)


def back_towel(cv, p):
    """A rolled spa towel across the hips (the overlay below the back)."""
    ctx = cv.ctx
    cx, cy = cv.centre
    w, h = cv.w, cv.h
    col = TOWEL_PINK
    paint(ctx, lambda c: path_round_rect(c, cx - w / 2 + 8, cy - h / 2 + 8, w - 16, h - 24, 40), col, width=4)
    for k in range(1, 6):
        y = cy - h / 2 + 8 + k * (h - 24) / 6
        line(ctx, [(cx - w / 2 + 30, y), (cx + w / 2 - 30, y)], darker(col, 0.85), 3, alpha=0.6)
    # a stripe near the top edge
    line(ctx, [(cx - w / 2 + 20, cy + h / 2 - 44), (cx + w / 2 - 20, cy + h / 2 - 44)], WHITE, 8, alpha=0.8)


# -------------------------------------------------------------- layers


def layer(cv, p):
    """Dust, soap foam or a mask over a body area (kind and outline in p)."""
    ctx = cv.ctx
    polys = p["polys"]
    kind = p["kind"]
    rng = random.Random(p.get("seed", 7))
    x0 = min(x for poly in polys for x, _ in poly)
    x1 = max(x for poly in polys for x, _ in poly)
    y0 = min(y for poly in polys for _, y in poly)
    y1 = max(y for poly in polys for _, y in poly)
    above = p.get("above")  # the layer ends at this height (a bracelet)
    if above is not None:
        ctx.save()
        ctx.new_path()
        ctx.rectangle(-10000, above, 20000, 20000)
        ctx.clip()
    ctx.save()
    clip_to(ctx, polys)
    if kind == "soap":
        ctx.set_source_rgba(*FOAM, 0.93)
        ctx.paint()
        for _ in range(int((x1 - x0) * (y1 - y0) / 900)):
            r = rng.uniform(7, 20)
            x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
            ctx.new_path()
            path_circle(ctx, x, y, r)
            ctx.set_source_rgba(1, 1, 1, 0.9)
            ctx.fill_preserve()
            ctx.set_source_rgba(*lighter(SKY, 0.2), 0.9)
            ctx.set_line_width(2)
            ctx.stroke()
            highlight(ctx, x - r * 0.35, y + r * 0.35, r * 0.3, r * 0.18, rotation_deg=25, alpha=0.95)
    elif kind == "mask":
        colour = p.get("colour", MASK_GREEN)
        ctx.set_source_rgba(*colour, 0.96)
        ctx.paint()
        for _ in range(int((x1 - x0) * (y1 - y0) / 500)):
            x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
            ctx.new_path()
            path_circle(ctx, x, y, rng.uniform(2, 5))
            ctx.set_source_rgba(*darker(colour, 0.85), 0.7)
            ctx.fill()
        for _ in range(int((x1 - x0) * (y1 - y0) / 4000)):
            x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
            curve(ctx, (x - 20, y), (x - 8, y + 8), (x + 8, y - 8), (x + 20, y), lighter(colour, 0.4), 4, alpha=0.7)
    elif kind == "dust":
        ctx.set_source_rgba(*rgb("#b89a72"), 0.2)
        ctx.paint()
        spots = p.get("spots_in")
        for _ in range(int((x1 - x0) * (y1 - y0) / 2400)):
            x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
            if spots and not all(r.contains((x, y), 12) for r in spots):
                continue
            r = rng.uniform(5, 14)
            colour = rng.choice([rgb("#8a6b4a"), rgb("#a08060"), rgb("#6f5a48")])
            ctx.new_path()
            path_ellipse(ctx, x, y, r, r * rng.uniform(0.6, 1.0), rng.uniform(0, 180))
            ctx.set_source_rgba(*colour, 0.5)
            ctx.fill()
    ctx.restore()
    # a soft rim so the layer reads as a layer on the skin, along the outer
    # edge only: where parts overlap (fingers on the palm) it would be a seam
    if kind in ("soap", "mask"):
        rim = lighter(SKY, 0.3) if kind == "soap" else darker(p.get("colour", MASK_GREEN), 0.8)
        for j, poly in enumerate(polys):
            others = polys[:j] + polys[j + 1:]
            if others:
                ctx.push_group()
            ctx.new_path()
            path_polygon(ctx, poly)
            ctx.set_source_rgba(*rim, 0.8)
            ctx.set_line_width(3)
            ctx.stroke()
            if others:
                ctx.set_operator(cairo.OPERATOR_CLEAR)
                for other in others:
                    ctx.new_path()
                    path_polygon(ctx, other)
                    ctx.fill()
                ctx.pop_group_to_source()
                ctx.paint()
    if above is not None:
        ctx.restore()
    face = p.get("face")
    if face and kind == "dust":
        clear_features(ctx, face)
    elif face:
        relaxed_face(ctx, face)
    for hole in p.get("holes", []):
        ctx.save()
        ctx.set_operator(cairo.OPERATOR_CLEAR)
        ctx.new_path()
        path_ellipse(ctx, *hole)
        ctx.fill()
        ctx.restore()
        if kind == "mask":
            ctx.new_path()
            path_ellipse(ctx, *hole)
            ctx.set_source_rgba(*darker(p.get("colour", MASK_GREEN), 0.8), 0.8)
            ctx.set_line_width(3)
            ctx.stroke()


def feature_spots(face):
    """Ellipses (x, y, rx, ry) round a face's eyes and mouth."""
    r = face["holes"][0] if face["holes"] else face["r"] * 1.35
    x, y, w = face["mouth"]
    return [(ex, ey, r + 4, r + 2) for ex, ey in face["eyes"]] + [(x, y - w * 0.3, w * 1.5, w * 0.9)]


def clear_features(ctx, face):
    """Dirt lies on the skin, never on the eyes or the mouth."""
    ctx.save()
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    for spot in feature_spots(face):
        ctx.new_path()
        path_ellipse(ctx, *spot)
        ctx.fill()
    ctx.restore()


def skin_patch(ctx, face, x, y, rx, ry):
    """The layer thinning to skin round a feature: skin fading to the edge."""
    g = cairo.RadialGradient(0, 0, 0.45, 0, 0, 1)
    g.add_color_stop_rgba(0, *face["skin"], 1)
    g.add_color_stop_rgba(1, *face["skin"], 0)
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(rx, ry)
    ctx.new_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.set_source(g)
    ctx.fill()
    ctx.restore()


def relaxed_face(ctx, face):
    """Under foam or a mask the child stays a face: closed, smiling eyes
    and a smile drawn on the layer, where it thins to skin."""
    for x, y, rx, ry in feature_spots(face)[:2]:
        skin_patch(ctx, face, x, y, rx * 1.2, ry * 1.05)
        faces.draw_eyes(ctx, dict(face, holes=None, eyes=[(x, y)]), "happy")
    x, y, w = face["mouth"]
    skin_patch(ctx, face, x, y - w * 0.3, w * 1.6, w * 0.95)
    faces.draw_mouth(ctx, face, "smile")


# -------------------------------------------------------------- girl face

GIRL_FRAME = cast.Frame(353, 632, 1.24)
GIRL_FACE = cast.face_of(cast.GIRL, "girl_facespa", GIRL_FRAME)
GIRL_EYES = GIRL_FACE["eyes"]
GIRL_PEEK = replace(cast.GIRL, hair_style="peek")  # her hair under the turban


def girl_face_body(cv, p):
    ctx = cv.ctx
    fx = 353
    towel = TOWEL_PINK
    cast.draw_hair(ctx, GIRL_PEEK, GIRL_FRAME, "back")
    parts = [
        # shoulders wrapped in a towel, neck, face and ears
        (lambda c: path_smooth(c, [(60, 120), (120, 330), (240, 392), (353, 400), (466, 392), (586, 330),
                                   (646, 120), (353, 90)]), towel),
    ] + cast.head_parts(cast.GIRL, GIRL_FRAME, face_outline=ol.GIRL_FACE, neck_to=380)
    paint_union(ctx, parts, width=2.5)
    cast.draw_ears_inner(ctx, cast.GIRL, GIRL_FRAME)
    # towel folds
    for k in (-1, 1):
        curve(ctx, (fx + k * 60, 392), (fx + k * 110, 330), (fx + k * 170, 260), (fx + k * 200, 150),
              darker(towel, 0.85), 3, alpha=0.7)
    # hair towel turban over the forehead
    paint(ctx, lambda c: path_smooth(c, [(220, 700), (236, 770), (300, 840), (353, 862), (410, 840),
                                         (470, 770), (486, 700), (440, 738), (353, 748), (266, 738)]),
          TOWEL_BLUE, width=4)
    for k in range(3):
        curve(ctx, (250 + k * 10, 740 + k * 30), (300, 770 + k * 25), (410, 770 + k * 25), (456 - k * 10, 740 + k * 30),
              darker(TOWEL_BLUE, 0.85), 3, alpha=0.7)
    paint(ctx, lambda c: path_smooth(c, [(395, 820), (440, 860), (470, 830), (452, 800)]), lighter(TOWEL_BLUE, 0.2), width=3)
    cast.draw_features(ctx, cast.GIRL, GIRL_FRAME, p, face=GIRL_FACE)


CUCUMBER_SKIN = rgb("#4f9a45")
CUCUMBER = rgb("#cfeaa2")


def eye_cloth(cv, p):
    """The spa's eye cover: two cool cucumber slices over the closed eyes."""
    ctx = cv.ctx
    cy = cv.centre[1]
    r = cv.h / 2 - 4
    for x, _ in p["eyes"]:
        paint(ctx, lambda c: path_ellipse(c, x, cy, r, r * 0.94), CUCUMBER_SKIN, width=3)
        paint(ctx, lambda c: path_ellipse(c, x, cy, r * 0.86, r * 0.8), lighter(CUCUMBER, 0.1), outline=False)
        paint(ctx, lambda c: path_ellipse(c, x, cy, r * 0.5, r * 0.46), CUCUMBER, width=2,
              outline_colour=darker(CUCUMBER, 0.9))
        for j in range(7):
            a = 2 * math.pi * j / 7 + 0.3
            paint(ctx, lambda c: path_ellipse(c, x + math.cos(a) * r * 0.3, cy + math.sin(a) * r * 0.28, r * 0.07,
                                              r * 0.11, math.degrees(a) + 90), rgb("#f4fbe0"), outline=False)
        highlight(ctx, x - r * 0.35, cy + r * 0.4, r * 0.25, r * 0.12, rotation_deg=20, alpha=0.6)


def eyebrow_hair(cv, p):
    """One stray eyebrow hair, curled one of eight ways."""
    ctx = cv.ctx
    k = p["k"]
    w, h = cv.w, cv.h
    rng = random.Random(k * 31)
    x = w / 2 + rng.uniform(-3, 3)
    bend = (-1) ** k * rng.uniform(4, 8)
    for width, colour in ((4.2, HAIR_DARK), (1.6, lighter(HAIR_DARK, 0.35))):
        curve(ctx, (x - bend * 0.4, h - 4), (x + bend, h * 0.65), (x - bend, h * 0.35), (x + bend * 0.6, 5),
              colour, width)
    ctx.new_path()
    path_circle(ctx, x + bend * 0.6, 5, 2.4)
    ctx.set_source_rgb(*HAIR_DARK)
    ctx.fill()


# --------------------------------------------------------------- boy face


def boy_pupil(ctx, ex, ey):
    paint(ctx, lambda c: path_circle(c, ex, ey - 2, 20), cast.BOY.iris, width=2)
    paint(ctx, lambda c: path_circle(c, ex, ey - 2, 10.5), rgb("#1e2630"), outline=False)
    highlight(ctx, ex + 6, ey + 5, 5, 5, alpha=0.95)


BOY_FRAME = cast.Frame(387.5, 700, 1.44)
BOY_FACE = cast.face_of(cast.BOY, "boy_facespa", BOY_FRAME, eyes_rest="holes", holes=ol.BOY_EYE_RADII,
                        pupil=boy_pupil)


def boy_head(ctx, p, face):
    """The boy of the face spa and the salon: head, ears, neck and shoulders
    (their lower edge under the cape), and his face."""
    parts = [
        (lambda c: path_smooth(c, [(44, 128), (120, 300), (260, 380), (387, 392), (514, 380), (654, 300),
                                   (730, 128), (387, 124)]), cast.BOY.skin),
        # the sheet's round cranium over the treated face
        (lambda c: path_smooth(c, cast.head_outline(BOY_FRAME)), cast.BOY.skin),
    ] + cast.head_parts(cast.BOY, BOY_FRAME, face_outline=ol.BOY_FACE, neck_to=360)
    paint_union(ctx, parts, width=2.5)
    cast.draw_ears_inner(ctx, cast.BOY, BOY_FRAME)
    cast.draw_features(ctx, cast.BOY, BOY_FRAME, p, face=face, eyes=False)


def boy_face_body(cv, p):
    ctx = cv.ctx
    hair = p.get("hair", cast.BOY)  # another hair style of the looks
    cast.draw_hair(ctx, hair, BOY_FRAME, "back")
    boy_head(ctx, p, BOY_FACE)
    cast.draw_hair(ctx, hair, BOY_FRAME, "front")
    eyes = p.get("eyes", "holes")
    if eyes != "holes":
        faces.draw_eyes(ctx, BOY_FACE, eyes)
        return
    # eye holes: the eye backing and the eyes below show through
    ctx.save()
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    for ex, ey in ol.BOY_EYE_CENTRES:
        ctx.new_path()
        path_ellipse(ctx, ex, ey, *ol.BOY_EYE_RADII)
        ctx.fill()
    ctx.restore()
    for ex, ey in ol.BOY_EYE_CENTRES:
        ctx.new_path()
        path_ellipse(ctx, ex, ey, *ol.BOY_EYE_RADII)
        ctx.set_source_rgb(*INK)
        ctx.set_line_width(3)
        ctx.stroke()


def boy_eye_back(cv, p):
    ctx = cv.ctx
    for ex, ey in ol.BOY_EYE_CENTRES:
        paint(ctx, lambda c: path_ellipse(c, ex, ey, ol.BOY_EYE_RADII[0] + 6, ol.BOY_EYE_RADII[1] + 6), WHITE,
              outline=False)


def boy_eyes(cv, p):
    for ex, ey in ol.BOY_EYE_CENTRES:
        boy_pupil(cv.ctx, ex, ey)


def body_cloth(cv, p):
    """A spa cape over the shoulders, tied at the neck."""
    ctx = cv.ctx
    cx, cy = cv.centre
    w, h = cv.w - 16, cv.h - 16
    col = p.get("colour", rgb("#9fd6f5"))
    # the sides fall straight through the picture's bottom edge, so that a
    # tall screen can carry the cape on down
    below = cy - cv.h / 2 - 30
    paint(ctx, lambda c: path_smooth(c, [(cx - w / 2, below), (cx - w / 2, cy - h * 0.3),
                                         (cx - w / 2 + 30, cy + h * 0.15),
                                         (cx - 90, cy + h / 2 - 6), (cx, cy + h / 2 - 30), (cx + 90, cy + h / 2 - 6),
                                         (cx + w / 2 - 30, cy + h * 0.15), (cx + w / 2, cy - h * 0.3),
                                         (cx + w / 2, below), (cx, below)]),
          col, width=4)
    for k in (-2, -1, 1, 2):
        curve(ctx, (cx + k * 70, cy + h * 0.3), (cx + k * 90, cy), (cx + k * 110, cy - h * 0.2),
              (cx + k * 120, cy - h / 2 + 4), darker(col, 0.85), 3, alpha=0.7)
    # white dots pattern
    rng = random.Random(3)
    for _ in range(40):
        x, y = rng.uniform(cx - w / 2 + 40, cx + w / 2 - 40), rng.uniform(cy - h / 2 + 14, cy + h * 0.2)
        ctx.new_path()
        path_circle(ctx, x, y, 5)
        ctx.set_source_rgba(1, 1, 1, 0.7)
        ctx.fill()


# --------------------------------------------------------------- girl hand


# The forearm carries on down under the footer of the tallest screen (21:9
# shows down to y = -113 there); the treated area keeps to the hand.
FOREARM_BELOW = [(301, 190), (495, 190), (481, -160), (326, -160)]  # the forearm's sides, straight on
# The hand's layers (dust, soap, mask) end at the bracelet's upper edge.
BRACELET_TOP = 326


def hand_body(cv, p):
    ctx = cv.ctx
    parts = ([(poly_path(ol.HAND_FOREARM), cast.GIRL.skin), (poly_path(FOREARM_BELOW), cast.GIRL.skin)]
             + [(poly_path(poly), cast.GIRL.skin) for poly in ol.HAND_PARTS])
    paint_union(ctx, parts, width=2.5)
    # knuckle creases and a bracelet at the wrist
    for (b, t, rb, rt) in ol.HAND_FINGERS:
        mx, my = b[0] + (t[0] - b[0]) * 0.55, b[1] + (t[1] - b[1]) * 0.55
        ang = math.atan2(t[1] - b[1], t[0] - b[0]) + math.pi / 2
        dx, dy = math.cos(ang) * rt * 0.45, math.sin(ang) * rt * 0.45
        curve(ctx, (mx - dx, my - dy), (mx - dx / 2, my - dy / 2 - 4), (mx + dx / 2, my + dy / 2 - 4), (mx + dx, my + dy),
              darker(cast.GIRL.skin, 0.8), 2.5, alpha=0.7)
    paint(ctx, lambda c: path_round_rect(c, 296, BRACELET_TOP - 26, 204, 26, 13), rgb("#ffb3cf"), width=3)
    for k in range(6):
        paint(ctx, lambda c: path_circle(c, 316 + k * 33, 313, 7), WHITE, width=2)


def nails(cv, p):
    ctx = cv.ctx
    col = p.get("colour", rgb("#ffc8d8"))
    fingers = list(ol.HAND_FINGERS) + [ol.HAND_THUMB]
    for (b, t, rb, rt) in fingers:
        ang = math.atan2(t[1] - b[1], t[0] - b[0])
        nx, ny = t[0] - math.cos(ang) * rt * 0.45, t[1] - math.sin(ang) * rt * 0.45
        deg = math.degrees(ang) - 90
        paint(ctx, lambda c: path_ellipse(c, nx, ny, rt * 0.6, rt * 0.78, deg), col, width=2.5,
              outline_colour=darker(col, 0.75))
        highlight(ctx, nx - rt * 0.18, ny + rt * 0.2, rt * 0.15, rt * 0.3, rotation_deg=deg, alpha=0.7)


# ---------------------------------------------------------------- girl leg

# A rolled towel under the hip, round at its foot too, so that a hop never
# shows a cut edge: all of it, outline and all, inside the picture, whose
# right edge is at x = 640.
LEG_TOWEL = [(528, 300), (544, 276), (576, 268), (608, 274), (626, 300), (630, 420), (622, 556), (530, 560),
             (548, 470), (552, 380)]


def leg_body(cv, p):
    ctx = cv.ctx
    paint_union(ctx, [(poly_path(ol.GIRL_LEG), cast.GIRL.skin)], width=2.5)
    # knee, ankle and toes
    curve(ctx, (150, 690), (170, 706), (200, 704), (214, 690), darker(cast.GIRL.skin, 0.8), 3, alpha=0.7)
    curve(ctx, (250, 515), (262, 540), (276, 560), (290, 570), darker(cast.GIRL.skin, 0.8), 3, alpha=0.6)
    curve(ctx, (214, 346), (222, 340), (224, 330), (218, 322), darker(cast.GIRL.skin, 0.8), 3, alpha=0.7)
    for k, (tx, ty) in enumerate([(80, 292), (95, 298), (109, 303)]):
        curve(ctx, (tx + 6, ty + 10), (tx + 8, ty + 2), (tx + 8, ty - 6), (tx + 6, ty - 12), darker(cast.GIRL.skin, 0.8), 2.5,
              alpha=0.7)
    paint(ctx, lambda c: path_ellipse(c, 80, 292, 7, 6), rgb("#ffc8d8"), width=1.5)
    # a towel wrapped round the hip
    paint(ctx, lambda c: path_smooth(c, LEG_TOWEL), TOWEL_PINK, width=4)
    for k in range(1, 4):
        curve(ctx, (548, 260 + k * 70), (574, 270 + k * 72), (600, 270 + k * 72), (624, 262 + k * 70),
              darker(TOWEL_PINK, 0.85), 3, alpha=0.7)


def leg_hair(cv, p):
    """Little dark hairs all over the leg (faded by the rinse, then removed)."""
    ctx = cv.ctx
    rng = random.Random(11)
    region = ol.REGIONS["girl_leg"]
    ctx.save()
    clip_to(ctx, [ol.GIRL_LEG])
    placed = 0
    while placed < 260:
        x, y = rng.uniform(100, 540), rng.uniform(280, 735)
        if not region.contains((x, y), 8):
            continue
        placed += 1
        a = math.radians(rng.uniform(60, 120))
        L = rng.uniform(9, 15)
        curve(ctx, (x, y), (x + math.cos(a) * L * 0.3 + 2, y + math.sin(a) * L * 0.4),
              (x + math.cos(a) * L * 0.7 - 2, y + math.sin(a) * L * 0.7), (x + math.cos(a) * L, y + math.sin(a) * L),
              rgb("#5a4030"), 2.2, alpha=0.85)
    ctx.restore()


# -------------------------------------------------------------- boy salon
# The salon's boy is the boy of the face spa, in the same place: his hair is
# a picture of its own (it is cut), and his beard is pretend play: a fluffy
# costume beard of felt curls on an elastic band, over a painted-on stubble
# of face paint dots, which the foam and the razor wipe away.
SALON_FACE_POLY = ol.BOY_FACE
SALON_HAIR = cast.BOY.hair_colour
BEARD = rgb("#c7834a")
# The beard pieces' scene positions (offsets from the centre in the salon scene).
BEARD_PIECES = [(499, 587), (450, 504), (374, 478), (313, 505), (270, 576), (250, 556)]
# The jaw under the pretend beard: where the stubble and the foam lie.
JAW = [(236, 610), (250, 520), (300, 462), (387, 436), (475, 462), (525, 520), (538, 610),
       (480, 600), (440, 590), (420, 604), (355, 604), (335, 590), (290, 600)]

SALON_FACE_FEATURES = cast.face_of(cast.BOY, "salon_boy", BOY_FRAME, pupil=boy_pupil)


def salon_boy(cv, p):
    boy_head(cv.ctx, p, SALON_FACE_FEATURES)
    faces.draw_eyes(cv.ctx, SALON_FACE_FEATURES, p.get("eyes", "open"))


def salon_hair(cv, p):
    cast.draw_hair(cv.ctx, cast.BOY, BOY_FRAME, "front")


def stubble(cv, p):
    """Pretend stubble: dots of brown face paint dabbed over the jaw, and the
    costume beard's elastic band running up to the ears."""
    ctx = cv.ctx
    rng = random.Random(21)
    ctx.save()
    clip_to(ctx, [SALON_FACE_POLY])
    ctx.new_path()
    path_smooth(ctx, JAW)
    ctx.clip()
    ctx.set_source_rgba(*rgb("#b07a58"), 0.22)
    ctx.paint()
    for _ in range(260):
        x, y = rng.uniform(236, 538), rng.uniform(436, 610)
        ctx.new_path()
        path_circle(ctx, x, y, rng.uniform(2.2, 3.6))
        ctx.set_source_rgba(*rgb("#8a5a3c"), 0.7)
        ctx.fill()
    ctx.restore()
    for k in (-1, 1):
        x0 = 387.5 + k * 140
        curve(ctx, (x0, 600), (x0 + k * 4, 630), (x0 + k * 6, 656), (x0 + k * 4, 680), rgb("#e86f8f"), 4)


def beard_piece(cv, p):
    """A tuft of the costume beard (one of six along the jaw): a fluffy clump
    of felt curls, plainly a toy."""
    ctx = cv.ctx
    k = p["k"]
    rng = random.Random(k * 7)
    w, h = cv.w, cv.h
    curls = [(w / 2 + rng.uniform(-22, 22), h / 2 + rng.uniform(-16, 16), rng.uniform(11, 15)) for _ in range(7)]
    paint_union(ctx, [(lambda c, q=q: path_circle(c, *q), BEARD) for q in curls], width=2,
                outline_colour=darker(BEARD, 0.7))
    for x, y, r in curls:
        ctx.new_path()
        ctx.arc(x, y, r * 0.5, math.radians(rng.uniform(0, 90)), math.radians(rng.uniform(250, 330)))
        ctx.set_source_rgba(*darker(BEARD, 0.78), 0.9)
        ctx.set_line_width(2.5)
        ctx.stroke()
        highlight(ctx, x - r * 0.35, y - r * 0.4, r * 0.3, r * 0.18, alpha=0.45)


def face_foam(cv, p):
    ctx = cv.ctx
    rng = random.Random(17)
    ctx.save()
    clip_to(ctx, [SALON_FACE_POLY])
    ctx.new_path()
    path_smooth(ctx, [(x, y + (8 if 260 < x < 515 and y > 580 else 0)) for x, y in JAW])
    ctx.clip()
    ctx.set_source_rgba(*FOAM, 1.0)
    ctx.paint()
    for _ in range(70):
        x, y = rng.uniform(236, 538), rng.uniform(436, 618)
        r = rng.uniform(6, 16)
        ctx.new_path()
        path_circle(ctx, x, y, r)
        ctx.set_source_rgba(*lighter(SKY, 0.4), 0.9)
        ctx.set_line_width(2)
        ctx.stroke()
    ctx.restore()


def foam_blob(cv, p):
    ctx = cv.ctx
    w, h = cv.w, cv.h
    blobs = [(w * 0.3, h * 0.55, 20), (w * 0.5, h * 0.45, 24), (w * 0.7, h * 0.55, 20), (w * 0.5, h * 0.65, 18)]
    paint_union(ctx, [(lambda c, b=b: path_circle(c, *b), FOAM) for b in blobs], width=2,
                outline_colour=lighter(SKY, 0.1))
    highlight(ctx, w * 0.4, h * 0.35, 8, 4, alpha=0.9)


def hair_tuft(cv, p):
    """A curly lock of hair sticking up from the head (two shapes)."""
    ctx = cv.ctx
    w, h = cv.w, cv.h
    k = p["k"]
    s = 1 if k == 1 else -1
    strands = [((w / 2, h - 4), (w / 2 - s * 4, h * 0.6), (w / 2 + s * 14, h * 0.3), (w / 2 + s * 2, 8)),
               ((w / 2 - s * 6, h - 4), (w / 2 - s * 14, h * 0.62), (w / 2 - s * 4, h * 0.4), (w / 2 - s * 14, h * 0.22))]
    for width, colour in ((13, darker(SALON_HAIR, 0.6)), (9, SALON_HAIR)):
        for a, b, c, d in strands:
            curve(ctx, a, b, c, d, colour, width)
    for a, b, c, d in strands:
        curve(ctx, a, b, c, d, lighter(SALON_HAIR, 0.35), 2.5, alpha=0.9)
