"""What each visited-point table must satisfy: its row count, its extent in the
design frame, the rows fixed at their indices, and (where the scene asks for
it) how far apart neighbouring points lie. The generator meets these and the
C++ test checks them again on the emitted tables."""

TABLES = [
    dict(key="girl_back", accessor="girlBackVisitedPoints", scene="GirlBackSpa",
         count=541, extent=(164, 525, 274, 659), spacing=(6, 18), typical=13,
         fixed={0: (164, 577), 1: (176, 589), 2: (187, 603), 3: (197, 612),
                100: (287, 616), 200: (434, 543), 300: (364, 520), 400: (262, 375),
                500: (344, 294), 540: (519, 547)}),
    dict(key="boy_back", accessor="boyBackVisitedPoints", scene="BoyBackSpa",
         count=601, extent=(203, 583, 276, 673), spacing=(5, 18), typical=14,
         fixed={0: (319, 662), 1: (334, 666), 2: (348, 668), 100: (543, 615),
                200: (340, 542), 300: (538, 324), 400: (281, 369), 500: (515, 427),
                600: (452, 341)}),
    dict(key="girl_face", accessor="girlFaceVisitedPoints", scene="GirlFaceSpa",
         count=199, extent=(239, 469, 437, 728), spacing=None, typical=17,
         fixed={0: (261, 701), 1: (275, 708), 2: (289, 714), 3: (300, 720),
                4: (314, 721), 15: (257, 686), 79: (469, 578), 100: (266, 501),
                198: (430, 495)}),
    dict(key="boy_face", accessor="boyFaceVisitedPoints", scene="BoyFaceSpa",
         count=338, extent=(246, 528, 443, 816), spacing=None, typical=16,
         fixed={0: (363, 792), 1: (362, 795), 2: (267, 805), 3: (279, 816),
                4: (295, 816), 100: (388, 756), 200: (461, 578), 300: (318, 514),
                337: (466, 503)}),
    dict(key="girl_hand", accessor="girlHandVisitedPoints", scene="GirlHandSpa",
         count=620, extent=(190, 589, 346, 922), spacing=None, typical=14,
         fixed={0: (190, 616), 1: (202, 619), 2: (211, 633), 3: (200, 652),
                4: (222, 637), 100: (399, 365), 300: (513, 458), 619: (465, 718)}),
    dict(key="girl_leg", accessor="girlLegVisitedPoints", scene="GirlLegSpa",
         count=393, extent=(105, 536, 280, 731), spacing=None, typical=19,
         fixed={0: (129, 714), 1: (145, 715), 2: (162, 714), 3: (177, 714),
                4: (136, 723), 100: (175, 578), 200: (153, 383), 300: (459, 450),
                392: (302, 565)}),
]
