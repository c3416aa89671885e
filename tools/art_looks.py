"""The children's looks: which pictures of the pack show each child's skin and
hair (game/overlays/LookArtTable.cpp, which the game recolours for a chosen
look), and the pictures of the look picker (swatches, hair portraits, the
glasses and hearing-aid buttons, surprise and done)."""

from dataclasses import replace
import fnmatch
import os

import art_cast as cast

# Pictures showing a child's skin or own hair, as globs over the pack's names.
# Pupils, eye whites and the wardrobe's hair pieces are left out: they keep
# their colours whatever the look. So are the strip cards for now: their rooms
# hold things in the children's colours (a towel, a bed) that would change too.
CHILD_PICTURES = {
    "girl": ["body.png", "girl_body.png", "-handspa_hand.png", "Leg_spa_leg.png", "GirlDress.png",
             "mackup_psgirl.png", "girl-&-boy.png", "girl_facespa_eyes_*.png",
             "girl_facespa_mouth_*.png", "girl_dress_eyes_*.png", "girl_dress_mouth_*.png",
             "makeup_girl_eyes_*.png", "makeup_girl_mouth_*.png", "title_girl_dress_eyes_*.png",
             "title_girl_dress_mouth_*.png"],
    "boy": ["backspa_boy_body.png", "voy.png", "BOY.png", "boy_BODY.png", "man_hair.png", "girl-&-boy.png",
            "boy_facespa_eyes_*.png", "boy_facespa_mouth_*.png", "salon_boy_eyes_*.png",
            "salon_boy_mouth_*.png", "boy_dress_eyes_*.png", "boy_dress_mouth_*.png",
            "title_boy_dress_eyes_*.png", "title_boy_dress_mouth_*.png"],
}
CHILD_COLOURS = {"girl": (cast.GIRL.skin, cast.GIRL.hair_colour), "boy": (cast.BOY.skin, cast.BOY.hair_colour)}
# Pictures of both children: the girl stands left of the boy. Where each one's
# part ends is the widest empty gap between their faces' centres.
SHARED_PICTURES = {"girl-&-boy.png": ("title_girl_dress", "title_boy_dress")}


# Pictures showing a child's own hair, drawn again in every other hair style
# of the looks: what differs from the pack's picture (the smallest box round
# it) is a patch the game lays over the picture as it decodes it, so a style
# costs a part of a picture, not a copy of it. The face spa's girl wears a
# turban, the salon's boy its own haircut, the back spas show no face, and
# the wardrobes their own hair pieces: those keep the pack's hair.
HAIR_PICTURES = {"girl": ["mackup_psgirl.png", "girl-&-boy.png"], "boy": ["voy.png", "girl-&-boy.png"]}
PACK_CHILD = {"girl": cast.GIRL, "boy": cast.BOY}


def patch_name(picture, child, style):
    """"mackup_psgirl_hair_puffs.png"; in a picture of both, the child's name too."""
    who = f"_{child}" if picture in SHARED_PICTURES else ""
    return f"{picture[:-4]}{who}_hair_{style}.png"


def hair_patches():
    """(child, picture, style, patch name) of every patch."""
    return [(child, picture, style, patch_name(picture, child, style)) for child, pictures in HAIR_PICTURES.items()
            for picture in pictures for style in cast.STYLE_NAMES if style != PACK_CHILD[child].hair_style]


def _drawn(entry, scale=1, **more):
    from art import Canvas
    cv = Canvas(*entry["size"], entry.get("at"), scale)
    entry["draw"](cv, dict(entry.get("params", {}), **more))
    return cv.to_pil()


_patches = {}


def _styled(assets_dir, child, picture, style, s):
    """The picture as the pack has it and in the other style, at s pixels a point."""
    import art_screens
    import assets_manifest
    by_name = {e["name"]: e for e in assets_manifest.entries()}
    styled = replace(PACK_CHILD[child], hair_style=style)
    if picture in SHARED_PICTURES:
        size = [v * s for v in by_name[picture]["size"]]
        body = _drawn(by_name[art_screens.PAIR[child][0]], s, hair=styled)
        pack, _ = art_screens.compose_pair(assets_dir, size, s=s)
        other, _ = art_screens.compose_pair(assets_dir, size, restyled={child: body}, s=s)
        return pack, other
    return _drawn(by_name[picture], s), _drawn(by_name[picture], s, hair=styled)


