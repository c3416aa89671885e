#!/usr/bin/env bash
# Runs the game's benchmark suite and writes its table of figures into
# docs/performance.md (between the "figures" markers; the rest of the page
# is kept).
#
#   bench/run_all.sh            build in $BUILD_DIR (default build/) and run all
#   ROUNDS=9 bench/run_all.sh   more rounds of the paired runs against the peer
#   PIN_CPUS=4-7 bench/run_all.sh   on other processors (default 0-3)
#   SCENES_FILTER=cold bench/run_all.sh   only the cold builds of every screen (the warm and
#                               revisit ones take many minutes on a loaded machine)
#   BASELINES="e671b7b=../wt-e671b7b/build" bench/run_all.sh
#                               the figures of earlier builds side by side with
#                               ours (each LABEL=BUILD_DIR of a build of this
#                               project; what a build lacks is left out)
#
# Every program runs on the same few processors (taskset -c $PIN_CPUS) and
# the software GL draws with as many threads (LP_NUM_THREADS, default one a
# processor): on a machine others share, a run then competes for the same
# processors as the last one did, and llvmpipe does not spread its tiles
# over however many processors happen to be free.
#
# What it runs: the game benchmarks (bench_game_*; bench_game_overdraw counts
# the pixels and picture memory of every screen), the autoplay player with
# drawing under /usr/bin/time (its peak memory), and, where SFML is installed
# (Debian's libsfml-dev) and an X server can be started (Xvfb), the peer
# benchmark paired with ours: ours, peer, ours, peer... so that a change of
# the machine's speed during the run moves both sides of each ratio alike.
# Raw results land in $BUILD_DIR/bench-results/.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
rounds=${ROUNDS:-5}
out="$build_dir/bench-results"

if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
targets=(pimbrella bench_game_stroke bench_game_scenes bench_game_frame bench_game_startup bench_game_memory
  bench_game_overdraw bench_game_window)
grep -q "^build bench_peer_sfml:" "$build_dir/build.ninja" && targets+=(bench_peer_sfml)
cmake --build "$build_dir" --target "${targets[@]}"

rm -rf "$out"
mkdir -p "$out"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

pin_cpus=${PIN_CPUS:-0-3}
if ! command -v taskset >/dev/null; then
  echo "taskset not found (util-linux): the figures are taken unpinned"
  pin_cpus=""
