#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the plug-in with its tests and benchmarks
# and runs every test through CTest, then the sanitizer checks (tools/sanitizers.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
jobs=$(nproc)

build="$root/build/tests"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIRN_BUILD_TESTS=ON -DQUIRN_BATCH_UNIT_TESTS=ON
cmake --build "$build" --parallel "$jobs"
ctest --test-dir "$build" --output-on-failure --parallel "$jobs"

"$root/tools/sanitizers.sh"
