"""The wardrobe scenes' characters and their ten items per category, drawn in
design points at the worn positions, so that every item sits on the
character; thumbnails and category buttons reuse the worn pictures."""

import math
import os
import random

import cairo
from PIL import Image

from art import (CHEEK, HAIR_BROWN, HAIR_DARK, INK, LEAF, LILAC, MINT, ORANGE, PINK, ROSE, SKY,
                 SUN, WHITE, curve, darker, highlight, lighter, line, paint, paint_union, path_capsule,
                 path_circle, path_ellipse, path_heart, path_polygon, path_round_rect, path_smooth, path_star, rgb,
                 soft_disc)
from art_bodies import smile
import art_cast as cast

GOLD = rgb("#f2c14e")
SILVER = rgb("#d8dee8")
NAVY = rgb("#34507a")
RED = rgb("#ff5a5f")
TEAL = rgb("#3cc3b5")
PURPLE = rgb("#a77be0")
BROWN = rgb("#8a5a3a")
BLACK = rgb("#3a3340")
BLONDE = rgb("#f4cf6a")
GINGER = rgb("#e07a3a")

# ------------------------------------------------------------ girl model
G_HEAD = (398, 905, 76, 78)
GIRL_FACE = cast.face_of(cast.GIRL, "girl_dress", cast.Frame(398, 897, 0.74))
BOY_FACE = cast.face_of(cast.BOY, "boy_dress", cast.Frame(384, 872, 0.74))
G_FACE_CLEAR = (398, 888, 62, 66)


G_FRAME = cast.Frame(398, 897, 0.74)


def girl_dress_body(cv, p):
    """The girl to dress; p's "eyes" and "mouth" give another expression, its
    "hair" the girl in another hair style of the looks, back hair and all
    (the pack's own wears the wardrobe's hair over hers)."""
    ctx = cv.ctx
    hair = p.get("hair")
    if hair:
        cast.draw_hair(ctx, hair, G_FRAME, "back")
    parts = [
        (lambda c: path_capsule(c, (336, 770), (306, 610), 16, 13), cast.GIRL.skin),
        (lambda c: path_capsule(c, (460, 770), (490, 610), 16, 13), cast.GIRL.skin),
        (lambda c: path_circle(c, 304, 598, 15), cast.GIRL.skin),
        (lambda c: path_circle(c, 492, 598, 15), cast.GIRL.skin),
        (lambda c: path_capsule(c, (375, 580), (372, 460), 20, 15), cast.GIRL.skin),
        (lambda c: path_capsule(c, (421, 580), (424, 460), 20, 15), cast.GIRL.skin),
        (lambda c: path_smooth(c, [(338, 785), (398, 792), (458, 785), (446, 660), (452, 570), (398, 560),
                                   (344, 570), (350, 660)]), cast.GIRL.skin),
    ]
    paint_union(ctx, parts + cast.head_parts(cast.GIRL, G_FRAME, neck_to=780), width=2.5)
    # plain white top and pink shorts under the clothes
    paint(ctx, lambda c: path_smooth(c, [(350, 775), (398, 768), (446, 775), (442, 660), (448, 600), (398, 592),
                                         (348, 600), (354, 660)]), WHITE, width=3)
    # short enough to stay under every dress, the shortest ending at y = 550
    paint(ctx, lambda c: path_smooth(c, [(346, 610), (398, 604), (450, 610), (452, 574), (424, 568), (398, 580),
                                         (372, 568), (344, 574)]), rgb("#ffb3cf"), width=3)
    cast.draw_ears_inner(ctx, cast.GIRL, G_FRAME)
    cast.draw_features(ctx, cast.GIRL, G_FRAME, p, face=GIRL_FACE)
    cast.draw_hair(ctx, hair or cast.GIRL, G_FRAME, "front")


# ---------------------------------------------------------------- caps