def patch_of(assets_dir, child, picture, style, one_x_dir=None, s=1):
    """The patch's picture and where its top left lies in the picture (1x
    pixels, i.e. points): the smallest box round what differs at 1x; a finer
    pack's patch is that box cut from its own pictures."""
    import numpy as np
    key = (child, picture, style, s)
    if key in _patches:
        return _patches[key]
    if s == 1:
        pack, other = _styled(assets_dir, child, picture, style, 1)
        a, b = np.asarray(pack), np.asarray(other)
        ys, xs = np.nonzero((a != b).any(axis=2))
        x0, y0, x1, y1 = int(xs.min()), int(ys.min()), int(xs.max()) + 1, int(ys.max()) + 1
    else:
        (x0, y0), (x1, y1) = patch_box(one_x_dir, child, picture, style)
        _, other = _styled(assets_dir, child, picture, style, s)
    _patches[key] = other.crop((x0 * s, y0 * s, x1 * s, y1 * s)), (x0, y0)
    return _patches[key]


def patch_box(one_x_dir, child, picture, style):
    """The 1x patch's top left and bottom right (1x pixels)."""
    img, (x0, y0) = patch_of(one_x_dir, child, picture, style)
    return (x0, y0), (x0 + img.width, y0 + img.height)


def hair_patch_pictures(assets_dir, one_x_dir):
    """The manifest's entries of the patches."""
    def post(img, entry):
        return patch_of(assets_dir, *entry["patch"], one_x_dir=one_x_dir, s=entry["scale"])[0]
    # Full colour, as the pictures they lie on, but for the palette picture of both children.
    return [dict(name=name, kind="image", size=None, draw=None, post=post, palette=picture in SHARED_PICTURES,
                 patch=(child, picture, style),
                 shows=f"the {child} of {picture} with {style} hair: the part of the picture it changes")
            for child, picture, style, name in hair_patches()]


def split_of(assets_dir, picture, faces):
    """The part of the picture's width where the girl's ends and the boy's begins."""
    import numpy as np
    from PIL import Image
    import assets_manifest
    rows = {r["name"]: r for r in assets_manifest.face_rows()}
    sizes = {e["name"]: e.get("size") for e in assets_manifest.entries()}
    alpha = np.asarray(Image.open(os.path.join(assets_dir, picture)).convert("RGBA"))[..., 3]
    scale = alpha.shape[1] / sizes[picture][0]  # pixels a point
    x0, x1 = (int(rows[f]["eyes"][0] * scale) for f in faces)
    empty = alpha[:, x0:x1].max(axis=0) == 0
    best, run, start, best_at = 0, 0, 0, (x0 + x1) / 2
    for i, e in enumerate(empty):
        run, start = (run + 1, start) if e else (0, i + 1)
        if run > best:
            best, best_at = run, x0 + start + run / 2
    return best_at / alpha.shape[1]


def child_pictures(child, names):
    return [n for n in names if any(fnmatch.fnmatchcase(n, g) for g in CHILD_PICTURES[child])]


def _colour(c):
    r, g, b = (round(v * 255) for v in c[:3])
    return f"{{0x{r:02x}, 0x{g:02x}, 0x{b:02x}}}"


def _quoted(n):
    return '"' + n.replace("\\", "\\\\").replace('"', '\\"') + '"sv'


def write_look_table(root, names):
    assets_dir = os.path.join(root, "assets")
    splits = {p: split_of(assets_dir, p, faces) for p, faces in SHARED_PICTURES.items()}

    def row(child, n):
        if n not in splits:
            return f"    {{{_quoted(n)}}},\n"
        left, right = (0, splits[n]) if child == "girl" else (splits[n], 1)
        return f"    {{{_quoted(n)}, {left:.4f}f, {right:.4f}f}},\n"

    body = ["// The pack's own colours of each child and the pictures that show them.\n",
            "// Generated by tools/make_assets.py from tools/art_looks.py together with\n",
            "// the pictures; regenerate rather than edit.\n",
            '#include "overlays/LookArt.h"\n\n#include <array>\n\nnamespace {\n\n',
            "using namespace std::string_view_literals;\n\n"]
    for child in ("girl", "boy"):
        pictures = child_pictures(child, names)
        body.append(f"constexpr std::array<LookPicture, {len(pictures)}> k{child.capitalize()}Pictures = {{{{\n")
        body.extend(row(child, n) for n in pictures)
        body.append("}};\n\n")
    for child in ("girl", "boy"):
        rows = [(picture, style, name, *patch_of(assets_dir, c, picture, style)[1])
                for c, picture, style, name in hair_patches() if c == child]
        body.append(f"constexpr std::array<HairPatch, {len(rows)}> k{child.capitalize()}Hair = {{{{\n")
        body.extend(f"    {{{_quoted(p)}, {_quoted(s)}, {_quoted(n)}, {x}, {y}}},\n" for p, s, n, x, y in rows)
        body.append("}};\n\n")
    for child in ("girl", "boy"):
        skin, hair = CHILD_COLOURS[child]
        body.append(f"const LookArt k{child.capitalize()}Art = {{{_colour(skin)}, {_colour(hair)}, "
                    f"k{child.capitalize()}Pictures, k{child.capitalize()}Hair}};\n")
    body.append("\n}  // namespace\n\n")
    body.append("const LookArt& lookArt(Child c) { return c == Child::Girl ? kGirlArt : kBoyArt; }\n")
    with open(os.path.join(root, "game", "overlays", "LookArtTable.cpp"), "w") as out:
        out.write("".join(body))


