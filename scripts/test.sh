#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
# The browser build and its tests' tools; the browser tests must run here.
scripts/web.sh test-setup
export PIMBRELLA_WEB_REQUIRED=1
# One X display for the job: Firefox and WebKit draw WebGL only on one.
if [ -z "${DISPLAY:-}" ]; then
  exec 3< <(Xvfb -displayfd 1 -screen 0 2560x2560x24 -nolisten tcp 2>/dev/null)
  xvfb_pid=$!
  read -r -t 20 display <&3 || { echo "Xvfb named no display" >&2; exit 1; }
  export DISPLAY=":$display"
  trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
fi
cd "${BUILD_DIR:-build}"
ctest --output-on-failure -j "$(nproc)" --timeout 600
