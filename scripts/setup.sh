#!/usr/bin/env bash
# Installs the Debian packages Vexa needs (only those missing), then configures and builds.
# Usage: scripts/setup.sh [PRESET] [TARGET...]   (PRESET: default, asan or tsan)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
preset="${1:-default}"
shift || true

mapfile -t packages < <(grep -v '^\s*$' "$root/scripts/packages.txt")
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]} > 0)); then
  echo "vexa: installing missing packages: ${missing[*]}"
  if [ "$(id -u)" = 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
  elif command -v sudo >/dev/null 2>&1; then
    sudo apt-get update -qq
    sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
  else
    echo "vexa: these Debian packages are missing. Install them as root with:"
    echo "  apt-get install -y ${missing[*]}"
    exit 1
  fi
fi

cd "$root"
jobs="$(nproc 2>/dev/null || echo 2)"
if [ ! -f "build/$preset/CMakeCache.txt" ]; then
  cmake --preset "$preset" >/dev/null
fi
if (($# > 0)); then
  cmake --build --preset "$preset" -j "$jobs" --target "$@"
else
  cmake --build --preset "$preset" -j "$jobs"
fi
