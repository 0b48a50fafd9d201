#!/usr/bin/env bash
# Runs a command in a D-Bus session of its own where an unlocked GNOME keyring answers as the
# desktop's secret store, with its keyrings in a throw-away folder: tests of stored passwords
# use a real secret store and never the user's own.
set -euo pipefail
if [ -z "${ZEMBRA_SECRET_SESSION:-}" ]; then
    exec env ZEMBRA_SECRET_SESSION=1 dbus-run-session -- "$0" "$@"
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/run" "$scratch/data"
export XDG_RUNTIME_DIR="$scratch/run" XDG_DATA_HOME="$scratch/data"
printf 'zembra' | gnome-keyring-daemon --unlock --components=secrets --daemonize >/dev/null
"$@"
