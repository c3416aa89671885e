"""The characters' faces: eyes and mouths in every expression, drawn where the
body pictures draw their own, so that the game can lay one over the body.

A body drawer calls features(ctx, FACE, p) where it draws its eyes and mouth;
p["eyes"] and p["mouth"] pick other styles than the face's resting ones. The
face's pictures are then the same drawer run on a small canvas round the eyes
or the mouth (a crop of the body drawn with another expression, pixel for
pixel on the body's own grid), plus the pupils alone, which the game moves to
look at the tool in the child's hand.

The game names the pictures "<face>_eyes_<style>.png", "<face>_mouth_<style>.png"
and "<face>_pupils.png"; where they lie on their body comes from
game/overlays/FaceArt.cpp, which write_face_table() writes.
"""

import math
import os

import cairo

from art import INK, WHITE, curve, darker, highlight, lighter, line, paint, path_circle, path_ellipse, rgb

EYE_STYLES = ["open", "closed", "squint", "happy"]
MOUTH_STYLES = ["smile", "grin", "laugh", "scrunch", "grimace", "o"]
LIPS_RED = rgb("#c8505a")
TONGUE = rgb("#ff8f9f")


def face(name, eyes, r, mouth, skin, iris=rgb("#6b4a2f"), eyes_rest="open", holes=None, closed_width=None,
         pupil=None, mouth_rest="smile", smile_up=1, who="girl", ears=None, ear_size=None):
    """A drawn face: eye centres and radius, the mouth's centre and half width
    (design points), the skin under them, and how it rests; whose face it is
    and where its ears are (centres, half width and height), for the glasses
    and hearing aids a look puts on."""
    return dict(name=name, eyes=eyes, r=r, mouth=mouth, skin=skin, iris=iris, eyes_rest=eyes_rest, holes=holes,
                closed_width=closed_width or r * 1.4, pupil=pupil, mouth_rest=mouth_rest, smile_up=smile_up,
                who=who, ears=ears, ear_size=ear_size)


# --------------------------------------------------------------- eyes


def _whites(ctx, f, x, y):
    r = f["r"]
    if f["holes"]:
        rx, ry = f["holes"]
        paint(ctx, lambda c: path_ellipse(c, x, y, rx, ry), WHITE, width=3, outline_colour=INK)
    else:
        paint(ctx, lambda c: path_ellipse(c, x, y, r, r * 1.15), WHITE, width=2.5, outline_colour=INK)


def _pupil(ctx, f, x, y):
    r = f["r"]
    if f["pupil"]:
        f["pupil"](ctx, x, y)
        return
    paint(ctx, lambda c: path_circle(c, x, y - r * 0.1, r * 0.72), f["iris"], width=1.5)
    paint(ctx, lambda c: path_circle(c, x, y - r * 0.1, r * 0.38), rgb("#2a1c18"), outline=False)
    highlight(ctx, x + r * 0.25, y + r * 0.25, r * 0.22, r * 0.22, alpha=0.95)


def _lid(ctx, f, x, y):
    """Skin over an eye hole, so that a closed eye hides what lies beneath."""
    if f["holes"]:
        rx, ry = f["holes"]
        paint(ctx, lambda c: path_ellipse(c, x, y, rx + 1.5, ry + 1.5), f["skin"], outline=False)


def _closed(ctx, f, x, y, k):
    w = f["closed_width"]
    _lid(ctx, f, x, y)
    curve(ctx, (x - w, y + 2), (x - w / 2, y - w * 0.55), (x + w / 2, y - w * 0.55), (x + w, y + 2), INK, 4)
    for j in (-0.6, 0, 0.6):
        line(ctx, [(x + j * w, y - w * 0.38), (x + j * w * 1.25, y - w * 0.7)], INK, 2.5)


def _squint(ctx, f, x, y, k):
    """Shut tight: a chevron pointing to the nose, and a crease under it."""
    w = f["closed_width"]
    _lid(ctx, f, x, y)
    tip = x - k * w * 0.7
    line(ctx, [(x + k * w * 0.8, y + w * 0.45), (tip, y), (x + k * w * 0.8, y - w * 0.45)], INK, 4.5)
    curve(ctx, (x - w * 0.6, y - w * 0.75), (x - w * 0.2, y - w * 0.9), (x + w * 0.2, y - w * 0.9),
          (x + w * 0.6, y - w * 0.75), darker(f["skin"], 0.75), 2.5)