def cap(cv, p):
    ctx = cv.ctx
    k = p["k"]
    x, top = 398, 983  # head top
    if k == 1:  # straw sun hat with a ribbon
        paint(ctx, lambda c: path_ellipse(c, x, 958, 110, 22), rgb("#f3d58b"), width=4)
        paint(ctx, lambda c: path_smooth(c, [(342, 960), (346, 1000), (398, 1018), (450, 1000), (454, 960)]),
              rgb("#f3d58b"), width=4)
        paint(ctx, lambda c: path_round_rect(c, 343, 960, 110, 14, 5), PINK, width=3)
        paint(ctx, lambda c: path_heart(c, 458, 962, 10, y_down=False), PINK, width=2)
    elif k == 2:  # crown
        pts = [(350, 955), (350, 1000), (373, 982), (398, 1018), (423, 982), (446, 1000), (446, 955)]
        paint(ctx, lambda c: path_polygon(c, pts), GOLD, width=4)
        for gx, col in ((373, RED), (398, SKY), (423, MINT)):
            paint(ctx, lambda c: path_circle(c, gx, 968, 7), col, width=2)
    elif k == 3:  # knitted beanie with a pompom
        dome = [(322, 950), (334, 990), (398, 1006), (462, 990), (474, 950)]
        paint(ctx, lambda c: path_smooth(c, dome), rgb("#7fc8ff"), width=4)
        ctx.save()
        ctx.new_path()
        path_smooth(ctx, [(x, y - 3) for x, y in dome])
        ctx.clip()
        for gx in range(340, 470, 16):
            line(ctx, [(gx, 958), (gx, 1004)], darker(rgb("#7fc8ff"), 0.85), 3)
        ctx.restore()
        paint(ctx, lambda c: path_round_rect(c, 318, 936, 160, 24, 10), rgb("#ffffff"), width=3)
        paint(ctx, lambda c: path_circle(c, 398, 1006, 11), WHITE, width=3)
    elif k == 4:  # baseball cap, brim to the left
        paint(ctx, lambda c: path_smooth(c, [(326, 950), (336, 995), (398, 1016), (460, 995), (470, 950)]),
              rgb("#5f8dff"), width=4)
        paint(ctx, lambda c: path_smooth(c, [(330, 952), (262, 948), (250, 940), (330, 936)]), rgb("#4070e0"),
              width=4)
        paint(ctx, lambda c: path_star(c, 410, 982, 14, 6, rotation_deg=90), SUN, width=2)
    elif k == 5:  # red beret with a stalk
        paint(ctx, lambda c: path_ellipse(c, 410, 985, 86, 26, 8), RED, width=4)
        paint(ctx, lambda c: path_round_rect(c, 338, 950, 120, 18, 8), darker(RED, 0.8), width=3)
        line(ctx, [(420, 1008), (424, 1016)], darker(RED, 0.6), 5)
    elif k == 6:  # flower crown
        for i in range(7):
            a = math.pi * (0.05 + 0.9 * i / 6)
            fx, fy = x - math.cos(a) * 74, 955 + math.sin(a) * 26
            col = [PINK, SUN, LILAC, ROSE, SKY, SUN, PINK][i]
            for j in range(5):
                b = 2 * math.pi * j / 5
                paint(ctx, lambda c: path_circle(c, fx + math.cos(b) * 8, fy + math.sin(b) * 8, 7), col, width=2)
            paint(ctx, lambda c: path_circle(c, fx, fy, 5), WHITE, width=1.5)
        for lx in (340, 456):
            paint(ctx, lambda c: path_ellipse(c, lx, 945, 12, 6, 30), LEAF, width=2)
    elif k == 7:  # big bow
        paint(ctx, lambda c: path_smooth(c, [(430, 988), (372, 1014), (360, 988), (372, 960)]), ROSE, width=4)
        paint(ctx, lambda c: path_smooth(c, [(430, 988), (488, 1014), (500, 988), (488, 960)]), ROSE, width=4)
        paint(ctx, lambda c: path_circle(c, 430, 990, 14), darker(ROSE, 0.85), width=3)
        for dx, dy in ((-44, 996), (44, 996), (-40, 974), (40, 974)):
            paint(ctx, lambda c: path_circle(c, 430 + dx * 0.8, dy, 3.5), WHITE, outline=False)
    elif k == 8:  # tiara
        pts = [(346, 958), (360, 982), (380, 972), (398, 1004), (416, 972), (436, 982), (450, 958), (398, 968)]
        paint(ctx, lambda c: path_polygon(c, pts), SILVER, width=3)
        paint(ctx, lambda c: path_circle(c, 398, 984, 8), PINK, width=2)
        for gx in (362, 434):
            paint(ctx, lambda c: path_circle(c, gx, 970, 4), SKY, width=1.5)
    elif k == 9:  # bunny ears headband
        for ex, rot in ((364, 12), (432, -12)):
            paint(ctx, lambda c: path_ellipse(c, ex, 990, 17, 28, rot), WHITE, width=4)
            paint(ctx, lambda c: path_ellipse(c, ex, 988, 8.5, 19, rot), rgb("#ffc2d9"), outline=False)
        ctx.new_path()
        ctx.arc_negative(x, 905, 80, math.radians(160), math.radians(20))
        ctx.set_source_rgb(*darker(PINK, 0.6))
        ctx.set_line_width(12)
        ctx.stroke()
        ctx.new_path()
        ctx.arc_negative(x, 905, 80, math.radians(160), math.radians(20))
        ctx.set_source_rgb(*PINK)
        ctx.set_line_width(8)
        ctx.stroke()
    elif k == 10:  # party hat
        # short enough to stay below the top of the shortest screen
        paint(ctx, lambda c: path_polygon(c, [(352, 962), (444, 962), (402, 1010)]), LILAC, width=4)
        for sx, sy in ((384, 975), (414, 978), (400, 993)):
            paint(ctx, lambda c: path_star(c, sx, sy, 7, 3, rotation_deg=90), SUN, width=1.5)
        paint(ctx, lambda c: path_circle(c, 402, 1010, 6), PINK, width=2)


# ----------------------------------------------------------------- hair

HAIR_COLOURS = [HAIR_BROWN, BLONDE, GINGER, BLACK, rgb("#9a6238"), rgb("#ff9ec7"), rgb("#6b4428"), BLONDE,
                HAIR_DARK, PURPLE]


def sheet_hair_item(ctx, child, frame):
    """The child's own hair of the model sheet as a worn item: what falls
    behind the head is cleared where the head lies, the cap drawn over it."""
    cast.draw_hair(ctx, child, frame, "back")
    ctx.save()
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    ctx.new_path()
    path_smooth(ctx, cast.head_outline(frame))
    ctx.fill()
    ctx.restore()
    cast.draw_hair(ctx, child, frame, "front")


