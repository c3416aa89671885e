"""Outlines of the treated body areas, in the 768 x 1024 design frame (points,
origin bottom left). The body pictures are drawn from these shapes and the
visited-point tables are laid inside them, so the points always lie over the
picture where the scenes place it."""

from geometry import Region, capsule_polygon, catmull_rom_closed, ellipse_polygon

# ---------------------------------------------------------------- girl back
# The girl lies face down; her spine runs at x 344, shoulders at the top.
GIRL_BACK_TORSO = catmull_rom_closed([
    (344, 668), (300, 666), (244, 654), (198, 632), (170, 606), (157, 577),
    (160, 545), (176, 505), (198, 462), (214, 420), (218, 380), (210, 330),
    (200, 290), (196, 262), (270, 256), (344, 254), (418, 256), (492, 262),
    (488, 290), (478, 330), (470, 380), (474, 420), (490, 462), (512, 505),
    (528, 545), (533, 572), (526, 600), (500, 630), (450, 654), (390, 666),
])

# ----------------------------------------------------------------- boy back
# The boy's broader back; spine at x 396.
BOY_BACK_TORSO = catmull_rom_closed([
    (396, 681), (442, 680), (492, 674), (540, 659), (574, 634), (590, 600),
    (588, 560), (580, 500), (570, 440), (566, 380), (568, 320), (572, 268),
    (484, 262), (396, 260), (308, 262), (220, 268), (224, 320), (228, 380),
    (224, 440), (214, 500), (204, 560), (196, 600), (204, 634), (238, 659),
    (294, 674), (350, 680),
])

# ---------------------------------------------------------------- girl face
GIRL_FACE = catmull_rom_closed([
    (356, 736), (300, 733), (258, 718), (238, 692), (230, 640), (229, 590),
    (236, 540), (254, 495), (286, 458), (326, 436), (356, 430), (386, 436),
    (426, 458), (456, 495), (472, 540), (477, 590), (476, 640), (468, 692),
    (448, 718), (412, 733),
])

# ----------------------------------------------------------------- boy face
BOY_FACE = catmull_rom_closed([
    (387, 824), (330, 824), (282, 823), (257, 812), (243, 782), (238, 720),
    (239, 650), (244, 590), (254, 540), (276, 494), (313, 458), (353, 438),
    (387, 434), (421, 438), (461, 458), (498, 494), (520, 540), (531, 590),
    (536, 650), (535, 720), (530, 782), (516, 812), (492, 823), (445, 824),
])
# Eye holes of the boy's face picture (the eye backing shows through them);
# high enough that the pimple below his left-hand eye stays off its rim.
BOY_EYE_CENTRES = [(330, 700), (445, 700)]
BOY_EYE_RADII = (30, 26)

# ---------------------------------------------------------------- girl hand
# Right hand seen from its back, fingers up, thumb to the left.
HAND_PALM = catmull_rom_closed([
    (300, 330), (400, 322), (486, 334), (500, 380), (524, 430), (538, 500),
    (540, 580), (530, 650), (500, 700), (440, 720), (370, 722), (300, 714),
    (270, 680), (262, 600), (270, 520), (290, 440), (298, 380),
])
HAND_FOREARM = catmull_rom_closed([
    (300, 360), (300, 200), (310, 60), (490, 60), (496, 200), (494, 360),
    (400, 380),
])
HAND_FINGERS = [  # (base, tip, base radius, tip radius)
    ((308, 680), (292, 872), 31, 27),   # index
    ((374, 690), (374, 900), 32, 28),   # middle
    ((440, 684), (458, 876), 30, 26),   # ring
    ((500, 648), (570, 800), 28, 25),   # little finger
]
HAND_THUMB = ((300, 515), (204, 632), 38, 27)
HAND_PARTS = ([HAND_PALM]
              + [capsule_polygon(b, t, rb, rt) for (b, t, rb, rt) in HAND_FINGERS]
              + [capsule_polygon(*HAND_THUMB)])

# ----------------------------------------------------------------- girl leg
# A raised leg seen from the side, facing left: knee at the top left, shin
# down to the foot at the bottom left, thigh down to the hip at the right.
GIRL_LEG = catmull_rom_closed([
    (99, 690), (104, 722), (130, 738), (178, 740), (222, 736), (300, 690),
    (400, 628), (480, 572), (530, 526), (542, 470), (544, 400), (536, 330),
    (500, 290), (450, 275), (400, 290), (330, 370), (262, 470), (256, 520),
    (266, 450), (252, 380), (234, 340), (246, 300), (236, 276), (170, 272),
    (100, 274), (72, 282), (70, 298), (90, 312), (130, 332), (146, 352),
    (132, 420), (112, 520), (100, 620),
])

REGIONS = {
    "girl_back": Region([GIRL_BACK_TORSO]),
    "boy_back": Region([BOY_BACK_TORSO]),
    "girl_face": Region([GIRL_FACE]),
    "boy_face": Region([BOY_FACE]),
    "girl_hand": Region(HAND_PARTS + [HAND_FOREARM], clip=(0, 346, 768, 1024)),
    "girl_leg": Region([GIRL_LEG]),
}
