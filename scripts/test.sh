#!/usr/bin/env bash
# Sets up, builds and runs every test. With --sanitize, builds the suite with address and
# undefined-behaviour sanitizers in build-sanitize/ and runs it there.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"

BUILD=build
EXTRA=()
if [ "${1:-}" = "--sanitize" ]; then
  BUILD=build-sanitize
  EXTRA=(-DQUENZIL_SANITIZE=ON -DQUENZIL_BENCH=OFF)
  # Full allocation stacks, so that the suppressions of the embedded interpreter's own leaks
  # match by function name (libpython has no frame pointers).
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:fast_unwind_on_malloc=0}
  export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$ROOT/scripts/lsan-python.supp:print_suppressions=0}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
fi

./scripts/setup.sh
cmake -S . -B "$BUILD" -G Ninja "${EXTRA[@]}"
cmake --build "$BUILD"
ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)"
