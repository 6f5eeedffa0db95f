#!/usr/bin/env bash
# Sets up, builds and runs every test. Arguments go to ctest (for example -R Timer or -L concurrent).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" default
cd "$root"
ctest --preset default -j "$(nproc 2>/dev/null || echo 2)" "$@"