# ------------------------------------------------------------- the picker
# Pictures only: a child who cannot read picks by what they see.

from art import darker, highlight, lighter, paint, paint_union, path_circle, path_round_rect, rgb  # noqa: E402
import art_tools as tools  # noqa: E402

PORTRAIT_SKIN = rgb("#e8b98f")
PORTRAIT_HAIR = rgb("#4a3326")


def swatch(cv, p):
    """A white disc with a soft rim; the game tints it with each tone."""
    ctx = cv.ctx
    c, r = cv.w / 2, cv.w / 2 - 5
    paint(ctx, lambda k: path_circle(k, c, c + 2, r), (0.78, 0.78, 0.78), outline=False)
    paint(ctx, lambda k: path_circle(k, c, c, r), (1.0, 1.0, 1.0), width=3, outline_colour=(0.82, 0.82, 0.82))
    highlight(ctx, c - r * 0.35, c - r * 0.45, r * 0.32, r * 0.14, rotation_deg=-20, alpha=0.5)


def chosen_ring(cv, p):
    """A golden ring round the choice shown now."""
    ctx = cv.ctx
    c, r = cv.w / 2, cv.w / 2 - 6
    ctx.new_path()
    ctx.arc(c, c, r, 0, 6.2832)
    ctx.set_line_width(8)
    ctx.set_source_rgb(*rgb("#ffc93c"))
    ctx.stroke()
    ctx.new_path()
    ctx.arc(c, c, r - 5, 0, 6.2832)
    ctx.set_line_width(2)
    ctx.set_source_rgb(1, 1, 1)
    ctx.stroke()


def hair_portrait(cv, p):
    """A small head of the model sheet wearing one hair style, on a soft disc."""
    ctx = cv.ctx
    w = cv.w
    paint(ctx, lambda k: path_circle(k, w / 2, w / 2, w / 2 - 4), rgb("#fff3f8"), width=3,
          outline_colour=rgb("#f3c2d6"))
    ctx.save()
    ctx.translate(0, w)
    ctx.scale(1, -1)  # the sheet's y is up
    child = replace(cast.GIRL, skin=PORTRAIT_SKIN, hair_colour=PORTRAIT_HAIR, hair_style=p["style"])
    frame = cast.Frame(w / 2, w * 0.4, w / 380)
    # The sheet's head and hair; a dot of an eye and a smile read better this small than its features.
    cast.draw_hair(ctx, child, frame, "back")
    paint_union(ctx, cast.head_parts(child, frame, neck_to=w * 0.04), width=1.5)
    for k in (-1, 1):
        paint(ctx, lambda c, k=k: path_circle(c, *frame.pt(k * 40, 0), w * 0.035), rgb("#3b2a24"), outline=False)
    ctx.new_path()
    ctx.arc(*frame.pt(0, -30), w * 0.07, 3.64, 5.78)
    ctx.set_line_width(2)
    ctx.set_source_rgb(*rgb("#8a4a4a"))
    ctx.stroke()
    cast.draw_hair(ctx, child, frame, "front")
    ctx.restore()


def icon_glasses(ctx, p):
    ctx.new_path()
    for x in (-15, 15):
        ctx.new_sub_path()
        ctx.arc(x, 0, 11, 0, 6.2832)
    ctx.move_to(-4, -2)
    ctx.curve_to(-2, -6, 2, -6, 4, -2)
    ctx.move_to(-26, -2)
    ctx.line_to(-32, -8)
    ctx.move_to(26, -2)
    ctx.line_to(32, -8)
    ctx.set_source_rgb(1, 1, 1)
    ctx.set_line_width(5)
    ctx.stroke()


