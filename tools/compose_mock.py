#!/usr/bin/python3
"""Composes mock screens from the asset pack at the scene positions (768 x
1024, H = 1024), to check by eye that layers line up: the soap over the
back, the mask over the face, worn items on the character. Also makes a
contact sheet of every picture.

Usage: /usr/bin/python3 tools/compose_mock.py OUT_DIR [SCENE ...]
"""

import os
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
W, H = 768, 1024
CX, CY = W / 2, H / 2


def place(screen, name, x, y, anchor=(0.5, 0.5), opacity=1.0, scale=1.0, crop_left=None):
    path = os.path.join(ASSETS, name)
    if not os.path.exists(path):
        print("missing", name)
        return
    img = Image.open(path).convert("RGBA")
    if scale != 1.0:
        img = img.resize((max(1, int(img.width * scale)), max(1, int(img.height * scale))))
    if opacity < 1.0:
        a = img.getchannel("A").point(lambda v: int(v * opacity))
        img.putalpha(a)
    left = int(round(x - anchor[0] * img.width))
    top = int(round(H - y - (1 - anchor[1]) * img.height))
    if crop_left is not None:
        # show the layer only right of a design x (as if half the canvas was erased)
        cut = int(crop_left - left)
        if cut > 0:
            img = img.copy()
            ImageDraw.Draw(img).rectangle([0, 0, min(cut, img.width), img.height], fill=(0, 0, 0, 0))
    screen.alpha_composite(img, (left, top))


def nav(screen, prev=True, nxt=True):
    if screen.info.get("no_nav"):  # an activity card's picture: no buttons cut at its edge
        return
    place(screen, "setting_btn.png", 70, H - 60)
    if prev:
        place(screen, "right_btn.png", 200, H - 60)
    if nxt:
        place(screen, "left_btn.png", W - 60, H - 60)


def girl_back(screen):
    place(screen, "backspa_ps_girl_.png", CX, CY)
    place(screen, "body.png", CX, CY + 18)
    place(screen, "Layer-1-copy.png", CX, CY - 350)
    place(screen, "futter_panel.png", CX, 136)
    place(screen, "backspa_dust.png", CX - 30, CY - 37, crop_left=CX - 30)
    for dx, dy in [(100, 88), (0, -100), (0, -147), (75, -102), (-33, 88), (-63, 138), (33, -87)]:
        place(screen, "facespa_pimple_1.png", CX + dx, CY + dy)
    place(screen, "backspa_soap-masck.png", CX - 30, CY - 37, crop_left=CX + 40)
    for k, y in enumerate([CY - 212, CY - 137, CY - 62]):
        place(screen, f"backspa_stone_{k + 1}.png", CX - 40, y)
    place(screen, "showPoint.png", CX - 40, CY + 13)
    place(screen, "backspa_clock.png", W - 125, CY)
    place(screen, "backspa_clock_hand_1.png", W - 117, CY - 21)
    place(screen, "backspa_clock_hand_2.png", W - 125, CY - 21, anchor=(0.5, 0.1))
    place(screen, "back_ston_move.png", 100, CY - 12)
    place(screen, "backspa_spa_soap_btn.png", CX, 200)
    place(screen, "backspa_spa_soap_move.png", CX, 230)
    place(screen, "backspa_drop.png", CX + 100, CY + 125, anchor=(1, 1))
    place(screen, "progreshbar_2.png", W - 100, CY - 40)
    place(screen, "progreshbar_1.png", W - 100, CY)
    nav(screen, prev=False)


def girl_face(screen):
    place(screen, "girl_facespa.png", CX, CY)
    place(screen, "girl_body.png", CX, CY)
    place(screen, "futter_panel.png", CX, 136)
    for dx, dy in [(-125, 38), (-80, 40), (-100, 30), (55, 38), (65, 40), (70, 30), (-85, 195), (10, 198), (47, 205)]:
        place(screen, "facespa_pimple_1.png", CX + dx, CY + dy)
    for i, (dx, dy) in enumerate([(-130, 155), (-110, 160), (15, 155), (80, 158), (45, 158), (60, 162), (-65, 158),
                                  (-85, 161)]):
        place(screen, f"eyebrows_{i + 1}.png", CX + dx, CY + dy)
    place(screen, "spa_crim_dust.png", CX - 30, CY + 75)
    place(screen, "bottel_mask_1.png", CX - 30, CY + 75, crop_left=CX)
    place(screen, "brush_btn.png", CX + 150, CY + 40)
    place(screen, "bottel_btn_1.png", CX, 199)
    nav(screen)


