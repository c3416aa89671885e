"""The asset manifest: every file of the pack with its size in pixels and what
it shows, and the drawer that makes it. Pictures that lie over a character
carry their scene position at H = 1024 ("at"); they are drawn in design points
there, so that they line up with the body, the layers and the visited points.

tools/make_assets.py makes the pack from this list and writes the plain
listing tools/assets_manifest.csv and the game's asset catalog.
"""

import json
import os
import subprocess

import art_bodies as bodies
import art_faces as faces
import art_looks as looks
import art_other as other_files
import art_sounds as own_sounds
import art_overlays as overlays
import art_screens as screens
import art_tools as tools
import art_wardrobe as wardrobe
import outlines as ol
from geometry import Region

_entries = []
# The faces laid over the bodies, for game/overlays/FaceArtTable.cpp.
FACES = []


def image(name, size, shows, draw, at=None, palette=True, **params):
    _entries.append(dict(name=name, kind="image", size=tuple(size), shows=shows, draw=draw, at=at,
                         palette=palette, params=params))


def background(name, shows, draw, **params):
    """A scene's background, centred on the screen (CX, CY)."""
    image(name, BG, shows, draw, at=(CX, CY), palette=False, **params)


def other(name, kind, shows, make, size=None, catalog=True, **params):
    _entries.append(dict(name=name, kind=kind, size=size, shows=shows, make=make, params=params,
                         catalog=catalog))


def shifted(poly, dx):
    return [(x + dx, y) for x, y in poly]


# Backgrounds: opaque full colour, so that their skies and walls shade
# smoothly (a 256-colour palette bands them into seams).
BG = (screens.BG_W, screens.BG_H)

# Scene positions at H = 1024 (cx, cy = 384, 512).
CX, CY = 384, 512


def spa_bodies():
    image("body.png", (580, 700), "the girl lying face down: back of her head with a bun, her bare back, arms "
          "along her sides", bodies.girl_back_body, at=(CX, CY + 18))
    image("backspa_boy_body.png", (620, 720), "the boy lying face down: short dark hair, broad back, arms along "
          "his sides", bodies.boy_back_body, at=(CX, CY + 18))
    image("Layer-1-copy.png", (720, 220), "a rolled pink spa towel across the hips (below the back)",
          bodies.back_towel, at=(CX, CY - 350))
    girl_dust_room = Region([shifted(ol.GIRL_BACK_TORSO, 0)])
    boy_dust_room = Region([shifted(ol.BOY_BACK_TORSO, -50)])
    image("backspa_dust.png", (420, 440), "grey-brown dust spots on a back (shared by both backs)", bodies.layer,
          at=(CX - 30, CY - 37), kind="dust", polys=[ol.GIRL_BACK_TORSO], spots_in=[girl_dust_room, boy_dust_room])
    image("backspa_soap-masck.png", (410, 450), "white soap foam with bubbles covering the girl's back",
          bodies.layer, at=(CX - 30, CY - 37), kind="soap", polys=[ol.GIRL_BACK_TORSO])
    image("backspa_soap_back.png", (430, 450), "white soap foam with bubbles covering the boy's back",
          bodies.layer, at=(CX + 20, CY - 37), kind="soap", polys=[ol.BOY_BACK_TORSO])
    image("backspa_boattel_1_masck.png", (410, 450), "a green clay mask covering the girl's back",
          bodies.layer, at=(CX - 30, CY - 37), kind="mask", polys=[ol.GIRL_BACK_TORSO])
    image("backspa_boattel_1_masck1.png", (430, 450), "a green clay mask covering the boy's back",
          bodies.layer, at=(CX + 20, CY - 37), kind="mask", polys=[ol.BOY_BACK_TORSO])

    image("girl_body.png", (600, 760), "the girl lying face up: towel turban, open eyes, smile, "
          "shoulders in a pink towel", bodies.girl_face_body, at=(CX, CY))
    face_at = (CX - 30, CY + 75)
    image("spa_crim_dust.png", (260, 320), "dust spots on the girl's face, her eyes and mouth clear", bodies.layer,
          at=face_at, kind="dust", polys=[ol.GIRL_FACE], face=bodies.GIRL_FACE)
    image("girl_facespa_soap-masck.png", (260, 320), "soap foam covering the girl's face, her closed smiling "
          "eyes and smile drawn on it", bodies.layer, at=face_at, kind="soap", polys=[ol.GIRL_FACE],
          face=bodies.GIRL_FACE)
    image("bottel_mask_1.png", (260, 320), "a green face mask on the girl's face, her closed smiling eyes and "
          "smile drawn on it", bodies.layer, at=face_at, kind="mask", polys=[ol.GIRL_FACE], face=bodies.GIRL_FACE)
    image("girl_spa_char_eye_clo.png", (250, 84), "two cucumber slices over the girl's eyes",
          bodies.eye_cloth, at=(CX - 24, CY + 126), eyes=bodies.GIRL_FACE["eyes"])
    for k in range(1, 9):
        image(f"eyebrows_{k}.png", (24, 34), f"stray eyebrow hair {k} (a curled dark hair)", bodies.eyebrow_hair,
              k=k)

    image("voy.png", (600, 820), "the boy's head and shoulders, face up, with holes for his eyes",
          bodies.boy_face_body, at=(CX + 15, CY))
    image("eye_back.png", (200, 100), "the white of the boy's eyes (seen through the face's eye holes)",
          bodies.boy_eye_back, at=(CX + 2.5, CY + 170))
    image("eye.png", (200, 90), "the boy's blue eyes", bodies.boy_eyes, at=(CX + 5, CY + 170))
    image("girl_hairoil_character-cloth.png", (640, 260), "a light blue spa cape with white dots over the "
          "shoulders", bodies.body_cloth, at=(CX, CY - 270))
    image("boy_spa_char_eye_clo.png", (300, 96), "two cucumber slices over the boy's eyes", bodies.eye_cloth,
          at=(CX + 4, CY + 187), eyes=bodies.BOY_FACE["eyes"])
    boy_face_at = (CX - 5, CY + 114)
    image("girl_facespa_soap-masck1.png", (320, 410), "soap foam covering the boy's face, his closed smiling eyes "
          "and smile drawn on it", bodies.layer, at=boy_face_at, kind="soap", polys=[ol.BOY_FACE],
          face=bodies.BOY_FACE)
    image("bottel_mask_2.png", (320, 410), "a green face mask on the boy's face, his closed smiling eyes and "
          "smile drawn on it", bodies.layer, at=boy_face_at, kind="mask", polys=[ol.BOY_FACE], face=bodies.BOY_FACE)

    hand_region = [ol.HAND_FOREARM] + ol.HAND_PARTS
    image("-handspa_hand.png", (440, 1340), "the girl's right hand, fingers up, with a bead bracelet; the "
          "forearm runs on down under the footer of the tallest screen", bodies.hand_body, at=(CX, CY))
    image("handspa_dust-.png", (460, 650), "dust spots on the hand", bodies.layer, at=(CX + 25, CY + 100),
          kind="dust", polys=hand_region, above=bodies.BRACELET_TOP)
    image("nail.png", (440, 440), "the five pink fingernails of the hand", bodies.nails, at=(CX - 4, CY + 300))
    image("handspa_soap.png", (440, 660), "soap foam covering the hand", bodies.layer, at=(CX, CY + 100),
          kind="soap", polys=hand_region, above=bodies.BRACELET_TOP)
    image("Layer-1.png", (440, 660), "a green mask covering the hand", bodies.layer, at=(CX + 6, CY + 99),
          kind="mask", polys=hand_region, above=bodies.BRACELET_TOP)

    leg_at = (284, CY + 20)
    image("Leg_spa_leg.png", (740, 600), "the girl's leg seen from the side, knee raised, a towel round the hip",
          bodies.leg_body, at=(270, CY + 50))
    image("backspa_spa_soap_masck_dust.png", (530, 530), "dust spots on the leg", bodies.layer, at=leg_at,
          kind="dust", polys=[ol.GIRL_LEG])
    image("hire_masck.png", (570, 640), "little dark hairs all over the leg", bodies.leg_hair, at=(264, CY + 73))
    image("backspa_spa_soap_masck.png", (530, 530), "soap foam covering the leg", bodies.layer, at=leg_at,
          kind="soap", polys=[ol.GIRL_LEG])
    image("Layer-12.png", (530, 530), "a green mask covering the leg", bodies.layer, at=leg_at, kind="mask",
          polys=[ol.GIRL_LEG])


