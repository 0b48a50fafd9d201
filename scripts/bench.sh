#!/usr/bin/env bash
# Builds (Release) into build-bench/ and runs every benchmark, or those named on the command line.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/dependencies.sh"
if [ ! -f "$top/build-bench/build.ninja" ]; then
    cmake -S "$top" -B "$top/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEMBRA_BUILD_TESTS=OFF
fi
cmake --build "$top/build-bench"
export QT_QPA_PLATFORM=offscreen
names=("$@")
[ ${#names[@]} -eq 0 ] && mapfile -t names < <(cd "$top/build-bench/bin" && ls bench_* 2>/dev/null)
for name in "${names[@]}"; do
    echo "== $name"
    "$top/build-bench/bin/$name"
done
