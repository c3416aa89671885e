#!/usr/bin/env python3
"""How often a child hammering the grown-ups' gate gets through.

Each run is a seeded game on the main screen with the settings panel open:
for MINUTES of game time a tapper presses rate or share, and while a gate is
open taps anywhere on its panel (its keys, its close button, the gaps), four
taps a second, as a persistent child would. A run passes when the gate traces a "pass".
Prints the share of runs that passed and the gates answered per run.

    bench/gate_hammer.py BUILD/pimbrella [--runs N] [--minutes M] [--jobs J]
"""
import argparse
import json
import os
import random
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

W, H = 768, 1024
RATE, SHARE = (W - 100, H / 2 - 140), (W - 100, H / 2)
TAP_FRAMES, GAP_FRAMES = 3, 12  # a tap a quarter of a second


class Game:
    """The replay driver, talked to a command at a time (its trace is flushed after each)."""

    def __init__(self, binary, seed, store):
        self.p = subprocess.Popen([binary, "--headless", "--script", "-", "--seed", str(seed), "--store", store,
                                   "--trace", "-"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.gate_open = False
        self.passes = self.answered = 0

    def do(self, *commands):
        for c in commands:
            self.p.stdin.write(c + "\n")
        self.p.stdin.write("dump\n")
        self.p.stdin.flush()
        for line in self.p.stdout:
            e = json.loads(line)
            if e["ev"] == "dump":
                return
            if e["ev"] == "gate":
                self.gate_open = e["op"] == "show"
                self.passes += e["op"] == "pass"
                self.answered += e["op"] in ("pass", "fail")

    def tap(self, x, y):
        self.do(f"down {x:.1f} {y:.1f}", f"frames {TAP_FRAMES}", f"up {x:.1f} {y:.1f}", f"frames {GAP_FRAMES}")

    def close(self):
        self.p.stdin.close()
        self.p.wait()


# Rate or share while no gate is open; taps anywhere on the panel while one is
# (its keys, its close button, the gaps).
def run(binary, seed, minutes):
    taps = random.Random(seed)
    with tempfile.TemporaryDirectory() as d:
        game = Game(binary, seed, os.path.join(d, "store.xml"))
        game.do("wait 1.7")
        game.tap(W - 100, H / 2 - 330)
        game.do("wait 1.6")
        for _ in range(int(minutes * 60 * 60 / (TAP_FRAMES + GAP_FRAMES))):
            if game.gate_open:
                game.tap(taps.uniform(W / 2 - 320, W / 2 + 320), taps.uniform(H / 2 - 250, H / 2 + 250))
            else:
                game.tap(*(RATE if taps.random() < 0.5 else SHARE))
        game.close()
    return game.passes, game.answered


def main():
    p = argparse.ArgumentParser()
    p.add_argument("binary")
    p.add_argument("--runs", type=int, default=200)
    p.add_argument("--minutes", type=float, default=10)
    p.add_argument("--jobs", type=int, default=4)
    a = p.parse_args()
    with ThreadPoolExecutor(a.jobs) as pool:
        results = list(pool.map(lambda s: run(a.binary, s, a.minutes), range(1, a.runs + 1)))
    passed = sum(1 for passes, _ in results if passes)
    answered = sum(n for _, n in results) / len(results)
    print(f"{a.runs} runs of {a.minutes:g} min: {passed} passed ({100 * passed / a.runs:.1f} %), "
          f"{answered:.1f} gates answered a run")


if __name__ == "__main__":
    sys.exit(main())
