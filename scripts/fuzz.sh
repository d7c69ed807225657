#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer + address and undefined-behaviour sanitizers)
# and runs each for a bounded time, from its seeds in fuzz/seeds/<target>/:
# scripts/fuzz.sh [seconds-per-target, default 30]. The libraries the targets call are built
# with coverage counters too (-fsanitize=fuzzer-no-link), so the runs are coverage-guided.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
SECONDS_EACH=${1:-30}
./scripts/setup.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DQUENZIL_FUZZ=ON -DQUENZIL_SANITIZE=ON \
  -DQUENZIL_BENCH=OFF
cmake --build build-fuzz --target fuzz_all
shopt -s nullglob
for target in build-fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="build-fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds=()
  [ -d "fuzz/seeds/${name#fuzz_}" ] && seeds=("fuzz/seeds/${name#fuzz_}")
  echo "fuzz: $name for ${SECONDS_EACH}s"
  "$target" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    "$corpus" "${seeds[@]}" 2>&1 | tail -n 12
done
