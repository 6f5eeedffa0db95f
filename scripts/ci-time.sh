#!/usr/bin/env bash
# Times CI as a 2-core machine sees it: clones the current commit into a fresh folder, runs
# .ci/run there pinned to two cores, and prints its stage table.
# Usage: scripts/ci-time.sh [--cold] [--keep]
#   --cold  start from an empty compiler cache (the first run on a new machine); without it the
#           machine's own cache is used, as CI does
#   --keep  keep the clone (its path is printed) instead of removing it
# VEXA_CI_CORES picks the cores (default 0,1). Uncommitted changes are not part of the clone.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cold=0
keep=0
for arg in "$@"; do
  case "$arg" in
    --cold) cold=1 ;;
    --keep) keep=1 ;;
    *) echo "usage: scripts/ci-time.sh [--cold] [--keep]" >&2; exit 2 ;;
  esac
done
cores="${VEXA_CI_CORES:-0,1}"

work="$(mktemp -d "${TMPDIR:-/tmp}/vexa-ci-time.XXXXXX")"
cleanup() {
  if ((keep)); then
    echo "ci-time: the clone stays in $work/vexa"
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT

commit="$(git -C "$root" rev-parse HEAD)"
git clone -q --no-hardlinks "$root" "$work/vexa"
git -C "$work/vexa" checkout -q --detach "$commit"
if ((cold)); then
  export CCACHE_DIR="$work/ccache"
fi

echo "ci-time: commit $(git -C "$root" log -1 --format='%h %s' "$commit")"
echo "ci-time: running .ci/run in $work/vexa on cores $cores$( ((cold)) && echo ', empty compiler cache')"
echo "ci-time: load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
status=0
taskset -c "$cores" bash "$work/vexa/.ci/run" >"$work/ci.log" 2>&1 || status=$?
echo "ci-time: load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
if ((status != 0)); then
  tail -n 60 "$work/ci.log"
  keep=1
  echo "ci-time: .ci/run failed (exit $status); its log is $work/ci.log"
else
  sed -n '/^== CI stage times/,$p' "$work/ci.log"
fi
exit "$status"