def _happy(ctx, f, x, y, k):
    """Smiling eyes: arcs bent up."""
    w = f["closed_width"]
    _lid(ctx, f, x, y)
    curve(ctx, (x - w, y - 4), (x - w / 2, y + w * 0.6), (x + w / 2, y + w * 0.6), (x + w, y - 4), INK, 4.5)


def draw_eyes(ctx, f, style):
    for i, (x, y) in enumerate(f["eyes"]):
        k = -1 if i == 0 else 1  # the left eye, then the right one
        if style == "holes":
            continue  # the body cuts its holes itself
        if style in ("open", "whites"):
            _whites(ctx, f, x, y)
            if style == "open":
                _pupil(ctx, f, x, y)
        elif style == "closed":
            _closed(ctx, f, x, y, k)
        elif style == "squint":
            _squint(ctx, f, x, y, k)
        elif style == "happy":
            _happy(ctx, f, x, y, k)
        else:
            raise ValueError(f"no eye style {style}")


def draw_pupils(ctx, f):
    for x, y in f["eyes"]:
        _pupil(ctx, f, x, y)


# -------------------------------------------------------------- mouths


def _smile(ctx, x, y, w, up):
    curve(ctx, (x - w, y), (x - w / 2, y - up * w * 0.7), (x + w / 2, y - up * w * 0.7), (x + w, y), INK, 4)


def draw_mouth(ctx, f, style):
    x, y, w = f["mouth"]
    if style == "smile":
        _smile(ctx, x, y, w, f["smile_up"])
    elif style == "grin":
        _smile(ctx, x, y + 2, w * 1.3, 1.25)
        for k in (-1, 1):
            curve(ctx, (x + k * w * 1.3, y + 8), (x + k * w * 1.42, y + 4), (x + k * w * 1.42, y - 2),
                  (x + k * w * 1.36, y - 6), INK, 3)
    elif style == "laugh":
        top = y + 4

        def shape(c):
            c.move_to(x - w * 1.2, top)
            c.curve_to(x - w * 0.9, top - w * 1.3, x + w * 0.9, top - w * 1.3, x + w * 1.2, top)
            c.close_path()
        paint(ctx, shape, LIPS_RED, width=4, outline_colour=INK)
        ctx.save()
        ctx.new_path()
        shape(ctx)
        ctx.clip()
        paint(ctx, lambda c: path_ellipse(c, x, top - w * 0.95, w * 0.6, w * 0.35), TONGUE, outline=False)
        ctx.restore()
    elif style == "scrunch":
        pts = [(x - w * 0.75 + j * w * 0.3, y - 4 + (4 if j % 2 else -4)) for j in range(6)]
        line(ctx, pts, INK, 4)
    elif style == "grimace":
        hw, hh = w * 0.85, w * 0.32

        def teeth(c):
            c.new_path()
            c.move_to(x - hw, y)
            c.curve_to(x - hw, y + hh, x + hw, y + hh, x + hw, y)
            c.curve_to(x + hw, y - hh, x - hw, y - hh, x - hw, y)
            c.close_path()
        paint(ctx, teeth, WHITE, width=3.5, outline_colour=INK)
        line(ctx, [(x - hw + 3, y), (x + hw - 3, y)], INK, 2)
        for j in (-0.45, 0, 0.45):
            line(ctx, [(x + j * hw, y - hh * 0.8), (x + j * hw, y + hh * 0.8)], INK, 2)
    elif style == "o":
        paint(ctx, lambda c: path_ellipse(c, x, y - 4, w * 0.32, w * 0.4), LIPS_RED, width=3.5, outline_colour=INK)
        paint(ctx, lambda c: path_ellipse(c, x, y - 4 - w * 0.12, w * 0.16, w * 0.14), TONGUE, outline=False)
    else:
        raise ValueError(f"no mouth style {style}")


# ------------------------------------------- glasses and hearing aids
# A look may put them on any face: drawn alone (transparent round them) and
# laid over the face's eyes and ears, so the eyes blink behind the lenses.

GLASSES_FRAME = rgb("#7b3fa0")
AID_SHELL = rgb("#2f9fd8")


def lens_radius(f):
    """Round lenses a little wider than the eye (or its hole) at any expression."""
    return max(f["r"] * 1.38, (f["holes"] or (0, 0))[0] * 1.3, f["closed_width"] * 1.1)


