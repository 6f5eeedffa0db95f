#!/usr/bin/env bash
# Sets up, builds and runs the game. Arguments go to vexa (see vexa --help).
# Where there is no display, the scripted player plays the zone routes headless with progress lines
# (while there is no zone route yet, it runs headless for ten seconds of game time).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" default vexa
args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ ${#args[@]} -eq 0 ]; then
  content="${VEXA_CONTENT_DIR:-$root/content}"
  if compgen -G "$content/routes/z*.json" > /dev/null; then
    echo "vexa: no display here; the scripted player plays the zone routes headless"
    args=(--headless --autoplay)
  else
    echo "vexa: no display here and no zone route yet ($content/routes/); running headless for 10 seconds of game time"
    args=(--headless --seconds 10)
  fi
fi
exec "$root/build/default/app/vexa" "${args[@]}"
