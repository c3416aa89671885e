"""Drawing helpers for the asset pack: a canvas that draws either in image
pixels (y down) or in design points at a sprite's scene position (y up), flat
colours with soft darker outlines, and a few shapes that the pictures share."""

import math

import cairo
from PIL import Image

from geometry import capsule_polygon, catmull_rom_closed, ellipse_polygon

FONT = "Comfortaa"

# ------------------------------------------------------------------ colours


def rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255 for i in (0, 2, 4))


def darker(c, k=0.62):
    return tuple(max(0.0, v * k) for v in c[:3])


def lighter(c, k=0.45):
    return tuple(v + (1 - v) * k for v in c[:3])


def mix(a, b, t):
    return tuple(a[i] * (1 - t) + b[i] * t for i in range(3))


SKIN = rgb("#f9d3b4")
SKIN_BOY = rgb("#f2c29c")
HAIR_BROWN = rgb("#7a4a2a")
HAIR_DARK = rgb("#3d2a22")
WHITE = (1.0, 1.0, 1.0)
INK = rgb("#5a3a3a")
CHEEK = rgb("#ff9fb0")
PINK = rgb("#ff8fb8")
ROSE = rgb("#ff6f9c")
LILAC = rgb("#b9a0f0")
MINT = rgb("#8fe3c6")
SKY = rgb("#8fd0ff")
SUN = rgb("#ffd45c")
ORANGE = rgb("#ffa552")
LEAF = rgb("#7fcf6f")
MASK_GREEN = rgb("#a7d97c")
FOAM = rgb("#f4f8ff")
WATER = rgb("#6cc4ff")
WOOD = rgb("#d9a066")
STONE_GREY = rgb("#8e96a3")

# ------------------------------------------------------------------- canvas


class Canvas:
    """An ARGB image of w x h points at `scale` pixels a point. Drawers work
    in points (w and h are points): in image mode y runs down from the top
    left, in design mode (centre given) they are design points with y up and
    the image's centre is the sprite's position."""

    def __init__(self, w, h, centre=None, scale=1):
        self.w, self.h = int(w), int(h)
        self.scale = scale
        self.pixel_w, self.pixel_h = scaled(self.w, scale), scaled(self.h, scale)
        self.surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, self.pixel_w, self.pixel_h)
        self.ctx = cairo.Context(self.surface)
        self.ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        self.ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        if scale != 1:
            self.ctx.scale(scale, scale)
        self.centre = centre
        if centre is not None:
            cx, cy = centre
            self.ctx.translate(self.w / 2 - cx, self.h / 2 + cy)
            self.ctx.scale(1, -1)

    def to_pil(self):
        self.surface.flush()
        data = bytes(self.surface.get_data())
        img = Image.frombuffer("RGBA", (self.pixel_w, self.pixel_h), data, "raw", "BGRa", self.surface.get_stride(), 1)
        return img.copy()


def scaled(points, scale):
    """Pixels of a length of whole points at a pack's scale (whole pixels:
    the packs' scales are whole numbers)."""
    if points * scale != int(points * scale):
        raise ValueError(f"{points} points are no whole number of pixels at scale {scale}")
    return int(points * scale)


def save_png(img, path, palette=True):
    """Writes an 8-bit palette PNG where that keeps the picture, else full
    colour (RGB when the picture is opaque)."""
    if palette:
        q = img.quantize(colors=256, method=Image.Quantize.FASTOCTREE, dither=Image.Dither.NONE)
        q.save(path, optimize=True)
    elif img.getchannel("A").getextrema() == (255, 255):
        img.convert("RGB").save(path, optimize=True)
    else:
        img.save(path, optimize=True)


# ------------------------------------------------------------------- paths


def path_polygon(ctx, pts, close=True):
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    if close:
        ctx.close_path()


def path_smooth(ctx, control, samples=12):
    path_polygon(ctx, catmull_rom_closed(control, samples))


def path_ellipse(ctx, cx, cy, rx, ry, rotation_deg=0):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(math.radians(rotation_deg))
    ctx.scale(rx, ry)
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()


def path_circle(ctx, cx, cy, r):
    ctx.new_sub_path()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)


def path_round_rect(ctx, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def path_capsule(ctx, p0, p1, r0, r1=None):
    path_polygon(ctx, capsule_polygon(p0, p1, r0, r1))


def path_star(ctx, cx, cy, r_out, r_in, points=5, rotation_deg=-90):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rotation_deg) + math.pi * i / points
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    path_polygon(ctx, pts)


def path_heart(ctx, cx, cy, s, y_down=True):
    """A heart of width about 2s; y_down picks image orientation."""
    k = 1 if y_down else -1
    ctx.move_to(cx, cy + k * 0.9 * s)
    ctx.curve_to(cx - 1.6 * s, cy - k * 0.1 * s, cx - 0.9 * s, cy - k * 1.25 * s, cx, cy - k * 0.45 * s)
    ctx.curve_to(cx + 0.9 * s, cy - k * 1.25 * s, cx + 1.6 * s, cy - k * 0.1 * s, cx, cy + k * 0.9 * s)
    ctx.close_path()


