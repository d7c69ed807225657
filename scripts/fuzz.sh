#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer + address and undefined-behaviour sanitizers)
# and runs each for a bounded time, from its seeds in fuzz/seeds/<target>/:
# scripts/fuzz.sh [seconds-per-target, default 30]. The libraries the targets call are built
# with coverage counters too (-fsanitize=fuzzer-no-link), so the runs are coverage-guided.
# A quiet run prints each target's final stats; a finding prints the target's whole report
# (stack included) and fails the script. Each run's full log is build-fuzz/logs/<target>.log.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
SECONDS_EACH=${1:-30}

# The longest input each target may try. Without -max_len libFuzzer caps inputs at its largest
# seed (4096 bytes at least) and grows them only once coverage stalls, so a short run never
# reaches the budgets that only long texts reach. The long seeds (scripts/fuzz-long-seeds.py)
# start the runs at this length.
declare -A MAX_LEN=(
  # A document: the C/C++ lexer's expansion budget of 64 KB for one "#if" condition, reached
  # by a condition as long as that too.
  [lexer_cpp]=65536
  [lexer_python]=65536
  [lexer_regexp]=65536
  # A long text: enough starts for a search to take its time budget.
  [regex_hook]=65536
  # A subject long enough that scanning from each start runs out of the holder's steps.
  [regexp_holder]=65536
  # Long lines, each holding many definitions.
  [coffee_rewrite]=65536
  # A pasted find text.
  [search_escapes]=65536
  # The target passes over anything longer.
  [string_conversions]=65536
  [text_builders]=65536
  # A keyword list as long as a language's.
  [word_provider]=65536
  # Operations on an image of at most 96 x 64 pixels: more of them only repeat.
  [clipmap_drawing]=4096
)

./scripts/setup.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DQUENZIL_FUZZ=ON -DQUENZIL_SANITIZE=ON \
  -DQUENZIL_BENCH=OFF
cmake --build build-fuzz --target fuzz_all
# Undefined behaviour stops a target with its stack, as the address sanitizer's reports do.
export UBSAN_OPTIONS="print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
mkdir -p build-fuzz/logs build-fuzz/findings
shopt -s nullglob
for target in build-fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  short=${name#fuzz_}
  if [ -z "${MAX_LEN[$short]:-}" ]; then
    echo "fuzz: $name has no -max_len in scripts/fuzz.sh" >&2
    exit 1
  fi
  corpus="build-fuzz/corpus/$name"
  log="build-fuzz/logs/$name.log"
  mkdir -p "$corpus"
  seeds=()
  [ -d "fuzz/seeds/$short" ] && seeds=("fuzz/seeds/$short")
  echo "fuzz: $name for ${SECONDS_EACH}s, inputs up to ${MAX_LEN[$short]} bytes"
  status=0
  "$target" -max_total_time="$SECONDS_EACH" -max_len="${MAX_LEN[$short]}" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$name-" "$corpus" "${seeds[@]}" >"$log" 2>&1 ||
    status=$?
  if [ "$status" -ne 0 ]; then
    # Everything but the progress lines: the sanitizer's or libFuzzer's report with its stack,
    # the input and where it was written.
    grep -Ev '^#[0-9]+[[:space:]]+(NEW|REDUCE|pulse|RELOAD)[[:space:]]' "$log" || true
    echo "fuzz: $name failed (exit $status); whole log: $log" >&2
    exit "$status"
  fi
  grep -E '^(#[0-9]+[[:space:]]+DONE|Done |stat::)' "$log" || tail -n 8 "$log"
done