def spa_tools():
    image("ftheSpr.png", (8, 8), "a visited point (a small magenta dot, kept behind the background)",
          tools.visited_dot)
    image("whiteBrush.png", (64, 64), "the eraser stamp: a white disc with a soft rim (the covering tools' "
          "footprint)", tools.white_brush)
    image("CloseNormal1.png", (24, 24), "a small round tip marker (remover tip, tweezers tip, stone and basket "
          "targets)", tools.tip_dot)
    image("showPoint.png", (56, 56), "a glowing dashed ring that shows where to act", tools.show_point)
    image("facespa_pimple_1.png", (30, 30), "a red pimple", tools.pimple)
    image("facespa_pimple_pop_1.png", (30, 30), "a faint pink mark where a pimple was popped", tools.pimple_pop)
    image("backspa_drop.png", (24, 34), "a blue water drop", tools.water_drop)
    image("backspa_spa_soap_btn.png", (150, 80), "a light blue soap dish", tools.soap_dish)
    image("backspa_spa_soap_move.png", (110, 130), "an upright pink bar of soap with a heart and bubbles",
          tools.soap_bar)
    image("shower_btn.png", (130, 146), "a hand shower lying in the footer", tools.shower, scale=0.76)
    image("shower_move.png", (170, 190), "a hand shower held by its handle, head at the top right",
          tools.shower)
    image("Towel.png", (140, 110), "a stack of three folded towels", tools.towel_stack)
    image("TowelMove.png", (150, 120), "a blue towel held up for wiping", tools.towel_held)
    image("backspa_pimple_remover_move_btn.png", (150, 60), "a pimple remover with a pink handle",
          tools.pimple_remover)
    image("backspa_pimple_remover_mov.png", (150, 60), "the pimple remover in use (its loop is the tip)",
          tools.pimple_remover)
    image("back_ston_btn.png", (130, 120), "a stack of three warm stones", tools.stone_stack)
    for k in range(1, 7):
        image(f"backspa_stone_{k}.png", (90, 60), f"hot stone {k}: a flat smooth stone, colour {k} of six",
              tools.stone, k=k)
    image("back_ston_move.png", (170, 130), "a wicker basket for the stones", tools.basket)
    image("Stone_move_hand.png", (90, 100), "a hint hand pointing to the upper left", tools.pointing_hand)
    image("backspa_clock.png", (150, 180), "a red alarm clock (dial centre 21 px below the middle)", tools.clock)
    image("backspa_clock_hand_1.png", (36, 12), "the clock's hour hand, pointing right", tools.clock_hour_hand)
    image("backspa_clock_hand_2.png", (12, 60), "the clock's minute hand, pointing up", tools.clock_minute_hand)
    image("masck_bottel_btn.png", (90, 130), "a jar of green mask", tools.mask_jar)
    image("bottel_mover.png", (110, 140), "the green mask bottle held upside down, mask at its nozzle (the middle)",
          tools.mask_bottle_pouring)
    image("bottel_btn_1.png", (90, 130), "a jar of green mask standing by the brush", tools.mask_jar)
    image("brush_btn.png", (60, 150), "a mask brush, its broad green head over the middle and the top",
          tools.mask_brush)
    image("stimer_btn.png", (130, 130), "a mint facial steamer", tools.steamer)
    image("stimer_move.png", (150, 150), "the steamer held, steam coming out below", tools.steamer, held=True)
    image("boy_backspa_eyebrow_mover_btn.png", (130, 90), "tweezers", tools.tweezers)
    image("boy_backspa_eyebrow_mover_1.png", (130, 90), "tweezers, open (pluck frame 1)", tools.tweezers)
    image("boy_backspa_eyebrow_mover_2.png", (130, 90), "tweezers, closed (pluck frame 2)", tools.tweezers,
          closed=True)
    image("progreshbar_2.png", (70, 400), "the steam bar's frame with a steam cloud at the bottom",
          tools.progress_back)
    image("progreshbar_1.png", (36, 300), "the steam bar's filling, pink to blue", tools.progress_fill)
    image("futter_panel.png", (768, 272), "the pink footer shelf on which the tools rest", tools.footer_panel)
    image("setting_btn.png", (100, 100), "round button: activity selection (four squares)", tools.round_button,
          icon="grid", colour=(0.55, 0.78, 1.0))
    image("right_btn.png", (100, 100), "round button: previous activity (arrow to the left)", tools.round_button,
          icon="arrow", direction="left", colour=(1.0, 0.62, 0.78))
    image("left_btn.png", (100, 100), "round button: next activity (arrow to the right)", tools.round_button,
          icon="arrow", direction="right", colour=(1.0, 0.62, 0.78))


