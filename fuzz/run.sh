#!/usr/bin/env bash
# Builds the fuzz entries with clang's libFuzzer and fuzzes them for SECONDS in all (default 60),
# shared evenly, or with `--each SECONDS` for that long each (CI gives each a minute), starting
# from the committed corpus. New inputs go to build-fuzz/corpus/, a crashing input to
# build-fuzz/crash-*. Without clang it says so and does nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
eachGiven=""
if [ "${1:-}" = "--each" ]; then
  eachGiven=${2:?--each needs seconds}
  set -- 60
fi
total=${1:-60}
build=${FUZZ_BUILD:-build-fuzz}
if ! command -v clang++ > /dev/null 2>&1; then
  echo "fuzz: clang++ is not installed; the committed corpus was replayed by the tests only"
  exit 0
fi
entries=$(sed -n 's/^px_fuzz(\([a-z_]*\) .*/\1/p' fuzz/CMakeLists.txt)
count=$(echo "$entries" | wc -w)
each=$(( total / count > 0 ? total / count : 1 ))
if [ -n "$eachGiven" ]; then each=$eachGiven; fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DPIXELART_BENCH=OFF > /dev/null
fi
targets=""
for e in $entries; do targets="$targets fuzz_$e"; done
cmake --build "$build" --target $targets
# An entry that links the code it fuzzes uninstrumented would fuzz blind: its corpus must reach
# the coverage it is known to reach.
ctest --test-dir "$build" -R '^fuzz_coverage_' --output-on-failure
for e in $entries; do
  mkdir -p "$build/corpus/$e"
  echo "== fuzz_$e for ${each}s"
  "$build/fuzz/fuzz_$e" -max_total_time="$each" -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$build/crash-$e-" "$build/corpus/$e" "fuzz/corpus/$e" 2>&1 | tail -n 12
done