def _stroke_twice(ctx, path, colour, width):
    """A bold line with a soft darker rim."""
    for c, w in ((darker(colour, 0.6), width + 3), (colour, width)):
        ctx.new_path()
        path(ctx)
        ctx.set_source_rgb(*c[:3])
        ctx.set_line_width(w)
        ctx.stroke()


def draw_glasses(ctx, f):
    """Round frames with clear lenses (a glint on each), so the eyes and the skin show through as they are."""
    R = lens_radius(f)
    w = max(3.0, R * 0.16)
    (lx, ly), (rx, ry) = f["eyes"]
    # temples to the ears: the face's own, or a head's width beside the eyes
    for k, (x, y) in zip((-1, 1), f["eyes"]):
        ex = f["ears"][0 if k < 0 else 1][0] - k * f["ear_size"][0] * 0.4 if f["ears"] else x + k * R * 1.8
        _stroke_twice(ctx, lambda c, x=x, y=y, ex=ex, k=k: (c.move_to(x + k * R * 1.02, y + R * 0.3),
                                                            c.line_to(ex, y + R * 0.45)), GLASSES_FRAME, w * 0.7)
    for x, y in f["eyes"]:
        _stroke_twice(ctx, lambda c, x=x, y=y: path_ellipse(c, x, y, R * 1.06, R * 0.94), GLASSES_FRAME, w)
    gap = (rx - lx) / 2 - R * 1.06
    mx = (lx + rx) / 2
    _stroke_twice(ctx, lambda c: (c.move_to(mx - gap - 1, ly + R * 0.2),
                                  c.curve_to(mx - gap * 0.5, ly + R * 0.5, mx + gap * 0.5, ly + R * 0.5,
                                             mx + gap + 1, ly + R * 0.2)), GLASSES_FRAME, w * 0.85)
    for x, y in f["eyes"]:  # a glint on each lens
        ctx.new_path()
        ctx.arc(x, y, R * 0.72, 1.9, 2.6)
        ctx.set_source_rgba(1, 1, 1, 0.85)
        ctx.set_line_width(max(2.0, R * 0.1))
        ctx.stroke()


def draw_aids(ctx, f):
    """Behind each ear a curved shell, its clear tube over the ear's top to
    the mould in the ear."""
    rx, ry = f["ear_size"]
    for k, (x, y) in zip((-1, 1), f["ears"]):
        top = (x + k * rx * 0.35, y + ry * 1.0)
        shell = lambda c, x=x, y=y, k=k, top=top: (c.move_to(*top),
                                                     c.curve_to(x + k * rx * 1.45, y + ry * 0.95, x + k * rx * 1.6,
                                                                y - ry * 0.05, x + k * rx * 1.2, y - ry * 0.6))
        _stroke_twice(ctx, shell, AID_SHELL, rx * 0.8)
        ctx.new_path()
        ctx.move_to(x + k * rx * 0.95, y + ry * 0.75)
        ctx.curve_to(x + k * rx * 1.25, y + ry * 0.5, x + k * rx * 1.3, y, x + k * rx * 1.15, y - ry * 0.3)
        ctx.set_source_rgba(1, 1, 1, 0.55)
        ctx.set_line_width(max(1.5, rx * 0.18))
        ctx.stroke()
        mould = (x - k * rx * 0.1, y - ry * 0.05)
        tube = lambda c, x=x, y=y, k=k, top=top, mould=mould: (
            c.move_to(*top), c.curve_to(x - k * rx * 0.1, y + ry * 1.35, x - k * rx * 0.55, y + ry * 0.5, *mould))
        _stroke_twice(ctx, tube, rgb("#e8f4fa"), max(1.5, rx * 0.22))
        paint(ctx, lambda c, m=mould: path_circle(c, m[0], m[1], rx * 0.32), lighter(AID_SHELL, 0.35), width=2,
              outline_colour=darker(AID_SHELL, 0.6))


def glasses_only(cv, p):
    draw_glasses(cv.ctx, p["face"])


def aids_only(cv, p):
    draw_aids(cv.ctx, p["face"])


def features(ctx, f, p):
    """The face's eyes and mouth in the styles p asks for (else its resting ones)."""
    draw_eyes(ctx, f, p.get("eyes", f["eyes_rest"]))
    draw_mouth(ctx, f, p.get("mouth", f["mouth_rest"]))


# ---------------------------------------------------------- the pictures


def _even(v):
    n = int(math.ceil(v))
    return n + (n % 2)