def salon_tools():
    image("trimear_btn.png", (150, 120), "a blue beard trimmer lying in the footer", tools.trimmer, lying=True)
    image("trimear_move.png", (90, 150), "the beard trimmer held, blade at the top", tools.trimmer)
    image("tubes_btn.png", (110, 150), "a can of shaving foam", tools.foam_can)
    image("tubes_move.png", (110, 150), "the can of shaving foam held", tools.foam_can)
    image("seving_brush_btn.png", (90, 150), "a shaving brush with foamy bristles", tools.shaving_brush)
    image("seving_brush_move.png", (90, 150), "the shaving brush held", tools.shaving_brush)
    image("astro_btn.png", (150, 120), "a pink razor lying in the footer", tools.razor, lying=True)
    image("astro_move_2.png", (110, 150), "the razor held, blade at the top", tools.razor)
    image("seasor_btn.png", (180, 110), "a pair of scissors", tools.scissors)
    image("seasor_1.png", (180, 110), "the scissors open (cut frame 1)", tools.scissors)
    image("seasor_2.png", (180, 110), "the scissors closed (cut frame 2)", tools.scissors, closed=True)


def salon():
    image("BOY.png", (600, 820), "the boy in the barber's chair, face up to the mirror", bodies.salon_boy,
          at=(CX + 15, CY))
    image("man_hair.png", (340, 260), "the boy's dark hair on top of his head", bodies.salon_hair,
          at=(CX + 6, CY + 298))
    image("beard_mini.png", (320, 240), "dark stubble over the boy's jaw and chin", bodies.stubble,
          at=(CX + 6, CY + 50))
    for k, pos in enumerate(bodies.BEARD_PIECES, start=1):
        image(f"Beard_Shave_cut{k}.png", (90, 80), f"beard tuft {k} of six along the jaw", bodies.beard_piece, k=k)
    image("boy_face_foam.png", (320, 240), "white shaving foam over the boy's jaw and chin", bodies.face_foam,
          at=(CX + 6, CY + 50))
    image("boy_face_foam_drop.png", (100, 80), "a blob of shaving foam", bodies.foam_blob)
    image("hire_cut_demo_1.png", (44, 60), "a lock of hair sticking up (shape 1)", bodies.hair_tuft, k=1)
    image("hire_cut_demo_2.png", (44, 60), "a lock of hair sticking up (shape 2)", bodies.hair_tuft, k=2)


