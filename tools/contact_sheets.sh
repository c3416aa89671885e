#!/usr/bin/env bash
# Plays the whole game headless at the five screen sizes the pictures are
# made for and leaves a contact sheet per size: every screen on the way in
# (splash, main screen, activity strip), every activity as it opens and after
# each of its phases.
#   tools/contact_sheets.sh [OUT_DIR]     (default: contact-sheets/)
# writes OUT_DIR/WxH/contact-sheet.png and the single pictures beside it.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-contact-sheets}
bin=${BUILD_DIR:-build}/pimbrella
[ -x "$bin" ] || scripts/build.sh --target pimbrella
status=0
for size in 768x1024 1536x2048 720x1280 1080x1920 1080x2340; do
  rm -rf "$out/$size"
  mkdir -p "$out/$size"
  echo "== $size"
  SDL_VIDEODRIVER=offscreen "$bin" --headless --autoplay --screen "$size" --render --shots "$out/$size" \
    | tail -n 2 || status=1
done
ls "$out"/*/contact-sheet.png
exit $status
