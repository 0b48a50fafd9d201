#!/usr/bin/env bash
# Builds Zembra and starts it, optionally opening ADDRESS (a web address or a local file).
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/build.sh"
exec "$top/build/bin/zembra" "$@"