WARDROBES = [
    # category, worn size, worn position, shows, drawer, button item
    ("cap", (280, 130), (CX - 10, CY + 461), "hat", wardrobe.cap, 2,
     ["a straw sun hat", "a golden crown", "a knitted beanie", "a baseball cap", "a red beret", "a flower crown",
      "a big pink bow", "a silver tiara", "bunny ears", "a party hat"]),
    ("hire", (300, 340), (CX + 15, CY + 324), "girl's hair", wardrobe.hire, 2,
     ["long brown hair", "blonde pigtails", "a red ponytail", "a black bun", "brown curls", "a pink bob",
      "two brown braids", "long wavy blonde hair", "a short dark pixie cut", "a purple side ponytail"]),
    ("shoes", (190, 100), (CX + 47, CY - 70), "shoes", wardrobe.shoes, 3,
     ["pink ballet flats", "red shoes with straps", "white sneakers", "blue rain boots", "gold sandals",
      "purple sparkly shoes", "green sneakers", "brown boots", "yellow slippers", "black shoes with straps"]),
    ("dress", (330, 460), (CX + 23, CY + 52), "dress", wardrobe.dress, 1,
     ["a pink party dress with dots", "a long lilac gown with stars", "a mint sundress with flowers",
      "a blue dress with a collar", "a yellow tutu dress", "a long red dress with hearts",
      "an orange striped dress", "a teal mermaid gown", "a white dress with a rainbow hem",
      "a navy sailor dress"]),
    ("necklace", (150, 150), (CX + 12, CY + 308), "necklace", wardrobe.necklace, 1,
     ["a heart pendant", "a star pendant", "a string of pearls", "a flower pendant", "a blue gem",
      "a shell pendant", "a butterfly pendant", "a moon pendant", "rainbow beads", "a pink bow pendant"]),
    ("mackup_psearing", (380, 130), (CX - 27, CY + 35), "earrings", wardrobe.earring, 3,
     ["gold hoops", "pearl drops", "red hearts", "yellow stars", "pink flowers", "blue gems", "cherries",
      "silver moons", "butterflies", "teal tassels"]),
    ("mackup_pseye", (260, 120), (CX - 22, CY + 134), "eye shadow", wardrobe.eye_shadow, 1,
     ["purple", "sky blue", "pink", "green", "gold", "peach", "teal", "rainbow", "silver", "brown"]),
    ("mackup_pseyelashes", (260, 90), (CX - 28, CY + 155), "eyelashes", wardrobe.eyelashes, 4,
     [f"lashes style {k}" for k in range(1, 11)]),
    ("mackup_pslips", (110, 80), (CX - 25, CY + 22), "lipstick", wardrobe.lips, 1,
     ["red", "pink", "coral", "purple", "berry", "peach", "glossy pink", "orange", "plum", "nude with a heart"]),
    ("mackup_pscheekglow", (300, 140), (CX - 25, CY + 29), "cheek glow", wardrobe.cheek_glow, 4,
     ["soft pink", "rosy red", "peach", "pink hearts", "pink stars", "freckles", "lilac", "rose with sparkles",
      "pink with lines", "yellow stars"]),
    ("hair", (240, 240), (CX - 8, CY + 390), "boy's hair", wardrobe.hair, 1,
     ["spiky brown", "blond side parting", "black curls", "a green mohawk", "a ginger mop top", "a dark crop",
      "a blue quiff", "messy brown", "long blond", "a black afro"]),
    ("pent", (170, 280), (CX - 4, CY - 20), "trousers", wardrobe.pent, 1,
     ["blue jeans", "brown shorts", "green cargo trousers", "red trousers", "grey joggers", "checked shorts",
      "yellow dungaree shorts", "purple trousers", "black trousers with stripes", "orange shorts"]),
    ("t_shirt", (240, 240), (CX + 4, CY + 199), "T-shirt", wardrobe.t_shirt, 1,
     ["red with a star", "blue stripes", "green with a 7", "navy with a rocket", "yellow with a lightning bolt",
      "orange with a smiley", "purple with a planet", "white with a football", "teal with a red car",
      "pink with a rainbow"]),
]


# Items worn in pairs (left and right); their thumbnails show the left one.
PAIRS = {"mackup_psearing", "mackup_pseye", "mackup_pseyelashes", "mackup_pscheekglow"}


def wardrobe_items(assets_dir):
    background("girl_dressup.png", "the dress-up room: pink wall, curtains, a spotlight on the stage",
          screens.dress_room, wall=(1.0, 0.82, 0.89), stripe=(1.0, 0.9, 0.94), floor=(0.85, 0.7, 0.9),
          curtains=(0.72, 0.56, 0.94), spot=True)
    image("GirlDress.png", (360, 800), "the girl to dress: white top and pink shorts, short brown hair",
          wardrobe.girl_dress_body, at=(CX, CY + 100))
    background("mackup_ps.png", "the make-up room: a round mirror with lights", screens.dress_room,
          wall=(0.86, 0.8, 1.0), stripe=(0.92, 0.88, 1.0), floor=(1.0, 0.85, 0.9),
          mirror=(360, 620, 270))
    image("mackup_psgirl.png", (520, 760), "the girl's face close up, ready for make-up", wardrobe.makeup_girl,
          at=(CX, CY + 30))
    background("boy dressup.png", "the boy's room: blue wall with stars, wooden floor", screens.dress_room,
          wall=(0.7, 0.86, 1.0), stripe=(0.78, 0.9, 1.0), floor=(0.85, 0.68, 0.5), spot=True,
          deco="stars")
    image("boy_BODY.png", (320, 800), "the boy to dress: vest, blue shorts and red sneakers",
          wardrobe.boy_dress_body, at=(CX, CY + 100))
    image("mackup_psside_penal.png", (190, 540), "the side panel behind the thumbnail column", tools.side_panel)
    for category, size, at, what, draw, button_item, variants in WARDROBES:
        for k in range(1, 11):
            image(f"{category}_{k}.png", size, f"{what} {k}: {variants[k - 1]}", draw, at=at, k=k)
        for k in range(1, 11):
            _entries.append(dict(name=f"{category}_thumb_{k}.png", kind="image", size=(100, 100),
                                 shows=f"thumbnail of {what} {k}: {variants[k - 1]}", draw=wardrobe.card,
                                 params=dict(category=category),
                                 post=wardrobe.paste_item(assets_dir, f"{category}_{k}.png", 0.72, category in PAIRS)))
        _entries.append(dict(name=f"{category}_btn.png", kind="image", size=(124, 124),
                             shows=f"category button: {what}", draw=wardrobe.badge, params=dict(category=category),
                             post=wardrobe.paste_item(assets_dir, f"{category}_{button_item}.png", 0.56,
                                                     category in PAIRS)))


