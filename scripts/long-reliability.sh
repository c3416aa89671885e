#!/usr/bin/env bash
# The long reliability runs in one command: two million events of random
# play under ASan, UBSan and LSan (four shards side by side), the store kill
# test four times over, the damaged-asset play with five times its events, and ten
# minutes of each fuzzer. Builds first, like scripts/test.sh.
#
#   RANDOM_EVENTS  events of random play in all (2000000)
#   FUZZ_SECONDS   seconds of each fuzzer (600)
#   DAMAGED_EVENTS events of random play on each damaged asset folder (50000)
#   SEED           first shard's seed (1000; ctest uses 1000 too)
#   BUILD_DIR      the build folder (build)
# Prints each run's figures; exits non-zero if anything was found. A
# fuzzer's crashing input lands in BUILD_DIR/fuzz-long/NAME/crashes.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
events=${RANDOM_EVENTS:-2000000}
seconds=${FUZZ_SECONDS:-600}
BUILD_DIR=$build scripts/build.sh
san=$build/sanitized
[ -x "$san/reliability_tests" ] || { echo "no sanitized programs in $san (is clang installed?)"; exit 2; }

set -a
. tests/reliability/sanitizers.env
LSAN_OPTIONS=suppressions=$PWD/tests/reliability/lsan.supp:print_suppressions=0
set +a
logs=$build/reliability-long
mkdir -p "$logs"
pids=()
names=()
start() {  # start NAME COMMAND...: runs in the background, output to $logs/NAME.log
  local name=$1; shift
  "$@" > "$logs/$name.log" 2>&1 &
  pids+=($!)
  names+=("$name")
}

for shard in 0 1 2 3; do
  start "random-play-$shard" env PIMBRELLA_RANDOM_EVENTS="$events" PIMBRELLA_RANDOM_SEED="${SEED:-1000}" \
    "$san/reliability_tests" --gtest_filter="Shards/RandomPlayTest.*/$shard"
done
start store-kill "$san/reliability_tests" --gtest_filter='StoreDurability.*' --gtest_repeat=4
start damaged-assets env PIMBRELLA_DAMAGED_EVENTS="${DAMAGED_EVENTS:-50000}" "$san/reliability_tests" --gtest_filter='Assets/*'
for fuzzer in "$san"/fuzz_*; do
  name=$(basename "$fuzzer")
  # A fresh libFuzzer seed each long run (ctest keeps a fixed one).
  start "$name" env PIMBRELLA_FUZZ_SEED="${FUZZ_SEED:-0}" tests/fuzz/run-fuzzer.sh "$fuzzer" "$seconds" "$build/fuzz-long/${name#fuzz_}"
done

failed=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then status=ok; else status=FOUND; failed=1; fi
  log=$logs/${names[$i]}.log
  figures=$(grep -hE "^random play|^store kills|events of random play|^Done [0-9]+ runs|stat::number_of_executed_units" "$log" | tr '\n' ' ')
  printf '%-16s %-6s %s\n' "${names[$i]}" "$status" "$figures"
done
echo "logs: $logs"
exit $failed
