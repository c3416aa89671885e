"""The model sheet of the two children: one head, one set of features, one skin
and one hair of each child, drawn into every picture of that child (the title,
the care scenes, the wardrobes and, through them, the strip cards).

The sheet is drawn in sheet units: the eye line's middle is (0, 0), y up, and
the head is 100 units from its middle to its widest side. A picture places the
sheet with a Frame (where the eye line's middle lies in design points and how
many points a sheet unit is), so a child keeps its proportions at any size;
every shape is a cairo path in design points, and nothing depends on the
pixel grid, so the same drawer makes a pack at any pixels per point.

A child is a Child: skin, hair style and hair colour are its parameters
(`dataclasses.replace(GIRL, skin=..., hair_colour=...)` draws another look of
the same child), and each layer draws alone:

    head_parts(child, frame)       skin shapes to paint with a body (paint_union)
    draw_hair(ctx, child, frame, "back")   hair behind the head
    draw_hair(ctx, child, frame, "front")  hair over the crown and forehead
    draw_features(ctx, child, frame, p)    brows, eyes, nose, mouth, cheeks
    draw_child(ctx, child, frame, p)       all of them in order

face_of(child, name, frame) is the face (art_faces) whose eyes and mouth the
game lays over the picture; draw_features draws its eyes and mouth in the
styles p asks for.
"""

from dataclasses import dataclass
import math

from art import (CHEEK, HAIR_BROWN, SKIN, SKIN_BOY, curve, darker, lighter, paint, paint_union, path_capsule,
                 path_circle, path_ellipse, path_polygon, path_smooth, rgb, soft_disc)
from geometry import capsule_polygon
import art_faces as faces

# ------------------------------------------------------------ the children


@dataclass(frozen=True)
class Child:
    name: str
    skin: tuple
    hair_style: str      # a key of HAIR_STYLES
    hair_colour: tuple
    iris: tuple
    cheek: tuple = CHEEK


GIRL = Child("girl", SKIN, "long", HAIR_BROWN, rgb("#6b4a2f"))
BOY = Child("boy", SKIN_BOY, "tufty", rgb("#6e4328"), rgb("#4a6f9a"))


@dataclass(frozen=True)
class Frame:
    """Where the sheet lies in a picture: the eye line's middle (design
    points) and the points per sheet unit."""
    x: float
    y: float
    s: float

    def pt(self, u, v):
        return (self.x + u * self.s, self.y + v * self.s)

    def pts(self, uv):
        return [self.pt(u, v) for u, v in uv]

    def mirrored(self, uv):
        """Points of the left half (u <= 0) followed by their mirror image,
        as one closed outline."""
        right = [(-u, v) for u, v in reversed(uv)]
        return self.pts(list(uv) + right)


# ---------------------------------------------------------- the proportions
# A child's head: a big round cranium, full cheeks, a small round chin; the
# eyes a little below the head's middle, large and wide apart.

HEAD_LEFT = [(0, 124), (-58, 114), (-90, 84), (-102, 36), (-101, -14), (-92, -54), (-70, -84), (-38, -101)]
CHIN = (0, -106)
EYE_X, EYE_R = 40, 21
BROW_X, BROW_Y, BROW_W = 40, 40, 21
NOSE_Y = -22
MOUTH_Y, MOUTH_W = -50, 17
CHEEK_X, CHEEK_Y, CHEEK_R = 62, -30, 20
EAR_X, EAR_Y, EAR_RX, EAR_RY = 97, -10, 14, 22
NECK_TOP, NECK_R = -80, 31


def head_outline(frame):
    return frame.mirrored(HEAD_LEFT[1:] + [CHIN])[:-1] + [frame.pt(0, HEAD_LEFT[0][1])]


def face_of(child, name, frame, **kw):
    """The face the game lays over the picture: the sheet's eyes and mouth."""
    return faces.face(name, [frame.pt(-EYE_X, 0), frame.pt(EYE_X, 0)], EYE_R * frame.s,
                      (frame.x, frame.y + MOUTH_Y * frame.s, MOUTH_W * frame.s), child.skin, iris=child.iris,
                      closed_width=EYE_R * frame.s * 1.35, who=child.name,
                      ears=[frame.pt(-EAR_X, EAR_Y), frame.pt(EAR_X, EAR_Y)],
                      ear_size=(EAR_RX * frame.s, EAR_RY * frame.s), **kw)


# --------------------------------------------------------------- the layers


