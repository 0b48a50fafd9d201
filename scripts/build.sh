#!/usr/bin/env bash
# Configures (once) and builds incrementally into build/ (optimised, with debug information), or
# with --sanitize into build-asan/: a Debug build with Qt's assertions, AddressSanitizer and
# UndefinedBehaviorSanitizer, for running the tests (no benchmarks).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/dependencies.sh"
if [ "${1:-}" = "--sanitize" ]; then
    dir="$top/build-asan"
    options=(-DCMAKE_BUILD_TYPE=Debug -DZEMBRA_SANITIZE=ON -DZEMBRA_BUILD_BENCH=OFF)
else
    dir="$top/build"
    options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
fi
# A compiler cache, when the machine has one, makes rebuilding after a clean checkout quick.
command -v ccache >/dev/null && options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$top" -B "$dir" -G Ninja "${options[@]}"
fi
cmake --build "$dir" --parallel "$(nproc)"