def backgrounds():
    spa = dict(draw=screens.spa_room)
    background("backspa_ps_girl_.png", "the girl's back-spa room: peach wall, a cream massage bed, "
          "candles and plants", kind="back", wall=(1.0, 0.86, 0.8), stripe=(1.0, 0.91, 0.87), floor=(0.96, 0.8, 0.72),
          bed=(1.0, 0.97, 0.9), bed_x=(110, 640, 344), **spa)
    background("backspa_ps-boy.png", "the boy's back-spa room: blue wall, a white massage bed",
          kind="back", wall=(0.78, 0.9, 1.0), stripe=(0.85, 0.93, 1.0), floor=(0.7, 0.84, 0.95), bed=(0.98, 0.98, 1.0),
          bed_x=(104, 664, 396), flower=(0.55, 0.78, 1.0), **spa)
    background("girl_facespa.png", "the girl's face-spa room: lilac wall, a pillow under her head",
          kind="face", wall=(0.9, 0.84, 1.0), stripe=(0.94, 0.9, 1.0), floor=(0.84, 0.76, 0.95), bed=(1.0, 1.0, 1.0),
          bed_x=(0, 0, 353), **spa)
    background("boy_facespa.png", "the boy's face-spa room: mint wall, a pillow under his head",
          kind="face", wall=(0.8, 0.95, 0.88), stripe=(0.87, 0.97, 0.92), floor=(0.7, 0.88, 0.8), bed=(1.0, 1.0, 1.0),
          bed_x=(0, 0, 387), flower=(0.55, 0.78, 1.0), **spa)
    background("legspa_ps.png", "the hand and leg spa room: warm yellow wall, a towel-covered table",
          kind="limb", wall=(1.0, 0.93, 0.75), stripe=(1.0, 0.96, 0.84), floor=(0.95, 0.82, 0.62), bed=(1.0, 0.96, 0.98),
          bed_x=(0, 0, 0), **spa)
    background("boy_saloon.png", "the barber's shop: striped wall, a big mirror, a barber's pole",
          screens.barber)
    # The title screen's sky deepens upwards so that the white privacy label
    # reads wherever a screen's top edge falls; clouds keep left of it.
    background("play_screen.png", "the title screen's sky with a rainbow, clouds, bubbles and a flower meadow",
               screens.sky_screen, ground=True, label=True, rainbow=(384, 250, 430),
               sky=[(screens.TOP, "#2a74c8"), (990, "#3480d2"), (700, "#7cc2f6"), (330, "#d4efff")],
               clouds=[(110, 1020, 0.8), (330, 1160, 0.7), (120, 1330, 0.9), (470, 1390, 0.6), (560, 880, 0.55),
                       (90, 640, 0.5)])
    background("level_screen.png", "the activity screen's pastel background with stripes and bubbles",
               screens.sky_screen, stripes=True, seed=8, sky=[(screens.TOP, "#ffd1e3"), (screens.BOTTOM, "#c9b8ff")],
               clouds=[(130, 1040, 1.0), (600, 1180, 0.8), (660, 880, 0.6), (90, 1300, 0.7), (420, 1370, 0.6),
                       (560, -250, 0.7)])


def front_end():
    image("quindlemoor_logo.png", (420, 300), "the maker's logo: a pink umbrella with drops and the name "
          "Quindlemoor", screens.logo)
    image("name.png", (560, 200), "the title \"Pimbrella\" in bubbly pink letters", screens.title)
    image("play_1.png", (200, 200), "a green round play button", screens.play_button)
    image("play_2.png", (200, 200), "the play button glowing (second frame)", screens.play_button, glow=True)
    image("joker_1.png", (140, 220), "a jester doll on a spring", screens.joker)
    image("title_bubble.png", (120, 120), "a soap bubble, blown by a tap on the title's sky", screens.bubble)
    image("title_bubble_pop.png", (160, 160), "a bubble bursting: droplets and sparks in a ring", screens.bubble_pop)
    image("setting_btn1.png", (110, 110), "round button: settings (gear)", tools.round_button, icon="gear",
          colour=(1.0, 0.62, 0.78))
    image("rate_btn.png", (110, 110), "round button: rate (star)", tools.round_button, icon="star",
          colour=(1.0, 0.78, 0.3))
    image("share_btn.png", (110, 110), "round button: share", tools.round_button, icon="share",
          colour=(0.55, 0.78, 1.0))
    image("sound_0.png", (110, 110), "round button: sound effects off (speaker crossed out)", tools.round_button,
          icon="speaker", on=False, colour=(0.7, 0.72, 0.78))
    image("sound_1.png", (110, 110), "round button: sound effects on (speaker with waves)", tools.round_button,
          icon="speaker", on=True, colour=(0.5, 0.86, 0.56))
    image("music_0.png", (110, 110), "round button: music off (note crossed out)", tools.round_button,
          icon="note", on=False, colour=(0.7, 0.72, 0.78))
    image("music_1.png", (110, 110), "round button: music on (note)", tools.round_button, icon="note", on=True,
          colour=(0.66, 0.48, 0.88))
    image("home_btn.png", (110, 110), "round button: home (house)", tools.round_button, icon="house",
          colour=(0.55, 0.78, 1.0))
    image("penal.png", (768, 170), "a pink ribbon banner \"Choose an activity\"", screens.banner,
          text="Choose an activity")