def path_drop(ctx, cx, cy, r, y_down=True):
    """A water drop with its round bottom centred at (cx, cy)."""
    k = 1 if y_down else -1
    ctx.move_to(cx, cy - k * 2.2 * r)
    ctx.curve_to(cx + 0.4 * r, cy - k * 1.3 * r, cx + r, cy - k * 0.8 * r, cx + r, cy)
    ctx.arc(cx, cy, r, 0, math.pi) if y_down else ctx.arc_negative(cx, cy, r, 0, math.pi)
    ctx.curve_to(cx - r, cy - k * 0.8 * r, cx - 0.4 * r, cy - k * 1.3 * r, cx, cy - k * 2.2 * r)
    ctx.close_path()


# ----------------------------------------------------------------- painting


def fill(ctx, colour, alpha=1.0):
    ctx.set_source_rgba(*colour[:3], alpha)
    ctx.fill_preserve()


def stroke(ctx, colour, width, alpha=1.0):
    ctx.set_source_rgba(*colour[:3], alpha)
    ctx.set_line_width(width)
    ctx.stroke_preserve()


def paint(ctx, make_path, colour, outline=True, width=4.0, alpha=1.0, outline_colour=None):
    """Fills a path in a flat colour with a soft darker outline."""
    ctx.new_path()
    make_path(ctx)
    fill(ctx, colour, alpha)
    if outline:
        stroke(ctx, outline_colour or darker(colour), width, alpha)
    ctx.new_path()


def paint_union(ctx, parts, width=4.0, outline_colour=None):
    """Paints shapes as one figure: all outlines first, then all fills, so
    that only the figure's outer edge keeps an outline."""
    for make_path, colour in parts:
        ctx.new_path()
        make_path(ctx)
        ctx.set_source_rgb(*(outline_colour or darker(colour)))
        ctx.set_line_width(width * 2)
        ctx.stroke()
    for make_path, colour in parts:
        ctx.new_path()
        make_path(ctx)
        ctx.set_source_rgb(*colour[:3])
        ctx.fill()


def line(ctx, pts, colour, width=3.0, alpha=1.0):
    ctx.new_path()
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.set_source_rgba(*colour[:3], alpha)
    ctx.set_line_width(width)
    ctx.stroke()


def curve(ctx, p0, c1, c2, p1, colour, width=3.0, alpha=1.0):
    ctx.new_path()
    ctx.move_to(*p0)
    ctx.curve_to(*c1, *c2, *p1)
    ctx.set_source_rgba(*colour[:3], alpha)
    ctx.set_line_width(width)
    ctx.stroke()


def highlight(ctx, cx, cy, rx, ry, rotation_deg=-25, alpha=0.45):
    ctx.new_path()
    path_ellipse(ctx, cx, cy, rx, ry, rotation_deg)
    ctx.set_source_rgba(1, 1, 1, alpha)
    ctx.fill()


def soft_disc(ctx, cx, cy, r, colour, alpha=1.0, inner=0.5):
    """A disc whose alpha fades out towards its edge."""
    g = cairo.RadialGradient(cx, cy, r * inner, cx, cy, r)
    g.add_color_stop_rgba(0, *colour[:3], alpha)
    g.add_color_stop_rgba(1, *colour[:3], 0)
    ctx.new_path()
    path_circle(ctx, cx, cy, r)
    ctx.set_source(g)
    ctx.fill()


def text(ctx, s, x, y, size, colour, outline=None, outline_width=6, align="centre", bold=True):
    """Text centred at (x, y) in image pixels (only for image-mode canvases)."""
    ctx.save()
    ctx.select_font_face(FONT, cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    ext = ctx.text_extents(s)
    if align == "centre":
        tx = x - ext.width / 2 - ext.x_bearing
    else:
        tx = x
    ty = y - ext.height / 2 - ext.y_bearing
    ctx.new_path()
    ctx.move_to(tx, ty)
    ctx.text_path(s)
    if outline:
        ctx.set_source_rgb(*outline)
        ctx.set_line_width(outline_width)
        ctx.stroke_preserve()
    ctx.set_source_rgb(*colour)
    ctx.fill()
    ctx.restore()


def bubbles(ctx, rng, box, count, rmin, rmax, alpha=0.9):
    """Soap bubbles in a box (x0, y0, x1, y1)."""
    x0, y0, x1, y1 = box
    for _ in range(count):
        r = rng.uniform(rmin, rmax)
        x, y = rng.uniform(x0 + r, x1 - r), rng.uniform(y0 + r, y1 - r)
        ctx.new_path()
        path_circle(ctx, x, y, r)
        ctx.set_source_rgba(1, 1, 1, alpha * 0.55)
        ctx.fill_preserve()
        ctx.set_source_rgba(0.55, 0.75, 0.95, alpha)
        ctx.set_line_width(max(1.2, r * 0.12))
        ctx.stroke()
        highlight(ctx, x - r * 0.35, y - r * 0.35, r * 0.28, r * 0.16, alpha=0.9)


__all__ = [n for n in dir() if not n.startswith("_")] + ["ellipse_polygon", "capsule_polygon", "catmull_rom_closed"]
