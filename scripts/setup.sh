#!/usr/bin/env bash
# Installs the Debian packages Vexa needs (only those missing), then configures and builds.
# Usage: scripts/setup.sh [PRESET] [TARGET...]   (PRESET: default, asan or tsan)
#        scripts/setup.sh --packages             (install what is missing, build nothing)
# The packages in packages-optional.txt (the compiler cache) are installed alongside when this
# can install; where it cannot, their absence only makes builds slower.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
preset="${1:-default}"
shift || true

# Prints the packages of a list file that are not installed.
missing_from() {
  local p
  while read -r p; do
    [ -n "$p" ] || continue
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      echo "$p"
    fi
  done <"$1"
}
mapfile -t missing < <(missing_from "$root/scripts/packages.txt")
mapfile -t optional < <(missing_from "$root/scripts/packages-optional.txt")

if [ "$(id -u)" = 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  as_root=(none)
fi
if ((${#missing[@]} + ${#optional[@]} > 0)) && [ "${as_root[*]}" != none ]; then
  echo "vexa: installing missing packages:" "${missing[@]}" "${optional[@]}"
  "${as_root[@]}" apt-get update -qq
  if ((${#missing[@]} > 0)); then
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
  fi
  if ((${#optional[@]} > 0)); then
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${optional[@]}" >/dev/null ||
      echo "vexa: could not install ${optional[*]}; building without them"
  fi
elif ((${#missing[@]} > 0)); then
  echo "vexa: these Debian packages are missing. Install them as root with:"
  echo "  apt-get install -y ${missing[*]} ${optional[*]}"
  exit 1
elif ((${#optional[@]} > 0)); then
  echo "vexa: building without ${optional[*]} (rebuilds are faster with it: apt-get install -y ${optional[*]})"
fi

if [ "$preset" = --packages ]; then
  exit 0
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