# The colour of each strip card, by strip entry; a row not listed here gets
# PLAIN_CARD's. The cards themselves, one for each row of the activity chain,
# come from the chain (chain_rows below), and the picture in each is the
# game's own drawing of its scene (`pimbrella --card`).
CARD_COLOURS = {
    "GIRL-BACKSPA": (1.0, 0.62, 0.74),
    "GIRL-FACESPA": (0.72, 0.6, 0.95),
    "GIRL-HANDSPA": (1.0, 0.75, 0.4),
    "GIRL-LEGSPA": (0.98, 0.7, 0.3),
    "GIRL-MACKUP": (1.0, 0.5, 0.7),
    "GIRL-DRESSUP": (0.85, 0.55, 0.95),
    "BOY-BACKSPA": (0.45, 0.7, 1.0),
    "BOY-SALON": (0.3, 0.78, 0.72),
    "BOY-FACESPA": (0.4, 0.8, 0.6),
    "BOY-DRESSUP": (0.45, 0.6, 0.95),
}
PLAIN_CARD = (0.6, 0.7, 0.85)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def game_program():
    """The built game, which the tools ask about the chain and its scenes:
    $PIMBRELLA, else build/pimbrella."""
    program = os.environ.get("PIMBRELLA", os.path.join(ROOT, "build", "pimbrella"))
    if not os.access(program, os.X_OK):
        raise SystemExit(f"{program}: no game program to ask for the activity chain and its cards; "
                         "build it first (cmake --build build) or set PIMBRELLA")
    return program


def chain_rows():
    """The activity chain's rows in order, as the game lists them
    (`pimbrella --list-activities`): dicts of name, scene, strip, keys."""
    out = subprocess.run([game_program(), "--list-activities"], capture_output=True, text=True, check=True).stdout
    rows = json.loads(out)
    if not rows:
        raise SystemExit("the game lists no activities")
    return rows


def card_title(name):
    """"girl back spa" reads "Girl" over "Back spa"."""
    who, what = name.split(" ", 1)
    return who.capitalize(), what.capitalize()


def face_pictures():
    """Each character's eyes, mouths and pupils, cut from its body drawn with
    another expression (art_faces.py)."""
    wardrobe_girl = wardrobe.GIRL_FACE
    for f, host, at, size, draw in [
        (bodies.GIRL_FACE, "girl_body.png", (CX, CY), (600, 760), bodies.girl_face_body),
        (bodies.BOY_FACE, "voy.png", (CX + 15, CY), (600, 820), bodies.boy_face_body),
        (bodies.SALON_FACE_FEATURES, "BOY.png", (CX + 15, CY), (600, 820), bodies.salon_boy),
        (wardrobe_girl, "GirlDress.png", (CX, CY + 100), (360, 800), wardrobe.girl_dress_body),
        (wardrobe.BOY_FACE, "boy_BODY.png", (CX, CY + 100), (320, 800), wardrobe.boy_dress_body),
        (wardrobe.MAKEUP_FACE, "mackup_psgirl.png", (CX, CY + 30), (520, 760), wardrobe.makeup_girl),
    ]:
        FACES.append(faces.entries(f, host, at, size, draw, image))
        # The face pictures are full colour: so is their body, or its
        # palette's nearest colours would frame them.
        next(e for e in _entries if e["name"] == host)["palette"] = False


def face_rows():
    """The game's face table: the bodies' faces, then the title pair's."""
    return FACES + (_title_rows[0]() if _title_rows else [])


_title_rows = []


def composed(assets_dir, scale):
    """Pictures composed from others in the pack; made last."""
    _entries.append(dict(name="girl-&-boy.png", kind="image", size=(440, 560),
                         shows="the girl and the boy side by side, dressed up", draw=screens.nothing, params={},
                         post=screens.pair_picture(assets_dir)))
    by_name = {f["name"]: f for f in FACES}
    title, rows = faces.title_entries(assets_dir, PACK, {"girl": by_name["girl_dress"], "boy": by_name["boy_dress"]},
                                      "girl-&-boy.png", (440, 560))
    _entries.extend(title)
    _title_rows.append(rows)
    _entries.extend(looks.hair_patch_pictures(assets_dir, PACK))
    # The strip cards: the game's catalog takes them from the chain itself.
    for row in chain_rows():
        who, what = card_title(row["name"])
        colour = CARD_COLOURS.get(row["strip"], PLAIN_CARD)
        _entries.append(dict(name=f"{row['strip']}.png", kind="image", size=(330, 560),
                             shows=f"activity card \"{who} {what}\" with the game's picture of its screen",
                             draw=screens.activity_card, params=dict(who=who, what=what, colour=colour),
                             post=screens.card_picture(game_program(), row["scene"], PACK, scale), catalog=False,
                             from_chain=True))


