#!/usr/bin/env bash
# The whole level's autoplay, headless, from a fresh data folder: its speed in game seconds per
# wall second and the peak resident memory of the run (GNU time). Run, not asserted; targets: at
# least 20 times real time, under 400 MB.
# Usage: bench/level/autoplay_run.sh [BUILD_DIR]   (default build/default)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build/default}"
vexa="$build/app/vexa"
[ -x "$vexa" ] || { echo "no $vexa: build first (cmake --build --preset default)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs GNU time (/usr/bin/time, Debian package 'time')" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/data"
status=0
VEXA_CONTENT_DIR="${VEXA_CONTENT_DIR:-$root/content}" /usr/bin/time -v -o "$work/time" \
  "$vexa" --headless --seed 1 --autoplay --data-dir "$work/data" >"$work/out" 2>&1 || status=$?
grep '^autoplay: checkpoint\|^autoplay: stuck' "$work/out" || true
# The game's own clock at the end: "stopped after N frames (S s of game time)".
game="$(sed -n 's/.*stopped after [0-9]* frames (\([0-9.]*\) s of game time).*/\1/p' "$work/out" | tail -1)"
wall="$(sed -n 's/.*Elapsed (wall clock) time.*): //p' "$work/time" | awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s }')"
peak="$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time")"
echo "exit code:     $status"
echo "game time:     ${game:-?} s"
echo "wall time:     ${wall:-?} s"
awk -v g="${game:-0}" -v w="${wall:-0}" 'BEGIN { if (w > 0) printf "speed:         %.1f game seconds per wall second (target 20)\n", g / w }'
awk -v k="${peak:-0}" 'BEGIN { printf "peak resident: %.0f MB (target under 400)\n", k / 1024 }'
exit "$status"