def eyes_box(f):
    """Centre and size (design points) of the eyes' picture; whole points,
    even sizes, so that it lies on the body's own pixel grid."""
    xs = [x for x, _ in f["eyes"]]
    y = f["eyes"][0][1]
    reach = max(f["r"], f["closed_width"], (f["holes"] or (0, 0))[0]) * 1.3
    return (round(sum(xs) / len(xs)), round(y)), (_even(max(xs) - min(xs) + 2 * reach), _even(2.4 * reach))


def mouth_box(f):
    x, y, w = f["mouth"]
    return (round(x), round(y - w * 0.35)), (_even(3.4 * w), _even(2.2 * w))


def glasses_box(f):
    """The glasses' picture: round the eyes, out to the ears."""
    (cx, cy), _ = eyes_box(f)
    R = lens_radius(f)
    half = max(abs(x - cx) for x, _ in f["ears"]) + 4 if f["ears"] else max(abs(x - cx) for x, _ in f["eyes"]) + R * 2
    return (cx, cy), (_even(2 * half + 8), _even(2 * R + 12))


def aids_box(f):
    """The hearing aids' picture: both ears with what lies behind them."""
    xs = [x for x, _ in f["ears"]]
    rx, ry = f["ear_size"]
    cx, cy = round(sum(xs) / 2), round(f["ears"][0][1] + ry * 0.25)
    return (cx, cy), (_even(max(xs) - min(xs) + rx * 4 + 12), _even(ry * 3.2 + 12))


def pupil_reach(f):
    """How far the pupils may look aside and still lie in the eye whites."""
    if f["holes"]:
        return round(min(f["holes"]) * 0.35, 1)
    return round(f["r"] * 0.26, 1)


def entries(f, host, host_at, host_size, draw_body, image):
    """Manifest entries of one face: its eyes, mouths (none where make-up
    paints the lips) and pupils; returns its row of the game's table."""
    name = f["name"]
    (ex, ey), eyes_size = eyes_box(f)
    (mx, my), mouth_size = mouth_box(f)
    for style in ["whites"] + EYE_STYLES[1:]:
        image(f"{name}_eyes_{'open' if style == 'whites' else style}.png", eyes_size,
              f"{host}'s eyes {'open (the pupils apart)' if style == 'whites' else style}", draw_body,
              at=(ex, ey), palette=False, eyes=style)
    image(f"{name}_pupils.png", eyes_size, f"{host}'s pupils alone (they look at the tool)", pupils_only,
          at=(ex, ey), palette=False, face=f)
    for style in MOUTH_STYLES if f["mouth_rest"] == "smile" else []:
        image(f"{name}_mouth_{style}.png", mouth_size, f"{host}'s mouth: {style}", draw_body, at=(mx, my),
              palette=False, mouth=style)
    (gx, gy), glasses_size = glasses_box(f)
    (ax, ay), aids_size = aids_box(f)
    image(f"{name}_glasses.png", glasses_size, f"glasses a look puts on {host}'s face", glasses_only, at=(gx, gy),
          palette=False, face=f)
    image(f"{name}_aids.png", aids_size, f"hearing aids a look puts on {host}'s ears", aids_only, at=(ax, ay),
          palette=False, face=f)
    ox, oy = host_at[0] - host_size[0] / 2, host_at[1] - host_size[1] / 2
    return dict(name=name, host=host, eyes=(ex - ox, ey - oy), mouth=(mx - ox, my - oy),
                reach=pupil_reach(f), mouths=f["mouth_rest"] == "smile", who=f["who"],
                glasses=(gx - ox, gy - oy), aids=(ax - ox, ay - oy))


def pupils_only(cv, p):
    draw_pupils(cv.ctx, p["face"])


TABLE_HEAD = """\
// Where each character's face pictures lie on its body picture (points from
// the body's lower left corner) and how far its pupils may look aside.
// Generated by tools/make_assets.py from tools/art_faces.py together with the
// pictures; regenerate rather than edit.
#include "overlays/FaceArt.h"

#include <array>

namespace {

using namespace std::string_view_literals;

"""


def write_face_table(root, faces):
    body = [TABLE_HEAD, f"constexpr std::array<FaceArt, {len(faces)}> kFaces = {{{{\n"]
    for f in faces:
        point = lambda v: f"{{{v[0]:.1f}f, {v[1]:.1f}f}}"  # noqa: E731
        body.append(f'    {{"{f["name"]}"sv, "{f["host"]}"sv, {point(f["eyes"])}, {point(f["mouth"])}, '
                    f'{f["reach"]:.1f}f, {str(f["mouths"]).lower()}, Child::{f["who"].capitalize()}, '
                    f'{point(f["glasses"])}, {point(f["aids"])}}},\n')
    body.append("}};\n\n}  // namespace\n\n")
    body.append("std::span<const FaceArt> allFaceArt() { return kFaces; }\n")
    with open(os.path.join(root, "game", "overlays", "FaceArtTable.cpp"), "w") as out:
        out.write("".join(body))