def head_parts(child, frame, face_outline=None, neck_to=None):
    """The skin of head, ears and neck as parts for paint_union; a picture
    whose face is a fixed outline (a treated area) passes it."""
    ears = [(lambda c, k=k: path_ellipse(c, *frame.pt(k * EAR_X, EAR_Y), EAR_RX * frame.s, EAR_RY * frame.s,
                                          k * -8), child.skin) for k in (-1, 1)]
    parts = ears
    if neck_to is not None:
        top = frame.pt(0, NECK_TOP)
        parts = parts + [(lambda c: path_polygon(c, capsule_polygon((top[0], neck_to), top, NECK_R * frame.s)),
                          child.skin)]
    outline = face_outline or head_outline(frame)
    return parts + [(lambda c: path_smooth(c, outline) if face_outline is None else path_polygon(c, outline),
                     child.skin)]


def draw_ears_inner(ctx, child, frame):
    for k in (-1, 1):
        x, y = frame.pt(k * EAR_X, EAR_Y)
        s = frame.s
        curve(ctx, (x + k * 5 * s, y + 12 * s), (x - k * 4 * s, y + 9 * s), (x - k * 4 * s, y - 10 * s),
              (x + k * 5 * s, y - 12 * s), darker(child.skin, 0.78), max(2.0, 2.2 * s))


def draw_brows(ctx, child, frame):
    """Fluffy tufts: a few short soft strokes fanned along an arch."""
    col = darker(child.hair_colour, 0.9)
    s = frame.s
    for k in (-1, 1):
        for j in range(5):
            t = j / 4 - 0.5                       # -0.5 .. 0.5 along the brow, inner to outer
            bx, by = frame.pt(k * (BROW_X + t * 2 * BROW_W), BROW_Y + 5 * math.cos(t * math.pi))
            lean = k * (0.3 + 0.7 * (t + 0.5))
            length = (9 - 3 * abs(t)) * s
            curve(ctx, (bx - lean * 3 * s, by - length * 0.5), (bx - lean * s, by),
                  (bx + lean * 2 * s, by + length * 0.3), (bx + lean * 4 * s, by + length * 0.55),
                  col, max(3.0, 4.2 * s))


def draw_nose(ctx, child, frame):
    s = frame.s
    x, y = frame.pt(0, NOSE_Y)
    curve(ctx, (x - 5 * s, y + 2 * s), (x - 2 * s, y - 3 * s), (x + 2 * s, y - 3 * s), (x + 5 * s, y + 2 * s),
          darker(child.skin, 0.72), max(2.5, 2.6 * s))


def draw_cheeks(ctx, child, frame):
    for k in (-1, 1):
        soft_disc(ctx, *frame.pt(k * CHEEK_X, CHEEK_Y), CHEEK_R * frame.s, child.cheek, alpha=0.6, inner=0.15)


def draw_features(ctx, child, frame, p, face=None, eyes=True, mouth=True):
    """Brows, nose, cheeks, and the face's eyes and mouth in the styles p asks
    for (eyes=False: the picture draws its eyes itself, the boy's eye holes)."""
    face = face or face_of(child, child.name, frame)
    draw_cheeks(ctx, child, frame)
    draw_brows(ctx, child, frame)
    draw_nose(ctx, child, frame)
    if eyes:
        faces.draw_eyes(ctx, face, p.get("eyes", face["eyes_rest"]))
    if mouth:
        faces.draw_mouth(ctx, face, p.get("mouth", face["mouth_rest"]))


# ------------------------------------------------------------------- hair
# Hair styles in sheet units: the part behind the head ("back", None when the
# style has none) and the cap over the crown with its fringe ("front"), which
# leaves the face below the brows free.