def hire(cv, p):
    ctx = cv.ctx
    k = p["k"]
    if k == 1:
        return sheet_hair_item(ctx, cast.GIRL, G_FRAME)
    col = HAIR_COLOURS[k - 1]
    x, y = 398, 905
    back = []
    if k in (1, 8):  # long hair
        back.append(lambda c: path_smooth(c, [(318, 900), (322, 960), (398, 992), (474, 960), (478, 900),
                                              (490, 780), (470, 700), (430, 720), (398, 800), (366, 720),
                                              (326, 700), (306, 780)]))
    elif k == 2:  # pigtails
        for s in (-1, 1):
            back.append(lambda c, s=s: path_smooth(c, [(x + s * 70, 930), (x + s * 104, 880), (x + s * 110, 800),
                                                       (x + s * 92, 760), (x + s * 80, 830), (x + s * 68, 880)]))
    elif k == 3:  # high ponytail
        back.append(lambda c: path_smooth(c, [(430, 975), (490, 990), (520, 940), (506, 860), (486, 900),
                                              (470, 950)]))
    elif k == 4:  # bun
        back.append(lambda c: path_circle(c, x, 982, 22))
    elif k == 5:  # curly
        pass
    elif k == 6:  # bob
        back.append(lambda c: path_smooth(c, [(314, 905), (326, 965), (398, 990), (470, 965), (482, 905),
                                              (478, 830), (452, 818), (398, 870), (344, 818), (318, 830)]))
    elif k == 7:  # two braids
        for s in (-1, 1):
            back.append(lambda c, s=s: path_capsule(c, (x + s * 70, 870), (x + s * 82, 720), 16, 11))
    elif k == 10:  # side ponytail
        back.append(lambda c: path_smooth(c, [(460, 930), (500, 900), (506, 800), (488, 730), (470, 800),
                                              (470, 880)]))
    dome = lambda c: path_smooth(c, [(318, 895), (324, 955), (360, 984), (398, 992), (436, 984), (472, 955),
                                     (478, 895), (470, 870), (460, 900), (398, 930), (336, 900), (326, 870)])
    parts = [(b, col) for b in back] + [(dome, col)]
    if k == 5:
        rng = random.Random(5)
        for i in range(18):
            a = math.pi * (-0.15 + 1.3 * i / 17)
            cx_, cy_ = x + math.cos(a) * 84, 892 + math.sin(a) * 88
            parts.append((lambda c, cx_=cx_, cy_=cy_: path_circle(c, cx_, cy_, 22), col))
        for i in range(6):
            parts.append((lambda c, i=i: path_circle(c, 330 + (i % 2) * 136, 840 - (i // 2) * 34, 20), col))
    paint_union(ctx, parts, width=2.5)
    # keep the face free
    ctx.save()
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    ctx.new_path()
    path_ellipse(ctx, *G_FACE_CLEAR)
    ctx.fill()
    ctx.restore()
    # bangs or a parting over the forehead
    fringe = {
        1: [(336, 930), (360, 944), (398, 936), (436, 944), (460, 930), (440, 968), (398, 978), (356, 968)],
        2: [(334, 926), (366, 950), (398, 930), (430, 950), (462, 926), (444, 970), (398, 980), (352, 970)],
        3: [(340, 934), (398, 956), (456, 934), (446, 970), (398, 982), (350, 970)],
        4: [(338, 930), (398, 950), (458, 930), (446, 968), (398, 980), (350, 968)],
        6: [(334, 924), (398, 930), (462, 924), (452, 968), (398, 982), (344, 968)],
        7: [(340, 930), (380, 948), (420, 940), (456, 930), (446, 968), (398, 980), (350, 968)],
        8: [(330, 922), (352, 946), (398, 950), (444, 946), (466, 922), (446, 970), (398, 982), (350, 970)],
        9: [(336, 920), (370, 940), (410, 934), (462, 924), (452, 968), (398, 984), (344, 968)],
        10: [(334, 930), (398, 944), (460, 926), (446, 970), (398, 982), (350, 970)],
    }
    if k in fringe:
        paint(ctx, lambda c: path_smooth(c, fringe[k]), col, width=3)
    else:
        rng = random.Random(9)
        for i in range(7):
            paint(ctx, lambda c, i=i: path_circle(c, 344 + i * 18, 952 + (i % 2) * 6, 16), col, width=2.5)
    for i in range(4):
        curve(ctx, (360 + i * 25, 978), (362 + i * 25, 962), (366 + i * 25, 950), (372 + i * 25, 944),
              lighter(col, 0.35), 3, alpha=0.8)
    if k == 2:
        for s in (-1, 1):
            paint(ctx, lambda c: path_heart(c, x + s * 96, 884, 9, y_down=False), PINK, width=2)
    if k == 7:
        for s in (-1, 1):
            for j in range(5):
                line(ctx, [(x + s * (66 + j * 2.6), 850 - j * 26), (x + s * (80 + j * 2.6), 838 - j * 26)],
                     darker(col, 0.75), 2.5)
            paint(ctx, lambda c: path_circle(c, x + s * 82, 712, 7), SKY, width=2)
    if k in (3, 10):
        hx_, hy_ = (470, 960) if k == 3 else (466, 910)
        paint(ctx, lambda c: path_circle(c, hx_, hy_, 9), rgb("#7fd0ff"), width=2)


# ---------------------------------------------------------------- shoes

SHOE_STYLES = [("flat", rgb("#ffb3cf")), ("mary", RED), ("sneaker", WHITE), ("boot", SKY), ("sandal", GOLD),
               ("sparkle", PURPLE), ("sneaker", rgb("#7fdc8a")), ("boot", BROWN), ("slipper", SUN),
               ("mary", BLACK)]


def shoes(cv, p):
    ctx = cv.ctx
    style, col = SHOE_STYLES[p["k"] - 1]
    for fx, s in ((370, -1), (426, 1)):
        if style == "boot":
            paint(ctx, lambda c: path_round_rect(c, fx - 17, 448, 34, 44, 8), col, width=3.5)
        sole = lambda c: path_smooth(c, [(fx - 22, 446), (fx - 14, 464), (fx + 14, 464), (fx + 22, 446),
                                         (fx + 18, 430), (fx, 426), (fx - 18, 430)])
        paint(ctx, sole, col, width=3.5)
        if style == "sneaker":
            paint(ctx, lambda c: path_round_rect(c, fx - 22, 426, 44, 8, 4), rgb("#d0d8e0"), width=2)
            for j in range(3):
                line(ctx, [(fx - 8, 444 + j * 6), (fx + 8, 444 + j * 6)], rgb("#ff7fb2"), 2.5)
        elif style == "mary":
            line(ctx, [(fx - 18, 455), (fx + 18, 455)], darker(col, 0.7), 4)
            paint(ctx, lambda c: path_circle(c, fx + 12 * s, 455, 4), GOLD, width=1.5)
        elif style == "sandal":
            for j in (-10, 0, 10):
                line(ctx, [(fx + j, 430), (fx + j * 0.6, 462)], darker(col, 0.7), 4)
        elif style == "sparkle":
            for j in range(4):
                paint(ctx, lambda c, j=j: path_star(c, fx - 12 + j * 8, 438 + (j % 2) * 12, 5, 2), WHITE,
                      outline=False)
        elif style == "slipper":
            paint(ctx, lambda c: path_circle(c, fx, 458, 9), WHITE, width=2)
        elif style == "flat":
            paint(ctx, lambda c: path_heart(c, fx, 452, 6, y_down=False), ROSE, width=1.5)
        highlight(ctx, fx - 8, 452, 6, 3, rotation_deg=-10, alpha=0.5)


# ---------------------------------------------------------------- dress

DRESS = [  # colour, length (hem y), pattern, sleeves
    (rgb("#ff8fb8"), 560, "dots", True), (LILAC, 470, "stars", False), (MINT, 540, "flowers", False),
    (SKY, 550, "buttons", True), (SUN, 560, "tutu", False), (RED, 480, "hearts", True),
    (ORANGE, 545, "stripes", False), (TEAL, 470, "scales", False), (rgb("#fafafa"), 530, "rainbow", True),
    (NAVY, 540, "sailor", True),
]


def dress(cv, p):
    ctx = cv.ctx
    col, hem, pattern, sleeves = DRESS[p["k"] - 1]
    flare = 96 + (560 - hem) * 0.35
    if pattern == "scales":
        # a mermaid gown: close at the hips, yet wide enough to cover the
        # girl's shorts and hips under it
        outline = [(342, 786), (398, 774), (454, 786), (448, 680), (462, 590), (456, 530), (476, 470), (398, 490),
                   (320, 470), (340, 530), (334, 590), (348, 680)]
    else:
        outline = [(342, 786), (398, 774), (454, 786), (446, 660), (398 + flare, hem), (398, hem - 10),
                   (398 - flare, hem), (350, 660)]
    if sleeves:
        for s in (-1, 1):
            paint(ctx, lambda c: path_ellipse(c, 398 + s * 62, 768, 24, 20, s * 20), lighter(col, 0.15), width=3.5)
    paint(ctx, lambda c: path_smooth(c, outline, ), col, width=4)
    ctx.save()
    ctx.new_path()
    path_smooth(ctx, outline)
    ctx.clip()
    rng = random.Random(p["k"])
    if pattern == "dots":
        for i in range(40):
            paint(ctx, lambda c: path_circle(c, rng.uniform(290, 510), rng.uniform(hem, 790), 6), WHITE,
                  outline=False)
    elif pattern == "stars":
        for i in range(16):
            paint(ctx, lambda c: path_star(c, rng.uniform(300, 500), rng.uniform(hem, 640), 9, 4), GOLD,
                  outline=False)
        paint(ctx, lambda c: path_round_rect(c, 340, 650, 116, 16, 6), GOLD, width=2)
    elif pattern == "flowers":
        for i in range(12):
            fx, fy = rng.uniform(300, 500), rng.uniform(hem, 700)
            for j in range(5):
                b = 2 * math.pi * j / 5
                paint(ctx, lambda c: path_circle(c, fx + math.cos(b) * 6, fy + math.sin(b) * 6, 5), WHITE,
                      outline=False)
            paint(ctx, lambda c: path_circle(c, fx, fy, 3.5), SUN, outline=False)
    elif pattern == "buttons":
        for yy in (740, 710, 680):
            paint(ctx, lambda c: path_circle(c, 398, yy, 5), WHITE, width=1.5)
        paint(ctx, lambda c: path_smooth(c, [(360, 790), (398, 760), (436, 790), (420, 798), (398, 790),
                                             (376, 798)]), WHITE, width=2)
    elif pattern == "tutu":
        for j in range(3):
            yy = hem + 20 + j * 22
            line(ctx, [(300, yy), (500, yy + 6)], lighter(col, 0.5), 6)
    elif pattern == "hearts":
        for i in range(14):
            paint(ctx, lambda c: path_heart(c, rng.uniform(300, 500), rng.uniform(hem, 740), 8, y_down=False),
                  WHITE, outline=False)
    elif pattern == "stripes":
        for yy in range(int(hem), 800, 26):
            line(ctx, [(280, yy), (520, yy)], WHITE, 9, alpha=0.85)
    elif pattern == "scales":
        for row, yy in enumerate(range(480, 800, 16)):
            for xx in range(300, 500, 18):
                ctx.new_path()
                ctx.arc(xx + (row % 2) * 9, yy, 9, math.pi, 2 * math.pi)
                ctx.set_source_rgba(*lighter(col, 0.35), 0.9)
                ctx.set_line_width(2.5)
                ctx.stroke()
    elif pattern == "rainbow":
        for j, rc in enumerate([RED, ORANGE, SUN, rgb("#7fdc8a"), SKY, PURPLE]):
            line(ctx, [(280, hem + 8 + j * 12), (520, hem + 8 + j * 12)], rc, 12)
    elif pattern == "sailor":
        paint(ctx, lambda c: path_polygon(c, [(350, 790), (446, 790), (420, 730), (398, 748), (376, 730)]), WHITE,
              width=2)
        paint(ctx, lambda c: path_polygon(c, [(386, 738), (410, 738), (398, 716)]), RED, width=2)
        for i in range(10):
            paint(ctx, lambda c: path_star(c, rng.uniform(300, 500), rng.uniform(hem, 690), 6, 2.5), WHITE,
                  outline=False)
    ctx.restore()
    highlight(ctx, 372, 740, 8, 22, rotation_deg=10, alpha=0.35)


# ------------------------------------------------------------- necklace

def necklace(cv, p):
    ctx = cv.ctx
    k = p["k"]
    chain = [GOLD, SILVER, WHITE, GOLD, SILVER, rgb("#ffd1a8"), GOLD, SILVER, PINK, GOLD][k - 1]
    # a chain hanging round the neck down to the pendant
    # it starts at the neck's sides below the chin, so it never cuts into it
    pts = [(376 + 22 * (1 - math.cos(math.pi * t / 12)), 806 - 34 * math.sin(math.pi * t / 12)) for t in range(13)]
    if k == 3 or k == 9:  # pearls / beads
        for i, (px, py) in enumerate(pts):
            beadcol = WHITE if k == 3 else [RED, ORANGE, SUN, rgb("#7fdc8a"), SKY, PURPLE][i % 6]
            paint(ctx, lambda c: path_circle(c, px, py, 6), beadcol, width=2, outline_colour=rgb("#b0a0b0"))
        return
    line(ctx, pts, darker(chain, 0.7), 5)
    line(ctx, pts, chain, 3)
    px, py = 398, 770
    if k == 1:
        paint(ctx, lambda c: path_heart(c, px, py, 13, y_down=False), RED, width=3)
    elif k == 2:
        paint(ctx, lambda c: path_star(c, px, py, 16, 7, rotation_deg=90), SUN, width=3)
    elif k == 4:
        for j in range(5):
            b = 2 * math.pi * j / 5 + math.pi / 2
            paint(ctx, lambda c: path_circle(c, px + math.cos(b) * 9, py + math.sin(b) * 9, 8), PINK, width=2)
        paint(ctx, lambda c: path_circle(c, px, py, 5), SUN, width=1.5)
    elif k == 5:
        paint(ctx, lambda c: path_polygon(c, [(px, py + 16), (px + 13, py), (px, py - 18), (px - 13, py)]), SKY,
              width=3)
        highlight(ctx, px - 3, py + 4, 3, 6, rotation_deg=0, alpha=0.8)
    elif k == 6:
        paint(ctx, lambda c: path_smooth(c, [(px - 16, py + 6), (px, py + 16), (px + 16, py + 6), (px, py - 16)]),
              rgb("#ffb3a0"), width=3)
        for dx in (-8, 0, 8):
            line(ctx, [(px + dx * 0.3, py - 14), (px + dx, py + 10)], darker(rgb("#ffb3a0"), 0.8), 2)
    elif k == 7:
        for s in (-1, 1):
            paint(ctx, lambda c: path_ellipse(c, px + s * 11, py + 6, 11, 9, s * 20), LILAC, width=2.5)
            paint(ctx, lambda c: path_ellipse(c, px + s * 9, py - 8, 8, 7, -s * 20), PINK, width=2.5)
        line(ctx, [(px, py + 12), (px, py - 14)], INK, 3)
    elif k == 8:
        ctx.new_path()
        ctx.arc(px, py, 15, math.radians(-60), math.radians(240))
        ctx.arc_negative(px + 7, py + 4, 12, math.radians(230), math.radians(-50))
        ctx.close_path()
        ctx.set_source_rgb(*SUN)
        ctx.fill_preserve()
        ctx.set_source_rgb(*darker(SUN))
        ctx.set_line_width(3)
        ctx.stroke()
    elif k == 10:
        paint(ctx, lambda c: path_smooth(c, [(px, py), (px - 20, py + 12), (px - 22, py - 8)]), ROSE, width=2.5)
        paint(ctx, lambda c: path_smooth(c, [(px, py), (px + 20, py + 12), (px + 22, py - 8)]), ROSE, width=2.5)
        paint(ctx, lambda c: path_circle(c, px, py, 6), darker(ROSE, 0.85), width=2)


# ------------------------------------------------------------ boy model
B_HEAD = (384, 880, 74, 78)
B_FACE_CLEAR = (384, 866, 60, 62)
B_FRAME = cast.Frame(384, 872, 0.74)


def boy_dress_body(cv, p):
    ctx = cv.ctx
    hair = p.get("hair")  # as the girl's
    if hair:
        cast.draw_hair(ctx, hair, B_FRAME, "back")
    parts = [
        # arms and shoulders stay under every T-shirt's shoulder line
        (lambda c: path_capsule(c, (318, 752), (290, 620), 17, 14), cast.BOY.skin),
        (lambda c: path_capsule(c, (450, 752), (478, 620), 17, 14), cast.BOY.skin),
        (lambda c: path_circle(c, 288, 606, 16), cast.BOY.skin),
        (lambda c: path_circle(c, 480, 606, 16), cast.BOY.skin),
        (lambda c: path_capsule(c, (362, 610), (360, 385), 24, 18), cast.BOY.skin),
        (lambda c: path_capsule(c, (406, 610), (408, 385), 24, 18), cast.BOY.skin),
        (lambda c: path_smooth(c, [(320, 768), (384, 786), (448, 768), (440, 680), (436, 610), (384, 600),
                                   (332, 610), (328, 680)]), cast.BOY.skin),
    ]
    paint_union(ctx, parts + cast.head_parts(cast.BOY, B_FRAME, neck_to=770), width=2.5)
    paint(ctx, lambda c: path_smooth(c, [(332, 764), (384, 768), (436, 764), (434, 660), (436, 612), (384, 604),
                                         (332, 612), (334, 660)]), rgb("#e8eef4"), width=3)
    paint(ctx, lambda c: path_smooth(c, [(334, 626), (384, 620), (434, 626), (434, 560), (410, 552), (384, 572),
                                         (358, 552), (334, 560)]), rgb("#7fb8ff"), width=3)
    for fx in (356, 412):
        paint(ctx, lambda c: path_smooth(c, [(fx - 26, 368), (fx - 20, 352), (fx + 26, 352), (fx + 30, 366),
                                             (fx + 14, 392), (fx - 18, 392)]), rgb("#ff7f7f"), width=3)
        paint(ctx, lambda c: path_round_rect(c, fx - 26, 350, 56, 8, 4), WHITE, width=2)
    cast.draw_ears_inner(ctx, cast.BOY, B_FRAME)
    cast.draw_features(ctx, cast.BOY, B_FRAME, p, face=BOY_FACE)
    cast.draw_hair(ctx, hair or cast.BOY, B_FRAME, "front")


BOY_HAIR = [HAIR_BROWN, BLONDE, BLACK, rgb("#5fcf7f"), GINGER, HAIR_DARK, rgb("#5f9dff"), rgb("#9a6238"),
            BLONDE, BLACK]


def hair(cv, p):
    ctx = cv.ctx
    k = p["k"]
    if k == 1:
        return sheet_hair_item(ctx, cast.BOY, B_FRAME)
    col = BOY_HAIR[k - 1]
    x = 384
    dome_pts = [(310, 880), (316, 930), (350, 955), (384, 962), (418, 955), (452, 930), (458, 880), (448, 860),
                (440, 890), (384, 915), (328, 890), (320, 860)]
    parts = [(lambda c: path_smooth(c, dome_pts), col)]
    if k == 1:  # spiky
        for i in range(7):
            sx = 324 + i * 20
            parts.append((lambda c, sx=sx: path_polygon(c, [(sx - 14, 940), (sx + 4, 990), (sx + 14, 940)]), col))
    elif k == 3:  # curly
        for i in range(12):
            a = math.pi * (0.02 + 0.96 * i / 11)
            parts.append((lambda c, a=a: path_circle(c, x - math.cos(a) * 72, 882 + math.sin(a) * 72, 18), col))
    elif k == 4:  # mohawk
        parts.append((lambda c: path_smooth(c, [(368, 950), (372, 990), (384, 1000), (396, 990), (400, 950)]), col))
    elif k == 5:  # mop top
        parts.append((lambda c: path_smooth(c, [(300, 870), (310, 950), (384, 975), (458, 950), (468, 870),
                                                (440, 900), (384, 915), (328, 900)]), col))
    elif k == 7:  # quiff
        parts.append((lambda c: path_smooth(c, [(340, 950), (380, 990), (440, 988), (450, 950), (410, 940)]), col))
    elif k == 9:  # long surfer
        parts.append((lambda c: path_smooth(c, [(306, 900), (300, 820), (320, 800), (330, 860), (438, 860),
                                                (448, 800), (468, 820), (462, 900)]), col))
    elif k == 10:  # afro
        parts.append((lambda c: path_ellipse(c, x, 918, 96, 74), col))
    paint_union(ctx, parts, width=2.5)
    ctx.save()
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    ctx.new_path()
    path_ellipse(ctx, *B_FACE_CLEAR)
    ctx.fill()
    ctx.restore()
    fringe = {
        2: [(328, 920), (360, 940), (440, 930), (446, 910), (420, 918), (384, 928), (346, 912)],
        6: [(334, 916), (384, 928), (434, 916), (430, 934), (384, 940), (338, 934)],
        8: [(330, 914), (350, 930), (372, 920), (396, 934), (420, 920), (442, 916), (430, 944), (384, 952),
            (338, 944)],
    }
    if k in fringe:
        paint(ctx, lambda c: path_smooth(c, fringe[k]), col, width=3)
    for i in range(3):
        curve(ctx, (358 + i * 26, 952), (360 + i * 26, 940), (364 + i * 26, 932), (370 + i * 26, 926),
              lighter(col, 0.35), 3, alpha=0.8)


TSHIRTS = [(RED, "star"), (SKY, "stripes"), (rgb("#7fdc8a"), "seven"), (NAVY, "rocket"), (SUN, "bolt"),
           (ORANGE, "smile"), (PURPLE, "planet"), (WHITE, "ball"), (TEAL, "car"), (rgb("#ff9ec7"), "rainbow")]


def t_shirt(cv, p):
    ctx = cv.ctx
    col, print_ = TSHIRTS[p["k"] - 1]
    outline = [(352, 792), (384, 780), (416, 792), (470, 772), (494, 724), (462, 708), (446, 730), (442, 604),
               (384, 596), (326, 604), (322, 730), (306, 708), (274, 724), (298, 772)]
    paint(ctx, lambda c: path_polygon(c, outline), col, width=4)
    curve(ctx, (354, 790), (366, 772), (402, 772), (414, 790), darker(col, 0.8), 4)
    cx, cy = 384, 690
    ink = WHITE if print_ not in ("ball",) else BLACK
    if print_ == "star":
        paint(ctx, lambda c: path_star(c, cx, cy, 30, 13, rotation_deg=90), SUN, width=3)
    elif print_ == "stripes":
        ctx.save()
        ctx.new_path()
        path_polygon(ctx, outline)
        ctx.clip()
        for yy in range(600, 800, 28):
            line(ctx, [(260, yy), (510, yy)], WHITE, 10)
        ctx.restore()
    elif print_ == "seven":
        paint(ctx, lambda c: path_polygon(c, [(360, 720), (410, 720), (410, 706), (384, 650), (368, 650),
                                              (392, 706), (360, 706)]), WHITE, width=2.5)
    elif print_ == "rocket":
        paint(ctx, lambda c: path_smooth(c, [(cx, cy + 38), (cx + 14, cy + 10), (cx + 12, cy - 22), (cx - 12, cy - 22),
                                             (cx - 14, cy + 10)]), WHITE, width=2.5)
        paint(ctx, lambda c: path_circle(c, cx, cy + 8, 6), SKY, width=2)
        paint(ctx, lambda c: path_polygon(c, [(cx - 8, cy - 24), (cx + 8, cy - 24), (cx, cy - 42)]), ORANGE, width=2)
    elif print_ == "bolt":
        paint(ctx, lambda c: path_polygon(c, [(cx + 6, cy + 36), (cx - 18, cy - 2), (cx - 2, cy - 2), (cx - 8, cy - 36),
                                              (cx + 18, cy + 6), (cx + 2, cy + 6)]), WHITE, width=2.5)
    elif print_ == "smile":
        paint(ctx, lambda c: path_circle(c, cx, cy, 28), SUN, width=3)
        for s in (-1, 1):
            paint(ctx, lambda c: path_circle(c, cx + s * 10, cy + 8, 4), INK, outline=False)
        smile(ctx, cx, cy - 8, 12)
    elif print_ == "planet":
        paint(ctx, lambda c: path_circle(c, cx, cy, 22), SUN, width=3)
        ctx.new_path()
        path_ellipse(ctx, cx, cy, 38, 10, -15)
        ctx.set_source_rgb(*WHITE)
        ctx.set_line_width(5)
        ctx.stroke()
    elif print_ == "ball":
        paint(ctx, lambda c: path_circle(c, cx, cy, 26), WHITE, width=3, outline_colour=BLACK)
        paint(ctx, lambda c: path_polygon(c, [(cx + 10 * math.cos(a), cy + 10 * math.sin(a))
                                              for a in [math.pi / 2 + 2 * math.pi * i / 5 for i in range(5)]]),
              BLACK, outline=False)
    elif print_ == "car":
        paint(ctx, lambda c: path_round_rect(c, cx - 34, cy - 12, 68, 22, 8), RED, width=2.5)
        paint(ctx, lambda c: path_round_rect(c, cx - 18, cy + 4, 36, 20, 8), RED, width=2.5)
        paint(ctx, lambda c: path_round_rect(c, cx - 12, cy + 8, 24, 12, 4), SKY, width=1.5)
        for s_ in (-1, 1):
            paint(ctx, lambda c: path_circle(c, cx + s_ * 20, cy - 14, 9), INK, width=2)
            paint(ctx, lambda c: path_circle(c, cx + s_ * 20, cy - 14, 3.5), SILVER, outline=False)
    elif print_ == "rainbow":
        # in design points an arc from 0 to pi is the upper half
        for j, rc in enumerate([RED, SUN, SKY, PURPLE]):
            ctx.new_path()
            ctx.arc(cx, cy - 16, 34 - j * 7, 0, math.pi)
            ctx.set_source_rgb(*rc)
            ctx.set_line_width(7)
            ctx.stroke()


PENTS = [(rgb("#4a78c0"), "long", "jeans"), (BROWN, "short", ""), (rgb("#7a8f4a"), "long", "cargo"),
         (RED, "long", ""), (rgb("#a0a8b0"), "long", "jogger"), (rgb("#6f9fd8"), "short", "check"),
         (SUN, "short", "overall"), (PURPLE, "long", ""), (BLACK, "long", "stripe"), (ORANGE, "short", "")]


def pent(cv, p):
    ctx = cv.ctx
    col, length, style = PENTS[p["k"] - 1]
    hem = 392 if length == "long" else 520
    outline = [(332, 630), (436, 630), (440, hem), (392, hem), (386, 560), (382, 560), (376, hem), (328, hem)]
    paint(ctx, lambda c: path_polygon(c, outline), col, width=4)
    paint(ctx, lambda c: path_round_rect(c, 330, 612, 108, 18, 4), darker(col, 0.85), width=2.5)
    ctx.save()
    ctx.new_path()
    path_polygon(ctx, outline)
    ctx.clip()
    if style == "jeans":
        for xx in (350, 418):
            curve(ctx, (xx - 12, 606), (xx - 6, 590), (xx + 6, 590), (xx + 12, 606), SUN, 2.5)
        line(ctx, [(384, 612), (384, 570)], SUN, 2.5)
    elif style == "cargo":
        for xx in (340, 410):
            paint(ctx, lambda c: path_round_rect(c, xx, 480, 22, 30, 4), darker(col, 0.85), width=2)
    elif style == "jogger":
        for xx in (334, 390):
            line(ctx, [(xx, 408), (xx + 48, 408)], darker(col, 0.7), 6)
        line(ctx, [(384, 628), (378, 604)], WHITE, 3)
        line(ctx, [(390, 628), (396, 604)], WHITE, 3)
    elif style == "check":
        for xx in range(320, 450, 18):
            line(ctx, [(xx, 500), (xx, 640)], WHITE, 3, alpha=0.6)
        for yy in range(500, 640, 18):
            line(ctx, [(320, yy), (450, yy)], WHITE, 3, alpha=0.6)
    elif style == "overall":
        ctx.restore()
        for s in (-1, 1):
            line(ctx, [(384 + s * 38, 630), (384 + s * 46, 700)], darker(col, 0.75), 10)
            line(ctx, [(384 + s * 38, 630), (384 + s * 46, 700)], col, 6)
            paint(ctx, lambda c: path_circle(c, 384 + s * 38, 628, 5), WHITE, width=2)
        return
    elif style == "stripe":
        for xx in (334, 434):
            line(ctx, [(xx, 392), (xx, 630)], WHITE, 5)
    ctx.restore()


# ---------------------------------------------------------- make-up girl
M_FRAME = cast.Frame(360, 620, 1.5)
MAKEUP_FACE = cast.face_of(cast.GIRL, "makeup_girl", M_FRAME, mouth_rest="lips")
M_EYES = MAKEUP_FACE["eyes"]
M_EYE_R = MAKEUP_FACE["r"]
M_MOUTH = MAKEUP_FACE["mouth"][:2]
M_CHEEKS = [M_FRAME.pt(-cast.CHEEK_X, cast.CHEEK_Y), M_FRAME.pt(cast.CHEEK_X, cast.CHEEK_Y)]
M_EARS = [M_FRAME.pt(-cast.EAR_X, cast.EAR_Y), M_FRAME.pt(cast.EAR_X, cast.EAR_Y)]


def makeup_girl(cv, p):
    ctx = cv.ctx
    hair = p.get("hair", cast.GIRL)  # another hair style of the looks
    cast.draw_hair(ctx, hair, M_FRAME, "back")
    parts = [
        (lambda c: path_smooth(c, [(104, 140), (140, 300), (250, 384), (360, 396), (470, 384), (580, 300),
                                   (616, 140), (360, 120)]), rgb("#ffb3cf")),
    ] + cast.head_parts(cast.GIRL, M_FRAME, neck_to=380)
    paint_union(ctx, parts, width=2.5)
    cast.draw_ears_inner(ctx, cast.GIRL, M_FRAME)
    cast.draw_features(ctx, cast.GIRL, M_FRAME, p, face=MAKEUP_FACE, mouth=False)
    # natural lips
    x, y = M_MOUTH
    paint(ctx, lambda c: path_smooth(c, [(x - 22, y + 2), (x - 9, y + 8), (x, y + 5), (x + 9, y + 8), (x + 22, y + 2),
                                         (x, y - 10)]), rgb("#f0a0a8"), width=2.5)
    cast.draw_hair(ctx, hair, M_FRAME, "front")


EARRINGS = ["hoop", "pearl", "heart", "star", "flower", "gem", "cherry", "moon", "butterfly", "tassel"]


def earring(cv, p):
    ctx = cv.ctx
    style = EARRINGS[p["k"] - 1]
    for ex, ey in M_EARS:
        ex = round(ex)
        top = (ex, 580)
        paint(ctx, lambda c: path_circle(c, *top, 4), GOLD, width=1.5)
        if style == "hoop":
            ctx.new_path()
            ctx.arc(ex, 556, 22, 0, 2 * math.pi)
            ctx.set_source_rgb(*darker(GOLD, 0.7))
            ctx.set_line_width(8)
            ctx.stroke_preserve()
            ctx.set_source_rgb(*GOLD)
            ctx.set_line_width(5)
            ctx.stroke()
            continue
        line(ctx, [top, (ex, 566)], GOLD, 3)
        if style == "pearl":
            paint(ctx, lambda c: path_circle(c, ex, 552, 13), WHITE, width=2.5, outline_colour=rgb("#b8b0c0"))
            highlight(ctx, ex - 4, 556, 4, 3, alpha=0.9)
        elif style == "heart":
            paint(ctx, lambda c: path_heart(c, ex, 552, 12, y_down=False), RED, width=2.5)
        elif style == "star":
            paint(ctx, lambda c: path_star(c, ex, 550, 16, 7, rotation_deg=90), SUN, width=2.5)
        elif style == "flower":
            for j in range(5):
                b = 2 * math.pi * j / 5
                paint(ctx, lambda c: path_circle(c, ex + math.cos(b) * 8, 552 + math.sin(b) * 8, 7), PINK, width=2)
            paint(ctx, lambda c: path_circle(c, ex, 552, 5), SUN, width=1.5)
        elif style == "gem":
            paint(ctx, lambda c: path_polygon(c, [(ex, 566), (ex + 11, 548), (ex, 526), (ex - 11, 548)]), SKY, width=2.5)
        elif style == "cherry":
            line(ctx, [(ex, 566), (ex - 9, 545)], LEAF, 3)
            line(ctx, [(ex, 566), (ex + 9, 545)], LEAF, 3)
            for s in (-1, 1):
                paint(ctx, lambda c: path_circle(c, ex + s * 10, 538, 9), RED, width=2)
        elif style == "moon":
            ctx.new_path()
            ctx.arc(ex, 548, 14, math.radians(-70), math.radians(250))
            ctx.arc_negative(ex + 6, 552, 11, math.radians(240), math.radians(-60))
            ctx.close_path()
            ctx.set_source_rgb(*SILVER)
            ctx.fill_preserve()
            ctx.set_source_rgb(*darker(SILVER))
            ctx.set_line_width(2.5)
            ctx.stroke()
        elif style == "butterfly":
            for s in (-1, 1):
                paint(ctx, lambda c: path_ellipse(c, ex + s * 9, 556, 9, 8, s * 20), LILAC, width=2)
                paint(ctx, lambda c: path_ellipse(c, ex + s * 7, 542, 7, 6, -s * 20), PINK, width=2)
        elif style == "tassel":
            for j in range(-3, 4):
                line(ctx, [(ex, 564), (ex + j * 3, 520)], TEAL, 3)
            paint(ctx, lambda c: path_circle(c, ex, 566, 6), GOLD, width=1.5)


EYE_SHADOWS = [PURPLE, SKY, PINK, rgb("#7fdc8a"), GOLD, rgb("#ffb08a"), TEAL, None, SILVER, rgb("#b07a5a")]


def eye_shadow(cv, p):
    ctx = cv.ctx
    col = EYE_SHADOWS[p["k"] - 1]
    r = M_EYE_R
    for ex, ey in M_EYES:
        lid = lambda c: path_smooth(c, [(ex - r * 1.15, ey + r * 0.55), (ex - r * 0.8, ey + r * 1.35),
                                        (ex, ey + r * 1.7), (ex + r * 0.8, ey + r * 1.35),
                                        (ex + r * 1.15, ey + r * 0.55), (ex, ey + r * 1.2)])
        if col is None:  # rainbow
            for j, rc in enumerate([RED, SUN, SKY, PURPLE]):
                ctx.save()
                ctx.new_path()
                lid(ctx)
                ctx.clip()
                ctx.new_path()
                ctx.rectangle(ex - r * 1.2 + j * r * 0.6, ey, r * 0.6, r * 2)
                ctx.set_source_rgba(*rc, 0.75)
                ctx.fill()
                ctx.restore()
        else:
            ctx.new_path()
            lid(ctx)
            ctx.set_source_rgba(*col, 0.8)
            ctx.fill()
            for j in range(5):
                paint(ctx, lambda c: path_circle(c, ex - 16 + j * 8, ey + r * 1.4 - abs(j - 2) * 3, 1.6), WHITE,
                      outline=False, alpha=0.9)


LASH_COLOURS = [INK, BLACK, NAVY, BROWN, INK, PURPLE, INK, TEAL, BLACK, ROSE]


def eyelashes(cv, p):
    ctx = cv.ctx
    k = p["k"]
    col = LASH_COLOURS[k - 1]
    count = 5 + k % 4
    length = 10 + k * 1.4
    r = M_EYE_R
    for ex, ey in M_EYES:
        for j in range(count):
            t = j / (count - 1)
            a = math.pi * (0.1 + 0.8 * t)
            bx, by = ex - math.cos(a) * r, ey + math.sin(a) * r * 1.15
            tx, ty = bx - math.cos(a) * length, by + math.sin(a) * length * 0.9 + 3
            curve(ctx, (bx, by), (bx - math.cos(a) * length * 0.4, by + length * 0.5), (tx, ty - 2), (tx, ty), col, 3)
        if k in (5, 9):
            for j in range(4):
                paint(ctx, lambda c: path_star(c, ex - 18 + j * 12, ey + r * 1.15 + 12, 4, 1.6), SUN, outline=False)


LIPS = [RED, PINK, rgb("#ff7f6a"), PURPLE, rgb("#c0306a"), rgb("#ffb08a"), rgb("#ff9ec7"), ORANGE,
        rgb("#8a3060"), rgb("#e0a090")]


def lips(cv, p):
    ctx = cv.ctx
    k = p["k"]
    col = LIPS[k - 1]
    x, y = M_MOUTH
    upper = [(x - 25, y + 2), (x - 11, y + 10), (x, y + 6), (x + 11, y + 10), (x + 25, y + 2), (x, y - 2)]
    lower = [(x - 25, y + 1), (x, y - 3), (x + 25, y + 1), (x + 12, y - 11), (x, y - 14), (x - 12, y - 11)]
    paint(ctx, lambda c: path_smooth(c, lower), col, width=2.5)
    paint(ctx, lambda c: path_smooth(c, upper), darker(col, 0.92), width=2.5)
    highlight(ctx, x + 8, y - 10, 7, 3, rotation_deg=0, alpha=0.7 if k in (7, 10) else 0.45)
    if k == 10:
        paint(ctx, lambda c: path_heart(c, x - 12, y - 9, 4, y_down=False), WHITE, outline=False, alpha=0.9)


CHEEKS = [(CHEEK, "round"), (rgb("#ff8080"), "round"), (rgb("#ffb08a"), "round"), (PINK, "heart"),
          (rgb("#f4a0c0"), "star"), (rgb("#c08060"), "freckles"), (LILAC, "round"), (ROSE, "sparkle"),
          (rgb("#ff9ec7"), "double"), (SUN, "star")]


def cheek_glow(cv, p):
    ctx = cv.ctx
    col, style = CHEEKS[p["k"] - 1]
    for cx_, cy_ in M_CHEEKS:
        if style in ("round", "sparkle", "double"):
            soft_disc(ctx, cx_, cy_, 34, col, alpha=0.7, inner=0.2)
            if style == "sparkle":
                for j in range(4):
                    paint(ctx, lambda c: path_star(c, cx_ - 18 + j * 12, cy_ + (j % 2) * 12 - 6, 5, 2), WHITE,
                          outline=False)
            if style == "double":
                for j in range(3):
                    line(ctx, [(cx_ - 16 + j * 12, cy_ - 8), (cx_ - 10 + j * 12, cy_ + 8)], ROSE, 3)
        elif style == "heart":
            paint(ctx, lambda c: path_heart(c, cx_, cy_, 16, y_down=False), col, outline=False, alpha=0.8)
        elif style == "star":
            paint(ctx, lambda c: path_star(c, cx_, cy_, 20, 9, rotation_deg=90), col, outline=False, alpha=0.85)
        elif style == "freckles":
            rng = random.Random(int(cx_))
            for _ in range(9):
                paint(ctx, lambda c: path_circle(c, cx_ + rng.uniform(-24, 24), cy_ + rng.uniform(-14, 14), 3), col,
                      outline=False, alpha=0.8)


# ------------------------------------------------- thumbnails and buttons

CARD_COLOURS = {"cap": PINK, "hire": LILAC, "shoes": SKY, "dress": rgb("#ffc26b"), "necklace": MINT,
                "mackup_psearing": PINK, "mackup_pseye": LILAC, "mackup_pseyelashes": SKY, "mackup_pslips": ROSE,
                "mackup_pscheekglow": rgb("#ffc26b"), "hair": SKY, "pent": MINT, "t_shirt": rgb("#ffc26b")}


def card(cv, p):
    ctx = cv.ctx
    col = CARD_COLOURS[p["category"]]
    w, h = cv.w, cv.h
    paint(ctx, lambda c: path_round_rect(c, 4, 6, w - 8, h - 8, 20), darker(col, 0.85), outline=False)
    paint(ctx, lambda c: path_round_rect(c, 4, 3, w - 8, h - 8, 20), lighter(col, 0.55), width=4,
          outline_colour=darker(col, 0.8))
    paint(ctx, lambda c: path_round_rect(c, 12, 10, w - 24, h - 24, 14), WHITE, outline=False, alpha=0.85)


def badge(cv, p):
    ctx = cv.ctx
    col = CARD_COLOURS[p["category"]]
    w = cv.w
    c, r = w / 2, w / 2 - 6
    paint(ctx, lambda k: path_circle(k, c, c + 4, r), darker(col, 0.8), outline=False)
    paint(ctx, lambda k: path_circle(k, c, c, r), lighter(col, 0.3), width=4, outline_colour=darker(col, 0.75))
    paint(ctx, lambda k: path_circle(k, c, c, r - 10), WHITE, outline=False, alpha=0.9)


def fit_item(assets_dir, name, box, half=False):
    """The worn picture cropped to its visible part and scaled into box (w, h)."""
    img = Image.open(os.path.join(assets_dir, name)).convert("RGBA")
    if half:
        img = img.crop((0, 0, img.width // 2, img.height))
    bb = img.getchannel("A").point(lambda v: 255 if v > 8 else 0).getbbox()
    if bb:
        img = img.crop(bb)
    scale = min(box[0] / img.width, box[1] / img.height)
    return img.resize((max(1, int(img.width * scale)), max(1, int(img.height * scale))), Image.LANCZOS)


def paste_item(assets_dir, item_name, inner, half=False):
    """Composes a thumbnail or button: the worn picture (or, for pairs such as
    earrings, its left one) scaled onto the card."""
    def post(img, entry):
        w, h = img.size
        item = fit_item(assets_dir, item_name, (w * inner, h * inner), half)
        img.alpha_composite(item, ((w - item.width) // 2, (h - item.height) // 2 - entry["scale"]))
        return img
    return post