fi
cpu_count() {  # processors in a list such as 0-3,8
  local n=0 part
  for part in ${1//,/ }; do
    if [[ $part == *-* ]]; then n=$((n + ${part#*-} - ${part%-*} + 1)); else n=$((n + 1)); fi
  done
  echo "$n"
}
export LP_NUM_THREADS=${LP_NUM_THREADS:-$(cpu_count "${pin_cpus:-0-3}")}
pinned() { if [ -n "$pin_cpus" ]; then taskset -c "$pin_cpus" "$@"; else "$@"; fi; }
echo "pinned to processors ${pin_cpus:-(none)}, LP_NUM_THREADS=$LP_NUM_THREADS" | tee "$out/pinning.txt"

run() {  # run NAME BINARY [ARGS...]: one benchmark program, JSON into $out/NAME.json
  local name=$1
  shift
  echo "== $name"
  pinned "$@" --benchmark_out="$out/$name.json" --benchmark_out_format=json >"$out/$name.txt" 2>&1 ||
    { echo "$name failed:"; tail -5 "$out/$name.txt"; return 1; }
}

run stroke "$build_dir/bench_game_stroke"
run scenes "$build_dir/bench_game_scenes" --benchmark_filter="${SCENES_FILTER:-.}"
run frame "$build_dir/bench_game_frame"
run startup "$build_dir/bench_game_startup"
run memory "$build_dir/bench_game_memory"

echo "== fill and picture memory of every screen"
pinned "$build_dir/bench_game_overdraw" "$out/overdraw.json" >"$out/overdraw.txt" 2>&1 ||
  echo "the fill count did not finish (see $out/overdraw.txt)"
pinned "$build_dir/bench_game_overdraw" "$out/overdraw-without-savings.json" --without-savings \
  >"$out/overdraw-without-savings.txt" 2>&1 || echo "the fill count without savings did not finish"

echo "== autoplay with drawing (peak memory)"
pinned /usr/bin/time -f "%M" -o "$out/autoplay.maxrss" \
  "$build_dir/pimbrella" --headless --autoplay --render >"$out/autoplay.txt" 2>"$out/autoplay.err" ||
  echo "the autoplay did not finish (see $out/autoplay.txt)"

# --- the peer, paired with ours ---------------------------------------------------
peer_note=""
if [ ! -x "$build_dir/bench_peer_sfml" ]; then
  peer_note="peer not built: SFML 2.5 is not installed (apt-get install libsfml-dev, then run again)"
elif ! command -v Xvfb >/dev/null; then
  peer_note="peer not run: SFML needs an X display and Xvfb is not installed"
else
  pinned "$build_dir/bench_game_frame" --record "$out/frame-draws.txt"
  # A private X server; -noreset keeps it up between the peer's GL contexts.
  exec 9>"$out/xvfb.display"
  Xvfb -displayfd 9 -noreset -nolisten tcp -screen 0 1024x1536x24 >"$out/xvfb.log" 2>&1 &
  xvfb_pid=$!
  trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
  for _ in $(seq 50); do [ -s "$out/xvfb.display" ] && break; sleep 0.1; done
  display=":$(head -1 "$out/xvfb.display")"
  echo "== a shown window at rest: frame intervals and processor time"
  pinned env DISPLAY="$display" "$build_dir/bench_game_window" "$out/window.json" >"$out/window.txt" 2>&1 ||
    echo "the window run did not finish (see $out/window.txt)"
  for r in $(seq "$rounds"); do
    echo "== pair round $r of $rounds"
    run "pair$r-ours-stroke" "$build_dir/bench_game_stroke" --benchmark_filter=gl_drawn
    run "pair$r-peer-stroke" env DISPLAY="$display" "$build_dir/bench_peer_sfml" --benchmark_filter=CoverMove/drawn
    run "pair$r-ours-frame" "$build_dir/bench_game_frame" --benchmark_filter=drawn
    run "pair$r-peer-frame" env DISPLAY="$display" "$build_dir/bench_peer_sfml" --frame "$out/frame-draws.txt" \
      --benchmark_filter=Frame/drawn
  done
  DISPLAY=$display "$build_dir/bench_peer_sfml" --frame "$out/frame-draws.txt" --shot "$out/frame-peer.png" || true
fi

# --- earlier builds side by side ---------------------------------------------------
# Each figure of the goals, for ours and each baseline in turn (so that the
# machine's load moves them alike), into $out/side/LABEL/.
rest_cpu() {  # rest_cpu BINARY SCREEN: processor ms a frame at rest at 1080 x 2340 (600 frames, less a run without them)
  local t=() script
  for frames in 600 0; do
    script="$out/side/rest-$2-$frames.txt"
    printf 'wait 1\nroute %s\nwait 3\nframes %s\n' "$2" "$frames" >"$script"
    pinned /usr/bin/time -f "%U %S" -o "$out/side/time.txt" "$1" --headless --render --screen 1080x2340 --seed 1 \
      --script "$script" >/dev/null 2>&1 || return 1
    t+=("$(awk '{print $1 + $2}' "$out/side/time.txt")")
  done
  python3 -c "import sys; print((float(sys.argv[1]) - float(sys.argv[2])) / 600 * 1000)" "${t[0]}" "${t[1]}"
}
side_run() {  # side_run LABEL BUILD_DIR
  local d="$out/side/$1" b=$2
  mkdir -p "$d"
  echo "== side by side: $1"
  for screen in 1 2; do rest_cpu "$b/pimbrella" "$screen" >"$d/rest$screen.ms" || echo "rest $screen of $1 failed"; done
  pinned "$b/bench_game_scenes" --benchmark_filter=cold --benchmark_out="$d/scenes.json" --benchmark_out_format=json \
    >/dev/null 2>&1 || echo "cold builds of $1 failed"
  pinned "$b/bench_game_stroke" --benchmark_filter='null|gl_drawn' --benchmark_out="$d/stroke.json" \
    --benchmark_out_format=json >/dev/null 2>&1 || echo "stroke of $1 failed"
  if [ -n "${display:-}" ] && [ -x "$build_dir/bench_peer_sfml" ]; then
    pinned env DISPLAY="$display" "$build_dir/bench_peer_sfml" --benchmark_filter=CoverMove/drawn \
      --benchmark_out="$d/peer-stroke.json" --benchmark_out_format=json >/dev/null 2>&1 || true
  fi
  pinned "$b/bench_game_overdraw" "$d/overdraw.json" >/dev/null 2>&1 || echo "fill count of $1 failed"
  if [ -n "${display:-}" ] && [ -x "$b/bench_game_window" ]; then
    pinned env DISPLAY="$display" "$b/bench_game_window" "$d/window.json" >/dev/null 2>&1 || echo "window of $1 failed"
  fi
  pinned /usr/bin/time -f "%M" -o "$d/autoplay.maxrss" "$b/pimbrella" --headless --autoplay --render >/dev/null 2>&1 ||
    echo "autoplay of $1 failed"
}
side_labels=()
if [ -n "${BASELINES:-}" ]; then
  mkdir -p "$out/side"
  side_run ours "$build_dir"
  side_labels+=(ours)
  for pair in $BASELINES; do
    side_run "${pair%%=*}" "${pair#*=}"
    side_labels+=("${pair%%=*}")
  done
fi

python3 bench/perf_report.py "$out" docs/performance.md --rounds "$rounds" --peer-note "$peer_note" \
  --pinning "$(cat "$out/pinning.txt")" --side "${side_labels[*]:-}"
echo "wrote docs/performance.md"
