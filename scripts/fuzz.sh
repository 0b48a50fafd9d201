#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer into
# build-fuzz/, then runs one target for a given time.
#   scripts/fuzz.sh TARGET [SECONDS]     e.g. scripts/fuzz.sh fuzz_gif 600
#   scripts/fuzz.sh --list
# Corpora live in fuzz-out/TARGET (seeded from fuzz/<subsystem>/corpus/TARGET when present);
# crashes are written there too.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/dependencies.sh"
if [ ! -f "$top/build-fuzz/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$top" -B "$top/build-fuzz" -G Ninja \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEMBRA_BUILD_FUZZ=ON \
        -DZEMBRA_BUILD_TESTS=OFF -DZEMBRA_BUILD_BENCH=OFF
fi
if [ "${1:-}" = "--list" ]; then
    cmake --build "$top/build-fuzz" --target help | grep -o 'fuzz_[a-z0-9_]*' | sort -u
    exit 0
fi
target=${1:?usage: scripts/fuzz.sh TARGET [SECONDS]}
seconds=${2:-60}
cmake --build "$top/build-fuzz" --target "$target"
corpus="$top/fuzz-out/$target"
mkdir -p "$corpus"
seed=$(find "$top/fuzz" -type d -path "*/corpus/$target" | head -n 1)
[ -n "$seed" ] && cp -n "$seed"/* "$corpus"/ 2>/dev/null || true
export QT_QPA_PLATFORM=offscreen
"$top/build-fuzz/bin/$target" -max_total_time="$seconds" -artifact_prefix="$corpus/" \
    -print_final_stats=1 "$corpus"
