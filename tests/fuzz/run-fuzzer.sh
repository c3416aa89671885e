#!/usr/bin/env bash
# run-fuzzer.sh FUZZER SECONDS [WORK_DIR]
# Runs one libFuzzer target for SECONDS over its committed seed corpus
# (tests/fuzz/corpus/NAME) and its dictionary. New inputs go to
# WORK_DIR/corpus, a crashing input to WORK_DIR/crashes; the committed seeds
# are never written. Exit status: 0 when nothing was found.
set -euo pipefail
fuzzer=$1
seconds=$2
name=$(basename "$fuzzer")
name=${name#fuzz_}
here=$(cd "$(dirname "$0")" && pwd)
work=${3:-$PWD/fuzz-work/$name}
mkdir -p "$work/corpus" "$work/crashes"
# A fixed seed by default, so that a CI run is repeatable (a finding fails the
# same way again); PIMBRELLA_FUZZ_SEED=0 draws a fresh one (the long runs).
args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
      -seed="${PIMBRELLA_FUZZ_SEED:-1}" -artifact_prefix="$work/crashes/")
[ -f "$here/$name.dict" ] && args+=(-dict="$here/$name.dict")
# Images need room for a few chunks; the others are small texts.
[ "$name" = image ] && args+=(-max_len=16384)
exec "$fuzzer" "${args[@]}" "$work/corpus" "$here/corpus/$name"
