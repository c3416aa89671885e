#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds, and plays: a window where there is a
# display, otherwise the headless autoplay demo with screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh --target pimbrella
bin="${BUILD_DIR:-build}/pimbrella"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin" "$@"
fi
shots=${SHOTS_DIR:-$PWD/autoplay-shots}
mkdir -p "$shots"
echo "No display: playing the whole game headless; pictures go to $shots"
SDL_VIDEODRIVER=offscreen "$bin" --headless --autoplay --render --shots "$shots" "$@"
