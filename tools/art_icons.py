"""The browser build's home-screen icons and its web app manifest, drawn from
the title screen: its sky with the rainbow, clouds and bubbles, and the girl
and the boy standing in front of it, as the title screen shows them. They belong to the site (web/site/), not to
the game's pack: the game never loads them.

An icon for any use keeps its picture in a rounded square with see-through
corners; the maskable one fills its square and keeps the children inside the
middle circle (two fifths of the size in radius) that every launcher's mask
leaves whole."""

import json
import os

import cairo

from art import Canvas, save_png

# (file name, size in pixels, purpose); the manifest lists them in this order.
ICONS = [
    ("icon-192.png", 192, "any"),
    ("icon-512.png", 512, "any"),
    ("icon-maskable-512.png", 512, "maskable"),
]

# The launch screen's backdrop is the title sky behind the children; the
# theme is the title's rose.
BACKGROUND_COLOUR = "#7cc2f6"
THEME_COLOUR = "#ff6f9c"

# The part of the title screen an icon shows, in design points (y up): the
# rainbow's arch and the sky above the meadow.
SKY_WINDOW = (-76, 200, 844, 1120)  # x0, y0, x1, y1
# The children's heads and shoulders in girl-&-boy.png (pixels), and the
# share of the icon's width the crop takes.
CHILDREN_CROP = (0, 78, 344, 400)
CHILDREN_SHARE = {"any": 0.8, "maskable": 0.68}


def draw_title_sky(cv, sky_entry):
    """The title screen's background, its SKY_WINDOW fitted to the square."""
    x0, y0, x1, y1 = SKY_WINDOW
    k = cv.w / (x1 - x0)
    cv.ctx.save()
    cv.ctx.scale(k, -k)
    cv.ctx.translate(-x0, -y1)
    sky_entry["draw"](cv, sky_entry["params"])
    cv.ctx.restore()


def draw_children(ctx, size, share, children_png):
    picture = cairo.ImageSurface.create_from_png(children_png)
    cx0, cy0, cx1, cy1 = CHILDREN_CROP
    k = size * share / (cx1 - cx0)
    ctx.save()
    ctx.translate(size / 2 - (cx1 - cx0) * k / 2, size - (cy1 - cy0) * k)
    ctx.scale(k, k)
    ctx.rectangle(0, 0, cx1 - cx0, cy1 - cy0)
    ctx.clip()
    ctx.set_source_surface(picture, -cx0, -cy0)
    ctx.get_source().set_filter(cairo.FILTER_BEST)
    ctx.paint()
    ctx.restore()


def rounded_square(ctx, size):
    r, inset = size * 0.18, size * 0.02
    x0, x1 = inset, size - inset
    ctx.new_path()
    ctx.arc(x1 - r, x0 + r, r, -1.5708, 0)
    ctx.arc(x1 - r, x1 - r, r, 0, 1.5708)
    ctx.arc(x0 + r, x1 - r, r, 1.5708, 3.14159)
    ctx.arc(x0 + r, x0 + r, r, 3.14159, 4.71239)
    ctx.close_path()


def app_icon(size, purpose, sky_entry, children_png):
    cv = Canvas(size, size)
    if purpose == "any":
        rounded_square(cv.ctx, size)
        cv.ctx.clip()
    draw_title_sky(cv, sky_entry)
    draw_children(cv.ctx, size, CHILDREN_SHARE[purpose], children_png)
    return cv.to_pil()


def manifest():
    return {
        "name": "Pimbrella",
        "short_name": "Pimbrella",
        "description": "Spa, make-up and dress-up for a girl and a boy: ten touch activities.",
        "id": "./",
        "start_url": "./",
        "scope": "./",
        "display": "fullscreen",
        "display_override": ["fullscreen", "standalone"],
        "orientation": "portrait",
        "background_color": BACKGROUND_COLOUR,
        "theme_color": THEME_COLOUR,
        "icons": [{"src": name, "sizes": f"{s}x{s}", "type": "image/png", "purpose": purpose}
                  for name, s, purpose in ICONS],
    }


def make_web_app_files(site_dir, sky_entry, children_png, wanted=lambda name: True):
    """Writes the icons and manifest.webmanifest into site_dir; `wanted`
    picks files by name (the generator's --only)."""
    made = 0
    for name, size, purpose in ICONS:
        if not wanted(name):
            continue
        save_png(app_icon(size, purpose, sky_entry, children_png), os.path.join(site_dir, name), palette=False)
        made += 1
    if wanted("manifest.webmanifest"):
        with open(os.path.join(site_dir, "manifest.webmanifest"), "w") as f:
            json.dump(manifest(), f, indent=2)
            f.write("\n")
        made += 1
    return made