def icon_hearing_aid(ctx, p):
    """An ear seen from the side, the aid's curved shell hooked behind it and
    its tube over the ear's top into it: the game's own aid, drawn big."""
    import art_faces
    ctx.new_path()  # the ear: rim round the back, lobe below, open to the face at the left
    ctx.move_to(-12, -6)
    ctx.curve_to(-14, -30, 20, -34, 16, -6)
    ctx.curve_to(14, 6, 8, 12, 8, 20)
    ctx.curve_to(8, 30, -6, 32, -8, 22)
    ctx.close_path()
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill_preserve()
    ctx.set_source_rgb(*darker((0.62, 0.85, 0.62), 0.55))
    ctx.set_line_width(2.5)
    ctx.stroke()
    ctx.new_path()  # the fold inside
    ctx.move_to(-4, -14)
    ctx.curve_to(4, -22, 12, -12, 4, -2)
    ctx.set_line_width(3)
    ctx.stroke()
    shell = art_faces.AID_SHELL
    for colour, width in ((darker(shell, 0.55), 14), (shell, 10)):
        ctx.new_path()
        ctx.move_to(14, -26)
        ctx.curve_to(30, -22, 34, 0, 22, 14)
        ctx.set_source_rgb(*colour)
        ctx.set_line_width(width)
        ctx.stroke()
    for colour, width in ((darker(shell, 0.55), 5.5), ((0.92, 0.97, 1.0), 3)):
        ctx.new_path()
        ctx.move_to(14, -26)
        ctx.curve_to(2, -34, -10, -20, -6, 2)
        ctx.set_source_rgb(*colour)
        ctx.set_line_width(width)
        ctx.stroke()
    paint(ctx, lambda c: path_circle(c, -6, 3, 5), lighter(shell, 0.35), width=2, outline_colour=darker(shell, 0.55))


def icon_dice(ctx, p):
    """A die showing five: a surprise."""
    ctx.new_path()
    path_round_rect(ctx, -20, -20, 40, 40, 9)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()
    for x, y in ((-10, -10), (10, -10), (0, 0), (-10, 10), (10, 10)):
        ctx.new_path()
        ctx.arc(x, y, 4, 0, 6.2832)
        ctx.set_source_rgb(*rgb("#ff6f9c"))
        ctx.fill()


def icon_tick(ctx, p):
    ctx.new_path()
    ctx.move_to(-18, 0)
    ctx.line_to(-5, 14)
    ctx.line_to(19, -14)
    ctx.set_source_rgb(1, 1, 1)
    ctx.set_line_width(9)
    ctx.set_line_cap(1)
    ctx.set_line_join(1)
    ctx.stroke()


tools.ICONS.update({"glasses": icon_glasses, "hearing_aid": icon_hearing_aid, "dice": icon_dice, "tick": icon_tick})


def picker_panel(cv, p):
    """A soft card behind the picker's rows."""
    ctx = cv.ctx
    w, h = cv.w, cv.h
    paint(ctx, lambda c: path_round_rect(c, 8, 14, w - 16, h - 20, 44), rgb("#e89bb6"), outline=False)
    paint(ctx, lambda c: path_round_rect(c, 8, 6, w - 16, h - 20, 44), rgb("#fff6fa"), width=6,
          outline_colour=rgb("#ff9ec7"))


def picker_pictures(image):
    """The manifest's entries of the picker (image is the manifest's image())."""
    image("look_panel.png", (740, 520), "the look picker's card: soft pink with a rim", picker_panel)
    image("look_swatch.png", (84, 84), "a white round swatch the game tints with a skin tone or hair colour",
          swatch)
    image("look_chosen.png", (104, 104), "a golden ring round the look's choice shown now", chosen_ring)
    for style in cast.STYLE_NAMES:
        image(f"look_hair_{style}.png", (84, 84), f"a small head with {style} hair (pick this hair style)",
              hair_portrait, style=style)
    image("look_glasses_btn.png", (100, 100), "round button: glasses on or off (a pair of glasses)",
          tools.round_button, icon="glasses", colour=(0.55, 0.78, 1.0))
    image("look_aids_btn.png", (100, 100), "round button: hearing aids on or off (an ear, the aid hooked behind it)",
          tools.round_button, icon="hearing_aid", colour=(0.62, 0.85, 0.62))
    image("look_surprise_btn.png", (100, 100), "round button: a surprise look (a die)", tools.round_button,
          icon="dice", colour=(1.0, 0.8, 0.35))
    image("look_done_btn.png", (110, 110), "round button: done, back to the title (a tick)", tools.round_button,
          icon="tick", colour=(1.0, 0.62, 0.78))
