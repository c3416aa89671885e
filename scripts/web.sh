#!/usr/bin/env bash
# Builds the browser version of the game into build-web/site/ (the page, its
# script, the WebAssembly module and the packed assets).
#
#   scripts/web.sh              install what is missing, build the site
#   scripts/web.sh serve [PORT] build, then serve the site on 127.0.0.1
#   scripts/web.sh deps         only the libraries (SDL2 and the rest)
#   scripts/web.sh test-setup   build, and install the browser tests' tools
#                               (Debian's chromium, firefox-esr and WebKitGTK's
#                               driver; the npm clients in build-web/node)
#
# The libraries come from Debian's source packages (apt-get source through a
# private apt folder, so the machine's apt configuration stays as it is) and
# are built with emcmake into a cache outside the tree, one folder per set of
# versions: PIMBRELLA_WEB_CACHE, default ~/.cache/pimbrella-web.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=${WEB_BUILD_DIR:-$root/build-web}
cache=${PIMBRELLA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pimbrella-web}
jobs=$(nproc)
((jobs > 8)) && jobs=8
export NODE_PATH=/usr/share/nodejs  # Debian's emscripten needs its node modules

sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"

install_tools() {
  local missing=() p
  for p in emscripten dpkg-dev ninja-build cmake python3; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "installing: ${missing[*]}"
    $sudo_cmd apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# Source packages, newest of the release first (security, updates), the
# release itself where a newer one's files are gone from the mirror.
source_packages=(libsdl2 libsdl2-image libsdl2-mixer libsdl2-ttf freetype pugixml zlib)

# The unpacked tree of a source package, e.g. libsdl2 -> .../libsdl2-2.26.5+dfsg.
src_dir() { ls -d "$cache/src/$1"-[0-9]* 2>/dev/null | sort -V | tail -n1; }

fetch_sources() {
  local apt=$cache/apt need=() p suite
  for p in "${source_packages[@]}"; do [ -n "$(src_dir "$p")" ] || need+=("$p"); done
  ((${#need[@]})) || return 0
  mkdir -p "$apt/lists/partial" "$apt/archives/partial" "$cache/src"
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  # The sources of whatever mirror the machine's own apt configuration names.
  local etc_apt
  etc_apt=$(eval "$(apt-config shell etc Dir::Etc/d)" && echo "${etc:-/etc/apt/}")
  python3 web/deb_sources.py "$etc_apt" "$apt"
  local opts=(-qq -o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/sources.list.d"
              -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache::Archives=$apt/archives"
              -o "APT::Sandbox::User=$(id -un)")
  apt-get "${opts[@]}" update
  for p in "${need[@]}"; do
    echo "fetching the source of $p"
    (cd "$cache/src" && { apt-get "${opts[@]}" source --only-source "$p" >/dev/null 2>&1 ||
                          apt-get "${opts[@]}" source --only-source "$p/$suite" >/dev/null; })
    [ -n "$(src_dir "$p")" ] || { echo "no source tree for $p" >&2; exit 1; }
  done
}

# One folder per set of source versions, build files and compiler.
deps_key() {
  { for p in "${source_packages[@]}"; do basename "$(src_dir "$p")"; done
    cat cmake/SdlFromSource.cmake web/deps/CMakeLists.txt
    emcc --version | head -n1; } | sha256sum | cut -c1-12
}

# Another set of versions' folder (another checkout's, or an older one's) goes
# once no build has used it for this many days; an unfinished one goes too.
keep_days=${PIMBRELLA_WEB_KEEP_DAYS:-3}
prune_deps() {
  local d
  for d in "$cache"/deps-*; do
    [ -d "$d" ] && [ "$d" != "$deps" ] || continue
    [ -f "$d/done" ] && [ -n "$(find "$d/used" "$d/done" -maxdepth 0 -mtime -"$keep_days" 2>/dev/null)" ] && continue
    echo "pruning $d (unused for $keep_days days, or unfinished)"
    rm -rf "$d"
  done
}

# Checkouts share the cache: one of them at a time fetches, builds and prunes.
build_deps() {
  mkdir -p "$cache"
  exec 9>"$cache/lock"
  flock -n 9 || { echo "waiting for another build of the libraries in $cache"; flock 9; }
  fetch_sources
  deps=$cache/deps-$(deps_key)
  if [ ! -f "$deps/done" ]; then make_deps; fi
  touch "$deps/used"
  prune_deps
  exec 9>&-
}

make_deps() {
  rm -rf "$deps"
  mkdir -p "$deps"
  echo "building the libraries into $deps (once per set of versions)"
  # zlib: its own configure script, only the static library.
  cp -r "$(src_dir zlib)" "$deps/zlib"
  (cd "$deps/zlib" && emconfigure ./configure --static >/dev/null && emmake make -j"$jobs" libz.a >/dev/null)
  emcmake cmake -S web/deps -B "$deps/build" -G Ninja -Wno-dev \
    -DCMAKE_BUILD_TYPE=Release \
    -DPIMBRELLA_SDL2_DIR="$(src_dir libsdl2)" \
    -DPIMBRELLA_SDL2_IMAGE_DIR="$(src_dir libsdl2-image)" \
    -DPIMBRELLA_SDL2_MIXER_DIR="$(src_dir libsdl2-mixer)" \
    -DPIMBRELLA_SDL2_TTF_DIR="$(src_dir libsdl2-ttf)" \
    -DPIMBRELLA_FREETYPE_DIR="$(src_dir freetype)" \
    -DPIMBRELLA_PUGIXML_DIR="$(src_dir pugixml)" \
    -DZLIB_LIBRARY="$deps/zlib/libz.a" -DZLIB_INCLUDE_DIR="$deps/zlib" >"$deps/configure.log"
  cmake --build "$deps/build" -j"$jobs" >"$deps/build.log"
  touch "$deps/done"
}

install_tools
build_deps
[ "${1:-}" = deps ] && exit 0

# The game, then the site: the page and its files beside the module.
build_game() {
  mkdir -p "$out/include"
  # Header-only libraries: the browser build reads Debian's copies.
  [ -d /usr/include/nlohmann ] || { echo "nlohmann-json3-dev is missing (scripts/deps.sh installs it)" >&2; exit 1; }
  ln -sfn /usr/include/nlohmann "$out/include/nlohmann"
  # The game's native entry is declared with JNI's types (the JDK's headers).
  local jdk=/usr/lib/jvm/default-java/include
  [ -f "$jdk/jni.h" ] || { echo "the JDK's jni.h is missing (scripts/deps.sh installs it)" >&2; exit 1; }
  ln -sfn "$jdk/jni.h" "$out/include/jni.h"
  ln -sfn "$jdk/linux/jni_md.h" "$out/include/jni_md.h"
  if [ ! -f "$out/cmake/build.ninja" ]; then
    emcmake cmake -S web -B "$out/cmake" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release \
      -DPIMBRELLA_WEB_DEPS="$deps/build/pimbrella-web-deps.cmake" -DPIMBRELLA_HEADERS_DIR="$out/include" >/dev/null
  fi
  cmake --build "$out/cmake" -j"$jobs"
  local site=$out/site
  rm -rf "$site.new"
  mkdir -p "$site.new"
  cp "$out/cmake/pimbrella.js" "$out/cmake/pimbrella.wasm" "$out/cmake/pimbrella.data" "$site.new/"
  cp web/site/* "$site.new/"
  python3 web/stamp_worker.py "$site.new"  # the offline copy's file list and build hash
  rm -rf "$site"
  mv "$site.new" "$site"
  echo "site: $site"
}

serve() {
  local port=${1:-8080}
  echo "serving $out/site on http://127.0.0.1:$port/"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out/site"
}

# The browser tests (tests/web) drive three of Debian's engines: chromium
# through the DevTools protocol (npm's playwright-core), firefox-esr through
# WebDriver BiDi (npm's puppeteer-core) and WebKitGTK's MiniBrowser through
# its WebDriver (webkit2gtk-driver); no browser is downloaded.
install_test_tools() {
  local missing=() p
  for p in chromium firefox-esr webkit2gtk-driver xvfb xauth nodejs; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  command -v npm >/dev/null || missing+=(npm)
  if ((${#missing[@]})); then
    echo "installing: ${missing[*]}"
    $sudo_cmd apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
  mkdir -p "$out/node"
  if ! cmp -s tests/web/package.json "$out/node/package.json"; then
    cp tests/web/package.json "$out/node/package.json"
    (cd "$out/node" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --silent)
  fi
}

build_game
case "${1:-}" in
  serve) serve "${2:-}" ;;
  test-setup) install_test_tools ;;
esac
exit 0