def particles_and_sheet():
    fx = [
        ("toolComplete.plist", "a burst of golden star sparkles (a tool's phase done)", "particle_star.png",
         dict(max=60, duration=0.3, angle=90, angle_var=180, speed=260, speed_var=90, gravity=(0, -220), life=0.9,
              life_var=0.3, sizes=(34, 12, 8, 4), spread=(40, 40), start=(1.0, 0.85, 0.3, 1.0),
              start_var=(0.0, 0.15, 0.3, 0.0), finish=(1.0, 0.5, 0.8, 0.0), spin=(180, 360), additive=True)),
        ("PhaseCompleteParticle.plist", "a shower of pink and lilac hearts (the whole activity done)",
         "particle_heart.png",
         dict(max=160, duration=1.2, angle=90, angle_var=60, speed=420, speed_var=120, gravity=(0, -350), life=2.2,
              life_var=0.5, sizes=(40, 14, 30, 10), spread=(200, 20), start=(1.0, 0.5, 0.75, 1.0),
              start_var=(0.0, 0.2, 0.2, 0.0), finish=(0.75, 0.6, 1.0, 0.0), spin=(60, 200))),
        ("New_pimple.plist", "a small pink pop (a pimple popped)", "particle_dot.png",
         dict(max=24, duration=0.15, angle=90, angle_var=180, speed=140, speed_var=50, gravity=(0, -200), life=0.45,
              life_var=0.15, sizes=(14, 5, 4, 2), spread=(4, 4), start=(1.0, 0.6, 0.7, 1.0),
              finish=(1.0, 1.0, 1.0, 0.0))),
        ("shower_view1_particle.plist", "water spraying down from the shower head", "particle_drop.png",
         dict(max=140, duration=-1.0, angle=260, angle_var=12, speed=320, speed_var=60, gravity=(0, -600), life=0.5,
              life_var=0.1, sizes=(12, 4, 6, 2), spread=(22, 4), start=(0.6, 0.85, 1.0, 0.9),
              finish=(0.8, 0.9, 1.0, 0.0))),
        ("drier.plist", "soft white steam from the steamer", "particle_steam.png",
         dict(max=50, duration=-1.0, angle=270, angle_var=20, speed=70, speed_var=20, gravity=(0, 40), life=1.4,
              life_var=0.4, sizes=(30, 10, 90, 20), spread=(12, 6), start=(1.0, 1.0, 1.0, 0.55),
              finish=(1.0, 1.0, 1.0, 0.0))),
    ]
    textures = {"particle_star.png": ((32, 32), "a white star (sparkle particle)", other_files.texture_star),
                "particle_heart.png": ((32, 32), "a white heart (celebration particle)", other_files.texture_heart),
                "particle_dot.png": ((16, 16), "a soft white dot (pop particle)", other_files.texture_dot),
                "particle_drop.png": ((16, 24), "a white drop (shower particle)", other_files.texture_drop),
                "particle_steam.png": ((48, 48), "a soft white puff (steam particle)", other_files.texture_puff)}
    for name, (size, shows, draw) in textures.items():
        image(name, size, shows, draw)
    for name, shows, texture, params in fx:
        other(name, "plist", shows, other_files.particle, texture=texture, **params)
    w, h = other_files.SHEET_FRAME
    image("Z_waterShowerHead.png", (w * other_files.SHEET_FRAMES, h), "the shower sheet: four frames of falling "
          "water", other_files.shower_sheet_texture)
    other("Z_waterShowerHead.plist", "plist", "the shower sheet's frames waterShowerHead_1.png .. _4.png",
          other_files.shower_sheet_plist, texture="Z_waterShowerHead.png")


PRAISE = [("amazing.mp3", "Amazing!"), ("hmmmm.mp3", "Hmmm!"), ("euuuuuwww.mp3", "Ooooh!"),
          ("itisamazing.mp3", "It is amazing!"), ("greatjob.mp3", "Great job!"), ("xcelent.mp3", "Excellent!"),
          ("loveit.mp3", "Love it!"), ("thanku.mp3", "Thank you!"), ("itsgreat.mp3", "It's great!")]


# "Ooooh!" is wonder: the voice rises, then falls away slowly.
VOICE_BENDS = {"Ooooh!": ["0.05,350,0.25", "0.35,-500,0.45"]}