# ------------------------------------------------- the faces of the title pair


# Laid on the pair alone (transparent round them), not as crops of it.
ALONE_PARTS = ("_pupils.png", "_glasses.png", "_aids.png")


def _title_parts(row):
    parts = [(f"{row['name']}_eyes_{s}.png", row["eyes"]) for s in EYE_STYLES]
    parts += [(f"{row['name']}_pupils.png", row["eyes"]), (f"{row['name']}_glasses.png", row["glasses"]),
              (f"{row['name']}_aids.png", row["aids"])]
    if row["mouths"]:
        parts += [(f"{row['name']}_mouth_{s}.png", row["mouth"]) for s in MOUTH_STYLES]
    return parts


def _title_box(assets_dir, compose, who, part, local, size):
    """Where a face picture of `who` lands in the title's pair: a whole-pixel
    box a pixel inside the scaled picture, even-sized."""
    from PIL import Image
    _, maps = compose(assets_dir, size)
    left, top, scale, x, y = maps[who]
    w, h = Image.open(os.path.join(assets_dir, part)).size
    body_origin = _body_origin(assets_dir, who)
    cx, cy = body_origin[0] + local[0], body_origin[1] + local[1]
    x0 = (cx - w / 2 - left) * scale + x + 1
    y0 = (1024 - cy - h / 2 - top) * scale + y + 1
    x1 = (cx + w / 2 - left) * scale + x - 1
    y1 = (1024 - cy + h / 2 - top) * scale + y - 1
    x0, y0, x1, y1 = math.ceil(x0), math.ceil(y0), math.floor(x1), math.floor(y1)
    x1 -= (x1 - x0) % 2
    y1 -= (y1 - y0) % 2
    return (x0, y0, x1, y1), scale


def _body_origin(assets_dir, who):
    from PIL import Image
    import art_screens
    base, _, (bx, by) = art_screens.PAIR[who]
    w, h = Image.open(os.path.join(assets_dir, base)).size
    return bx - w / 2, by - h / 2


def title_entries(assets_dir, one_x_dir, rows, host, size):
    """The title pair's faces: each face picture of the dressed girl and boy
    laid on the pair as it is composed, and cut out where it lands (where it
    lands in the 1x pack, so that the game's table holds for every pack).
    Returns the manifest entries and a maker of the game's table rows."""
    import art_screens
    entries = []
    for who, row in rows.items():
        for part, local in _title_parts(row):
            def post(img, entry, who=who, part=part, local=local):
                s = entry["scale"]
                body = _body_origin(one_x_dir, who)
                on = [(part, body[0] + local[0], body[1] + local[1])]
                alone = part.endswith(ALONE_PARTS)
                pair, _ = art_screens.compose_pair(assets_dir, (size[0] * s, size[1] * s), {who: on}, alone=alone,
                                                   s=s)
                box, _ = _title_box(one_x_dir, art_screens.compose_pair, who, part, local, size)
                return pair.crop(tuple(v * s for v in box))
            name = "title_" + part
            entries.append(dict(name=name, kind="image", size=None, shows=f"the title's {who}: {part[:-4]}",
                                draw=None, post=post, palette=False))

    def table_rows():
        out = []
        for who, row in rows.items():
            def centre(part, local):
                (x0, y0, x1, y1), scale = _title_box(one_x_dir, art_screens.compose_pair, who, part, local, size)
                return ((x0 + x1) / 2, size[1] - (y0 + y1) / 2), scale
            eyes, scale = centre(f"{row['name']}_eyes_open.png", row["eyes"])
            mouth = centre(f"{row['name']}_mouth_smile.png", row["mouth"])[0] if row["mouths"] else (0, 0)
            out.append(dict(name="title_" + row["name"], host=host, eyes=eyes, mouth=mouth,
                            reach=round(row["reach"] * scale, 1), mouths=row["mouths"], who=who,
                            glasses=centre(f"{row['name']}_glasses.png", row["glasses"])[0],
                            aids=centre(f"{row['name']}_aids.png", row["aids"])[0]))
        return out
    return entries, table_rows
