#!/usr/bin/env bash
# Sets up, builds and runs the game. Arguments go to vexa (see vexa --help).
# Where there is no display, it runs headless for ten seconds of game time and prints progress.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" default vexa
args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ ${#args[@]} -eq 0 ]; then
  echo "vexa: no display here; running headless for 10 seconds of game time"
  args=(--headless --seconds 10)
fi
exec "$root/build/default/app/vexa" "${args[@]}"
