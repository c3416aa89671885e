#!/usr/bin/env python3
"""The layer checker on a small tree: each wrong include is reported with its
file and line, and the includes the layers allow pass."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECKER = pathlib.Path(__file__).resolve().parent / "check_layers.py"

# (file, its lines, the fault expected on the last line or None)
CASES = [
    ("engine/core/Node.cpp", ['#include "engine/core/Node.h"', '#include "engine/base/Log.h"', '#include "engine/io/Assets.h"'], None),
    ("engine/core/Up.cpp", ['#include "engine/core/Node.h"', '#include "engine/host/Headless.h"'], "core may not include host"),
    ("engine/base/Up.cpp", ['#include "engine/io/Store.h"'], "base may not include io"),
    ("engine/io/Sdl.cpp", ['#include <vector>', '#include <SDL.h>'], "platform header outside engine/backends/"),
    ("engine/render/Ttf.cpp", ['#include <SDL_ttf.h>'], "platform header outside engine/backends/"),
    ("engine/host/Web.cpp", ['#include <emscripten/html5.h>'], "platform header outside engine/backends/"),
    ("engine/ui/Game.cpp", ['#include "app/GameApp.h"'], "nothing of game/"),
    ("engine/backends/sdl/Ok.cpp", ['#include <SDL.h>', '#include "engine/host/Headless.h"'], None),
    ("engine/backends/web/OnSdl.cpp", ['#include "engine/backends/sdl/SdlPlatform.h"'], None),
    ("engine/backends/sdl/Cross.cpp", ['#include "engine/backends/web/WebPage.h"'], "one backend includes another"),
    ("engine/extras/Lost.cpp", ['#include "engine/base/Log.h"'], "file in no engine module"),
    ("game/spa/Scene.cpp", ['#include "engine/core/Node.h"', '#include "spa/SpaScene.h"'], None),
    ("game/spa/Sdl.cpp", ['#include <SDL.h>'], "platform header outside engine/backends/"),
    ("game/spa/Picks.cpp", ['#include "engine/backends/sdl/SdlPlatform.h"'], "only the program's entry picks backends"),
    ("game/app/main.cpp", ['#include "engine/backends/sdl/SdlPlatform.h"'], None),
    ("game/app/Table.cpp", ['#include "spa/GirlBackSpa.h"', '#include "autoplay/Activities.h"'], None),
    ("game/spa/Own.cpp", ['#include "app/SceneRow.h"', '#include "app/GameController.h"', '#include "overlays/Nudge.h"'], None),
    ("game/spa/Chain.cpp", ['#include "app/ActivityChain.h"'], "spa/ may not include app/"),
    ("game/overlays/Up.cpp", ['#include "wardrobe/WardrobeScene.h"'], "overlays/ may not include wardrobe/"),
    ("game/wardrobe/Side.cpp", ['#include "spa/SpaScene.h"'], "side by side"),
    ("game/misc/Lost.cpp", ['#include "app/SceneRow.h"'], "file in no game folder"),
]


class CheckLayersTest(unittest.TestCase):
    def test_each_wrong_include_is_named_by_file_and_line(self):
        with tempfile.TemporaryDirectory() as tmp:
            root = pathlib.Path(tmp)
            for rel, lines, _ in CASES:
                (root / rel).parent.mkdir(parents=True, exist_ok=True)
                (root / rel).write_text("\n".join(lines) + "\n")
            run = subprocess.run([sys.executable, str(CHECKER), "--root", tmp], capture_output=True, text=True)
        self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
        reported = run.stdout.splitlines()
        for rel, lines, why in CASES:
            mine = [r for r in reported if r.startswith(rel + ":")]
            if why is None:
                self.assertEqual(mine, [], rel)
            else:
                self.assertEqual(len(mine), 1, (rel, mine))
                self.assertTrue(mine[0].startswith(f"{rel}:{len(lines)}: #include {lines[-1].split()[-1]}: "), mine[0])
                self.assertIn(why, mine[0])

    def test_a_clean_tree_passes_silently(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = pathlib.Path(tmp) / "engine/io/Store.cpp"
            path.parent.mkdir(parents=True)
            path.write_text('#include "engine/io/Store.h"\n#include "engine/base/Log.h"\n')
            run = subprocess.run([sys.executable, str(CHECKER), "--root", tmp], capture_output=True, text=True)
        self.assertEqual((run.returncode, run.stdout), (0, ""))


if __name__ == "__main__":
    unittest.main()