HAIR_STYLES = {
    # long hair to the shoulders with soft bangs
    "long": dict(
        back=[(0, 136), (-78, 126), (-118, 80), (-128, 0), (-130, -100), (-122, -190), (-96, -214), (-78, -170),
              (-74, -90)],
        front=[(0, 136), (-70, 124), (-108, 86), (-112, 30), (-104, -30), (-88, 8), (-80, 50), (-56, 62),
               (-30, 56), (-10, 66)],
        strands=6),
    # short hair with soft tufts on the crown
    "tufty": dict(
        back=None,
        front=[(0, 132), (-24, 144), (-44, 130), (-66, 136), (-86, 114), (-102, 84), (-106, 46), (-97, 42),
               (-88, 82), (-62, 92), (-34, 89), (-12, 96)],
        strands=5),
    # two round afro puffs high on the head, the hair drawn back into them
    "puffs": dict(
        back=None,
        front=[(0, 134), (-50, 128), (-88, 104), (-104, 60), (-100, 44), (-84, 76), (-52, 94), (-20, 98)],
        puffs=[(-92, 132, 52), (92, 132, 52)], strands=0),
    # a middle parting and two braids hanging behind the shoulders
    "braids": dict(
        back=None,
        front=[(0, 134), (-60, 126), (-98, 96), (-108, 50), (-104, 10), (-92, 40), (-76, 80), (-40, 96),
               (-4, 92)],
        braids=[(-100, 10, -112, -180), (100, 10, 112, -180)], strands=0, parting=True),
    # locs or twists falling round the face to the chin
    "locs": dict(
        back=None,
        front=[(0, 140), (-62, 132), (-104, 100), (-114, 50), (-108, 10), (-96, 20), (-90, 60), (-70, 88),
               (-36, 98), (-8, 94)],
        locs=[(u * k, v0, v1) for k in (-1, 1) for u, v0, v1 in
              [(-124, 40, -120), (-112, 70, -132), (-100, 20, -104)]],
        strands=0),
    # a round cloud of soft curls
    "curly": dict(
        back=[(0, 164), (-76, 152), (-132, 104), (-150, 30), (-142, -50), (-110, -80), (-98, 0)],
        front=[(0, 140), (-62, 132), (-104, 100), (-112, 56), (-98, 58), (-80, 86), (-44, 94), (-10, 92)],
        curls=True, strands=0),
    # cropped close to the head
    "cropped": dict(
        back=None,
        front=[(0, 128), (-56, 120), (-90, 96), (-103, 56), (-99, 34), (-92, 62), (-70, 92), (-36, 106),
               (-8, 108)],
        strands=0, grain=True),
    # for the face lying on a pillow, where a turban hides the rest
    "peek": dict(
        back=[(0, 100), (-106, 90), (-116, 20), (-110, -40), (-96, -30), (-92, 40)],
        front=None, strands=0),
}
STYLE_NAMES = ["long", "tufty", "puffs", "braids", "locs", "curly", "cropped"]  # as the game's kHairStyles


def hair_outline(child, frame, layer):
    pts = HAIR_STYLES[child.hair_style][layer]
    if pts is None:
        return None
    half = list(pts)
    mirror = [(-u, v) for u, v in reversed(half[1:])]
    return frame.pts(half + mirror)


def _hair_paint(ctx, frame, col, make_path):
    paint(ctx, make_path, col, width=max(2.5, 2.2 * frame.s), outline_colour=darker(col))


def _curls_in(ctx, frame, col, centre, r, n):
    """Small lighter curls drawn in a round mass: its texture."""
    s = frame.s
    for j in range(n):
        a = 2.399963 * j  # the golden angle: even, and the same every run
        d = r * 0.72 * math.sqrt((j + 0.5) / n)
        x, y = frame.pt(centre[0] + d * math.cos(a), centre[1] + d * math.sin(a))
        ctx.new_path()
        ctx.arc(x, y, r * 0.16 * s, a, a + 3.6)
        ctx.set_source_rgba(*lighter(col, 0.3), 0.75)
        ctx.set_line_width(max(1.5, 1.6 * s))
        ctx.stroke()


def _puffs(ctx, frame, col, style):
    for u, v, r in style.get("puffs", []):
        _hair_paint(ctx, frame, col, lambda c, u=u, v=v, r=r: path_ellipse(c, *frame.pt(u, v), r * frame.s,
                                                                                r * frame.s * 0.94))
        _curls_in(ctx, frame, col, (u, v), r, 14)


def _braids(ctx, frame, col, style):
    """Each braid a chain of plump crossed links, a soft tie at its end."""
    s = frame.s
    for u0, v0, u1, v1 in style.get("braids", []):
        n = 10
        for j in range(n):
            t = (j + 0.5) / n
            u, v = u0 + (u1 - u0) * t, v0 + (v1 - v0) * t
            r = 20 - 6 * t
            _hair_paint(ctx, frame, col, lambda c, u=u, v=v, r=r, j=j: path_ellipse(
                c, *frame.pt(u, v), r * s, r * 0.78 * s, 25 if j % 2 else -25))
        x, y = frame.pt(u1, v1 - 6)
        paint(ctx, lambda c: path_ellipse(c, x, y, 9 * s, 6 * s), rgb("#ff7fb0"), width=max(1.5, 1.5 * s))
        tip = frame.pt(u1, v1 - 22)
        paint(ctx, lambda c: path_ellipse(c, tip[0], tip[1], 8 * s, 12 * s), col, width=max(2.0, 2 * s),
              outline_colour=darker(col))


