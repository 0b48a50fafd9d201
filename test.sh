#!/usr/bin/env bash
# Builds Zembra and runs every test headless; ctest's summary ends the output.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
cd "$top/build"
ctest --output-on-failure --timeout 600 -j 2