def boy_face(screen):
    place(screen, "boy_facespa.png", CX, CY)
    place(screen, "eye_back.png", CX + 2.5, CY + 170)
    place(screen, "eye.png", CX + 5, CY + 170)
    place(screen, "voy.png", CX + 15, CY)
    place(screen, "girl_hairoil_character-cloth.png", CX, CY - 270)
    place(screen, "futter_panel.png", CX, 136)
    for dx, dy in [(55, 278), (-50, 288), (15, 30), (-80, 125), (-100, 300), (0, 85), (45, 75), (45, 108), (49, 148)]:
        place(screen, "facespa_pimple_1.png", CX + dx, CY + dy)
    for i, (dx, dy) in enumerate([(-50, 230), (-75, 232), (-100, 233), (40, 225), (100, 235), (70, 233)]):
        place(screen, f"eyebrows_{i + 1}.png", CX + dx, CY + dy)
    place(screen, "girl_facespa_soap-masck1.png", CX - 5, CY + 114, crop_left=CX + 40)
    place(screen, "boy_backspa_eyebrow_mover_2.png", CX, 200)
    nav(screen)


def hand(screen):
    place(screen, "legspa_ps.png", CX, CY)
    place(screen, "-handspa_hand.png", CX, CY)
    place(screen, "futter_panel.png", CX, 135)
    place(screen, "handspa_dust-.png", CX + 25, CY + 100)
    place(screen, "nail.png", CX - 4, CY + 300)
    place(screen, "handspa_soap.png", CX, CY + 100, crop_left=CX + 30)
    place(screen, "backspa_spa_soap_btn.png", CX, 200)
    place(screen, "backspa_spa_soap_move.png", CX, 230)
    nav(screen)


def leg(screen):
    place(screen, "legspa_ps.png", CX, CY)
    place(screen, "Leg_spa_leg.png", 270, CY + 50)
    place(screen, "futter_panel.png", CX, 135)
    place(screen, "backspa_spa_soap_masck_dust.png", 284, CY + 20)
    place(screen, "hire_masck.png", 264, CY + 73)
    place(screen, "Layer-12.png", 284, CY + 20, crop_left=330)
    for x, dy in [(168, 125), (166, 25), (152, -125), (366, -70), (378, 11), (320, 130)]:
        place(screen, "backspa_drop.png", x, CY + dy, anchor=(1, 1))
    place(screen, "brush_btn.png", CX, 200)
    place(screen, "bottel_btn_1.png", CX - 20 - 90, 200)
    nav(screen)


def boy_back(screen):
    place(screen, "backspa_ps-boy.png", CX, CY)
    place(screen, "backspa_boy_body.png", CX, CY + 18)
    place(screen, "Layer-1-copy.png", CX + 30, CY - 350)
    place(screen, "futter_panel.png", CX, 135)
    place(screen, "backspa_dust.png", CX + 20, CY - 37)
    place(screen, "backspa_boattel_1_masck1.png", CX + 20, CY - 37, crop_left=CX + 60)
    for k, y in enumerate([CY - 212, CY - 137, CY - 62, CY + 13, CY + 88, CY + 163]):
        place(screen, f"backspa_stone_{k + 1}.png", CX + 20, y)
    place(screen, "stimer_btn.png", CX, 200)
    nav(screen)


def salon(screen):
    place(screen, "boy_saloon.png", CX, CY)
    place(screen, "BOY.png", CX + 15, CY)
    place(screen, "girl_hairoil_character-cloth.png", CX, CY - 242)
    place(screen, "man_hair.png", CX + 6, CY + 298)
    place(screen, "futter_panel.png", CX, 136)
    place(screen, "beard_mini.png", CX + 6, CY + 50)
    for k, (dx, dy) in enumerate([(115, 75), (66, -8), (-10, -34), (-71, -7), (-114, 64), (-134, 44)]):
        place(screen, f"Beard_Shave_cut{k + 1}.png", CX + dx, CY + dy)
    tufts = [(105, 410), (30, 434), (25, 424), (-21, 400), (61, 380), (-114, 363), (-125, 360), (41, 400),
             (113, 430), (153, 380)]
    for k, (dx, dy) in enumerate(tufts):
        place(screen, f"hire_cut_demo_{1 if k % 2 == 0 else 2}.png", CX + dx, CY + dy)
    place(screen, "showPoint.png", CX - 109, CY)
    place(screen, "boy_face_foam_drop.png", CX - 68, CY + 56)
    place(screen, "trimear_btn.png", CX, 200)
    nav(screen)


def wardrobe(screen, background, character, char_at, cats, list_x, panel=True):
    place(screen, background, CX, CY)
    place(screen, character, *char_at)
    if panel:
        place(screen, "mackup_psside_penal.png", W - 100, CY + 100)
    place(screen, "futter_panel.png", CX, 135)
    for k, (name, item, worn, button) in enumerate(cats):
        place(screen, f"{name}_btn.png", *button)
    for k, (name, item, worn, button) in sorted(enumerate(cats), key=lambda kv: kv[1][2][2]):
        place(screen, f"{name}_{item}.png", worn[0], worn[1])
    first = cats[0][0]
    for i in range(3):
        place(screen, f"{first}_thumb_{i + 1}.png", list_x + 80, CY - 125 + 460 - 30 - 50 - i * 150)
    nav(screen)


