#!/usr/bin/env bash
# Sets up, builds, and runs the demo: the editor as a user sees it, written to out/*.png.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
./scripts/setup.sh
cmake -S . -B build -G Ninja
# Only the programs the demo runs (the plugin library brings its dictionary along), not the tests
# and benchmarks; as many jobs as the machine has cores.
cmake --build build --parallel "$(nproc)" --target quenzil-smoke quenzil-strokes quenzil-demo
mkdir -p out
./build/tools/quenzil-smoke out/smoke.png
./build/tools/quenzil-strokes out/strokes.png
for sample in sample.cpp sample.py sample.re sample.lua; do
  ./build/tools/quenzil-demo --line-numbers "tools/samples/$sample" "out/${sample/./-}.png"
done
# The find and replace dialog over the C++ sample: every "value" replaced and marked.
./build/tools/quenzil-demo --dialog replace --dialog-script 'find=value;replace=reading;press=Replace All' \
  tools/samples/sample.cpp out/find-replace.png
