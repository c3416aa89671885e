#!/usr/bin/env bash
# The browser build's figures (bench/web_bench.js): builds the site and the
# native program, measures in headless Chromium, rewrites the browser section
# of docs/performance.md.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web.sh test-setup
scripts/build.sh --target pimbrella
web=${WEB_BUILD_DIR:-build-web}
NODE_PATH="$web/node/node_modules" node bench/web_bench.js "$web/site" "${BUILD_DIR:-build}/pimbrella" docs/performance.md