def girl_dress(screen, items=(1, 1, 1, 1, 1)):
    cats = [("cap", items[0], (CX - 10, CY + 461, 10), (CX - 300, 200)),
            ("hire", items[1], (CX + 15, CY + 324, 9), (CX - 150, 200)),
            ("shoes", items[2], (CX + 47, CY - 70, 6), (CX, 200)),
            ("dress", items[3], (CX + 23, CY + 52, 7), (CX + 150, 200)),
            ("necklace", items[4], (CX + 12, CY + 308, 11), (CX + 300, 200))]
    wardrobe(screen, "girl_dressup.png", "GirlDress.png", (CX, CY + 100), cats, W - 155)


def girl_makeup(screen, items=(1, 1, 1, 1, 1)):
    cats = [("mackup_psearing", items[0], (CX - 27, CY + 35, 10), (CX - 300, 200)),
            ("mackup_pseye", items[1], (CX - 22, CY + 134, 9), (CX - 150, 200)),
            ("mackup_pseyelashes", items[2], (CX - 28, CY + 155, 6), (CX, 200)),
            ("mackup_pslips", items[3], (CX - 25, CY + 22, 7), (CX + 150, 200)),
            ("mackup_pscheekglow", items[4], (CX - 25, CY + 29, 8), (CX + 300, 200))]
    wardrobe(screen, "mackup_ps.png", "mackup_psgirl.png", (CX, CY + 30), cats, W - 160)


def boy_dress(screen, items=(1, 1, 1)):
    cats = [("hair", items[0], (CX - 8, CY + 390, 10), (0.2 * W, 200)),
            ("pent", items[1], (CX - 4, CY - 20, 9), (0.5 * W, 200)),
            ("t_shirt", items[2], (CX + 4, CY + 199, 11), (0.8 * W, 200))]
    wardrobe(screen, "boy dressup.png", "boy_BODY.png", (CX, CY + 100), cats, W - 165)


def main_screen(screen):
    place(screen, "play_screen.png", CX, CY)
    place(screen, "joker_1.png", 0.2 * W, 0.3 * H, anchor=(0.5, 0.1))
    place(screen, "joker_1.png", 0.8 * W, 0.3 * H, anchor=(0.5, 0.1))
    place(screen, "girl-&-boy.png", CX + 80, CY)
    place(screen, "play_1.png", 150, 250)
    place(screen, "name.png", CX - 50, H - 150)
    place(screen, "setting_btn1.png", W - 100, CY - 330)
    for name, dy in [("music_1.png", 280), ("sound_1.png", 140), ("share_btn.png", 0), ("rate_btn.png", -140)]:
        place(screen, name, W - 100, CY + dy)


def level_screen(screen):
    place(screen, "level_screen.png", CX, CY)
    place(screen, "penal.png", CX, CY - 295)
    x = 30
    for name in ["GIRL-BACKSPA", "GIRL-FACESPA", "GIRL-HANDSPA"]:
        img = Image.open(os.path.join(ASSETS, name + ".png"))
        place(screen, name + ".png", x + img.width / 2, CY - 230 + 301)
        x += img.width + 50
    place(screen, "home_btn.png", 100, H - 80)


SCENES = {
    "girl_back": girl_back, "boy_back": boy_back, "girl_face": girl_face, "boy_face": boy_face,
    "hand": hand, "leg": leg, "salon": salon, "girl_dress": girl_dress, "girl_makeup": girl_makeup,
    "boy_dress": boy_dress, "main": main_screen, "level": level_screen,
}


def contact_sheet(out):
    names = sorted(n for n in os.listdir(ASSETS) if n.endswith(".png"))
    cell = 128
    cols = 16
    rows = (len(names) + cols - 1) // cols
    sheet = Image.new("RGBA", (cols * cell, rows * (cell + 14)), (235, 235, 240, 255))
    d = ImageDraw.Draw(sheet)
    for i, n in enumerate(names):
        img = Image.open(os.path.join(ASSETS, n)).convert("RGBA")
        img.thumbnail((cell - 6, cell - 6))
        x, y = (i % cols) * cell, (i // cols) * (cell + 14)
        sheet.alpha_composite(img, (x + (cell - img.width) // 2, y + (cell - img.height) // 2))
        d.text((x + 2, y + cell), n[:20], fill=(0, 0, 0, 255))
    sheet.save(out)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    wanted = sys.argv[2:] or list(SCENES)
    for key in wanted:
        if key == "sheet":
            contact_sheet(os.path.join(out, "contact-sheet.png"))
            continue
        screen = Image.new("RGBA", (W, H), (255, 255, 255, 255))
        try:
            SCENES[key](screen)
        except FileNotFoundError as e:
            print(f"{key}: missing {os.path.basename(e.filename)}")
        screen.convert("RGB").save(os.path.join(out, f"mock-{key}.png"))


if __name__ == "__main__":
    main()