# The game's own sounds (app/Sounds.h): file, what it is, its drawer in art_sounds.
OWN_SOUNDS = [
    ("work_squish.wav", "a soft wet squelch with small bubbles, looping (soap, foam, a shaving brush)", "squish"),
    ("work_water.wav", "a gentle rush of water with a few droplets, looping (the shower)", "water"),
    ("work_rub.wav", "a soft low rub to and fro, looping (a towel)", "rub"),
    ("work_brush.wav", "soft bristles swept, looping (a mask brush)", "brush"),
    ("work_steam.wav", "a soft breathing hiss, looping (the steamer)", "steam"),
    ("work_buzz.wav", "a warm hum with soft harmonics, looping (the salon's trimmer)", "buzz"),
    ("work_razor.wav", "a soft fine scrape in small strokes, looping (the razor through foam)", "razor"),
    ("stone_clack.wav", "a round wooden tock (a hot stone set down or dropped in the basket)", "clack"),
    ("foam_squirt.wav", "a soft psst and a blob (shaving foam from the tubes)", "squirt"),
    ("snip.wav", "two small bright ticks (the scissors through a tuft)", "snip"),
    ("whoosh.wav", "air through a sweeping band (a wardrobe item flying)", "whoosh"),
    ("sparkle.wav", "a quick rising twinkle of bells (a wardrobe item landing)", "sparkle"),
    ("giggle_girl.wav", "a high sung giggle, hee-hee (the girl poked)", "giggle_girl"),
    ("giggle_boy.wav", "a lower sung giggle, hee-hee (the boy poked)", "giggle_boy"),
    ("boing.wav", "a wobbling spring 'doing' dying away (a jester poked)", "boing"),
    ("fanfare.wav", "a soft toy fanfare up to a held chord, 1.35 s (an activity's end burst)", "fanfare"),
    ("jingle.wav", "a music-box tune, 1.45 s (the title screen, first shown)", "jingle"),
    ("bubble.wav", "a quick rising bloop (a bubble popped in the title's sky)", "bubble"),
    ("dot_pop.wav", "a tiny pop (a step dot filling)", "dot_pop"),
]


def sounds():
    other("tap.wav", "sound", "a short soft click (every button)", other_files.tap)
    for name, line_ in PRAISE:
        other(name, "sound", f"a bright voice saying \"{line_}\"", other_files.voice, text=line_,
              bend=VOICE_BENDS.get(line_))
    for name, shows, drawer in OWN_SOUNDS:
        other(name, "sound", shows, own_sounds.synth, synth=drawer)
    other("PimplePop.mp3", "sound", "a quick bubbly pop", other_files.effect, parts=[
        ["synth", "0.05", "sine", "900-180", "fade", "q", "0.002", "0.05", "0.03", "gain", "-4"],
        ["synth", "0.04", "pinknoise", "fade", "q", "0.001", "0.04", "0.035", "gain", "-18"]])
    other("eyebrocut.mp3", "sound", "a quick soft double snip (the tweezers)", other_files.synth_mp3, synth="cut")
    other("BgM.mp3", "sound", "a gentle 24 s music loop (plucked arpeggios over soft chords)", other_files.music)


def overlay_pictures():
    image("camera_btn.png", (110, 110), "round button: take a photo (camera)", tools.round_button, icon="camera",
          colour=(1.0, 0.62, 0.78))
    image("gate_panel.png", (640, 500), "the grown-ups' gate: a soft rounded card with hearts at the rim",
          overlays.gate_panel)
    image("gate_answer_btn.png", (116, 116), "round button without an icon: one answer of the grown-ups' gate",
          tools.round_button, icon="none", colour=(0.55, 0.78, 1.0))
    image("gate_close_btn.png", (84, 84), "round button: close the grown-ups' gate (a cross)", tools.round_button,
          icon="cross", colour=(1.0, 0.62, 0.78))
    image("gate_not_now.png", (300, 190), "the grown-ups' gate after a wrong answer: a smiling sun with closed "
          "eyes beside a small sand glass (not now, wait a moment)", overlays.gate_not_now)
    image("turn_phone.png", (260, 440), "a smiling pink phone standing upright (shown turning upright over a "
          "landscape window that is too small to play in)", overlays.turn_phone)
    image("turn_arrow.png", (600, 600), "two sunny curved arrows going round clockwise, behind the turning phone",
          overlays.turn_arrow)
    other("shutter.mp3", "sound", "a camera shutter: a small click and a soft swish", other_files.synth_mp3,
          synth="shutter")
    other("no.mp3", "sound", "a soft low two-note \"no\" (a photo could not be saved)", other_files.effect, parts=[
        ["synth", "0.12", "sine", "392", "fade", "q", "0.01", "0.12", "0.05", "gain", "-12"],
        ["synth", "0.18", "sine", "311", "fade", "q", "0.01", "0.18", "0.1", "gain", "-12"]])


def font_and_settings():
    other("fonts/Marker Felt.ttf", "font", "the label font: Comic Neue Bold (SIL Open Font License)",
          other_files.font)
    other("fonts/LICENSE-ComicNeue-OFL.txt", "licence", "the font's licence and copyright", other_files.font_licence,
          catalog=False)
    other("app-settings.plist", "plist", "the app's settings (store, social and privacy addresses), kept by hand",
          None)


PACK = os.path.join(ROOT, "assets")


def pack_dir(scale):
    """Where the pack of `scale` pixels a point lies: assets/ itself at 1,
    else its folder assets/<scale>x/ (the same pictures' names, nothing else)."""
    return PACK if scale == 1 else os.path.join(PACK, f"{scale}x")


def entries(scale=1):
    """The manifest, its pictures made for the pack of `scale` pixels a point
    (those composed from other pictures read that pack's)."""
    if not _entries:
        assets_dir = pack_dir(scale)
        front_end()
        backgrounds()
        spa_bodies()
        spa_tools()
        salon()
        salon_tools()
        wardrobe_items(assets_dir)
        particles_and_sheet()
        sounds()
        overlay_pictures()
        looks.picker_pictures(image)
        font_and_settings()
        face_pictures()
        composed(assets_dir, scale)
    return _entries