def _locs(ctx, frame, col, style):
    s = frame.s
    for u, v0, v1 in style.get("locs", []):
        _hair_paint(ctx, frame, col, lambda c, u=u, v0=v0, v1=v1: path_capsule(
            c, frame.pt(u, v0), frame.pt(u + (4 if u < 0 else -4), v1), 10 * s, 9 * s))
        for j in range(1, int((v0 - v1) / 22)):  # twists along it
            x, y = frame.pt(u + (2 if u < 0 else -2) * j / 4, v0 - j * 22)
            curve(ctx, (x - 8 * s, y + 4 * s), (x - 3 * s, y - 2 * s), (x + 3 * s, y - 2 * s), (x + 8 * s, y - 6 * s),
                  darker(col, 0.75), max(1.5, 1.6 * s))


def _curly_edge(ctx, frame, col, layer):
    """The cloud's edge as round curls, and curls inside it."""
    s = frame.s
    if layer == "back":
        for j in range(11):
            a = math.pi * (-0.22 + 1.44 * j / 10)
            u, v = 132 * math.cos(a), 40 + 118 * math.sin(a)
            _hair_paint(ctx, frame, col, lambda c, u=u, v=v: path_circle(c, *frame.pt(u, v), 26 * s))
        _curls_in(ctx, frame, col, (0, 40), 140, 30)
    else:
        for u in (-84, -58, -28, 0, 28, 58, 84):
            v = 96 + 30 * math.cos(u / 84 * 1.2)
            _hair_paint(ctx, frame, col, lambda c, u=u, v=v: path_circle(c, *frame.pt(u, v), 19 * s))


def draw_hair(ctx, child, frame, layer):
    style = HAIR_STYLES[child.hair_style]
    col = child.hair_colour
    if layer == "back":
        if style.get("curls"):
            _curly_edge(ctx, frame, col, "back")
        _braids(ctx, frame, col, style)
        _locs(ctx, frame, col, style)
    outline = hair_outline(child, frame, layer)
    if outline is not None:
        _hair_paint(ctx, frame, col, lambda c: path_smooth(c, outline))
    if layer != "front":
        return
    s = frame.s
    _puffs(ctx, frame, col, style)
    if style.get("curls"):
        _curly_edge(ctx, frame, col, "front")
    n = style["strands"]
    for j in range(n):
        u = -60 + 120 * j / max(1, n - 1)
        curve(ctx, frame.pt(u * 0.9, 112), frame.pt(u * 0.95, 100), frame.pt(u, 88), frame.pt(u * 1.05, 76),
              lighter(col, 0.35), max(2.0, 2.4 * s), alpha=0.8)
    if style.get("parting"):
        curve(ctx, frame.pt(0, 134), frame.pt(-2, 122), frame.pt(-4, 110), frame.pt(-6, 96), darker(col, 0.7),
              max(1.5, 2 * s))
    if style.get("grain"):
        for j in range(9):
            u = -72 + 18 * j
            curve(ctx, frame.pt(u, 104 + 14 * math.cos(u / 72)), frame.pt(u * 1.02, 110), frame.pt(u * 1.04, 116),
                  frame.pt(u * 1.06, 120), lighter(col, 0.25), max(1.2, 1.4 * s), alpha=0.7)


def draw_child(ctx, child, frame, p, neck_to=None, body_parts=(), face=None):
    """The whole head of the sheet, with body parts painted as one figure."""
    draw_hair(ctx, child, frame, "back")
    paint_union(ctx, list(body_parts) + head_parts(child, frame, neck_to=neck_to), width=2.5)
    draw_ears_inner(ctx, child, frame)
    draw_features(ctx, child, frame, p, face=face)
    draw_hair(ctx, child, frame, "front")


__all__ = ["Child", "Frame", "GIRL", "BOY", "HAIR_STYLES", "STYLE_NAMES", "face_of", "head_parts", "draw_hair", "draw_features",
           "draw_child", "draw_brows", "draw_cheeks", "draw_nose", "draw_ears_inner", "head_outline"]
