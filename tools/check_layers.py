#!/usr/bin/env python3
"""Holds every #include under engine/ and game/ to the engine's layers.

The engine's modules, bottom first (docs/architecture.md):

    base < io < core < render < audio < ui < host < backends

A module includes its own headers and those of modules below it, never
above. engine/ includes nothing of game/. Platform headers (SDL, emscripten)
are included only under engine/backends/, and a backend includes another
only when it is built on it (BUILT_ON). In game/ only the programs' entries
(ENTRY_FILES) pick backends, so only they include engine/backends/ headers.

The game's folders, bottom first, with the scenes' three folders side by side
(none includes another):

    platform < overlays < spa | wardrobe | screens < app, autoplay

so the activity chain and the scene table (app/) sit above the scenes. A few
headers are what every scene uses (EVERY_SCENE: the controller, the settings,
the row a scene is handed, the autoplay's play tables); any game file may
include them.

    tools/check_layers.py [--root DIR]

Prints one line per fault, "file:line: #include ...: why", and exits 1 when
there is any; silent with status 0 otherwise.
"""

import argparse
import pathlib
import re
import sys

LAYERS = ["base", "io", "core", "render", "audio", "ui", "host", "backends"]
RANK = {name: i for i, name in enumerate(LAYERS)}
ENTRY_FILES = {"game/app/main.cpp", "game/app/main_web.cpp"}
# A backend built on another one (the browser's runs SDL compiled to WebAssembly).
BUILT_ON = {"web": {"sdl"}}
PLATFORM_HEADER = re.compile(r"^(SDL[^/]*\.h|SDL2/.*|emscripten(\.h|/.*))$")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCES = (".h", ".hpp", ".cpp", ".cc")

GAME_RANK = {"platform": 0, "overlays": 1, "spa": 2, "wardrobe": 2, "screens": 2, "app": 3, "autoplay": 3}
SIDE_BY_SIDE = {"spa", "wardrobe", "screens"}
EVERY_SCENE = {"app/GameController.h", "app/AppSettings.h", "app/SceneRow.h", "autoplay/Play.h"}


def game_fault(rel, target):
    """Why game file `rel` may not include the game header `target`, or None."""
    mine, theirs = rel.split("/")[1], target.split("/")[0]
    if mine not in GAME_RANK:
        return "file in no game folder (" + ", ".join(GAME_RANK) + ")"
    if target in EVERY_SCENE or mine == theirs:
        return None
    if theirs not in GAME_RANK:
        return "no such game folder: " + theirs
    if GAME_RANK[theirs] > GAME_RANK[mine]:
        return f"{mine}/ may not include {theirs}/, a folder above it"
    if mine in SIDE_BY_SIDE and theirs in SIDE_BY_SIDE:
        return f"{mine}/ may not include {theirs}/: scenes' folders stand side by side"
    return None


def module_of(rel):
    """The engine module of an engine path ("engine/io/Store.h" -> "io")."""
    parts = rel.split("/")
    return parts[1] if len(parts) > 2 else None


def backend_of(rel):
    parts = rel.split("/")
    return parts[2] if len(parts) > 3 and parts[1] == "backends" else None


def faults_of_include(rel, quoted, target):
    """Why `rel` may not include `target`, or None."""
    in_engine = rel.startswith("engine/")
    if not quoted:
        if PLATFORM_HEADER.match(target) and not rel.startswith("engine/backends/"):
            return "platform header outside engine/backends/"
        return None
    if not target.startswith("engine/"):
        if in_engine:
            return "the engine includes only engine/ headers (nothing of game/)"
        return game_fault(rel, target)
    if not in_engine:
        if target.startswith("engine/backends/") and rel not in ENTRY_FILES:
            return "only the program's entry picks backends"
        return None
    mine, theirs = module_of(rel), module_of(target)
    if mine not in RANK:
        return "file in no engine module (" + " < ".join(LAYERS) + ")"
    if theirs not in RANK:
        return "no such engine module: " + str(theirs)
    if RANK[theirs] > RANK[mine]:
        return f"{mine} may not include {theirs}, a layer above it"
    if mine == "backends" and theirs == "backends":
        own, other = backend_of(rel), backend_of(target)
        if other != own and other not in BUILT_ON.get(own, set()):
            return "one backend includes another it is not built on"
    return None


def check(root):
    faults = []
    for top in ("engine", "game"):
        for path in sorted((root / top).rglob("*")):
            if path.suffix not in SOURCES or not path.is_file():
                continue
            rel = path.relative_to(root).as_posix()
            for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                quoted, target = m.group(1) == '"', m.group(2)
                why = faults_of_include(rel, quoted, target)
                if why:
                    shown = f'"{target}"' if quoted else f"<{target}>"
                    faults.append(f"{rel}:{number}: #include {shown}: {why}")
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", type=pathlib.Path, default=pathlib.Path(__file__).resolve().parent.parent)
    args = parser.parse_args()
    faults = check(args.root)
    for f in faults:
        print(f)
    if faults:
        print(f"{len(faults)} include(s) break the layers", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
