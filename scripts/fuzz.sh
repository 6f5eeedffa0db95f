#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer, address and undefined-behaviour sanitizers) and fuzzes
# one reader or every reader for a while, then prints per target the executions, the coverage
# reached and any finding with the command that reproduces it.
#
# Usage: scripts/fuzz.sh [TARGET[,TARGET...]|all] [SECONDS]   (default: every target, 60 s each)
# Environment:
#   VEXA_FUZZ_PARALLEL   targets fuzzed at once (default 1)
#   VEXA_FUZZ_CPUS       CPU list to pin the fuzzers to with taskset (default: not pinned)
#   VEXA_FUZZ_RSS_MB     memory limit of one fuzzer in MB (default 1500)
#   VEXA_FUZZ_JOBS       build jobs (default 4)
#   VEXA_FUZZ_NO_BUILD   set to fuzz the programs already built, without building first
# New inputs that reach new code are kept in build/fuzz/corpus/<target>/, findings in
# build/fuzz/findings/<target>/, the fuzzers' output in build/fuzz/logs/<target>.log.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
target="${1:-all}"
seconds="${2:-60}"
parallel="${VEXA_FUZZ_PARALLEL:-1}"
rss="${VEXA_FUZZ_RSS_MB:-1500}"
cpus="${VEXA_FUZZ_CPUS:-}"
build="$root/build/fuzz"

if ! command -v clang++ >/dev/null 2>&1; then
  echo "vexa: fuzzing needs clang with its libFuzzer runtime; install it with:"
  echo "  apt-get install -y clang libclang-rt-14-dev"
  exit 1
fi

cd "$root"
if [ -z "${VEXA_FUZZ_NO_BUILD:-}" ]; then
  if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake --preset fuzz >/dev/null
  fi
  cmake --build --preset fuzz -j "${VEXA_FUZZ_JOBS:-4}"
fi

mapfile -t all < <(find "$root/fuzz/corpus" -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | sort)
if [ "$target" = all ]; then
  targets=("${all[@]}")
else
  IFS=, read -r -a targets <<<"$target"
  for t in "${targets[@]}"; do
    if [ ! -x "$build/fuzz/fuzz_$t" ]; then
      echo "vexa: no fuzz target '$t'; the targets are: ${all[*]}"
      exit 2
    fi
  done
fi

run_one() {
  local t="$1"
  local bin="$build/fuzz/fuzz_$t"
  local work="$build/corpus/$t" found="$build/findings/$t" log="$build/logs/$t.log"
  mkdir -p "$work" "$found" "$build/logs"
  local args=(-max_total_time="$seconds" -rss_limit_mb="$rss" -malloc_limit_mb="$rss" -timeout=10
              -print_final_stats=1 -close_fd_mask=1 -artifact_prefix="$found/")
  if [ -f "$root/fuzz/dict/$t.dict" ]; then args+=(-dict="$root/fuzz/dict/$t.dict"); fi
  # Readers that keep files write them atomically with a flush to disk; in memory that is cheap.
  local tmp="${TMPDIR:-/tmp}"
  if [ -d /dev/shm ] && [ -w /dev/shm ]; then tmp=/dev/shm; fi
  local pin=()
  if [ -n "$cpus" ]; then pin=(taskset -c "$cpus"); fi
  # The work corpus comes first: libFuzzer adds new inputs to the first folder only.
  TMPDIR="$tmp" "${pin[@]}" "$bin" "${args[@]}" "$work" "$root/fuzz/corpus/$t" >"$log" 2>&1 || true
}

report_one() {
  local t="$1"
  local log="$build/logs/$t.log" found="$build/findings/$t"
  local execs cov ft seconds_run
  execs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  seconds_run="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)"
  cov="$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)"
  ft="$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)"
  printf '%-22s executions %-10s (%s/s)  coverage %s edges, %s features\n' "$t" "${execs:-?}" "${seconds_run:-?}" "${cov:-?}" "${ft:-?}"
  local findings=0
  while IFS= read -r -d '' f; do
    findings=$((findings + 1))
    local kind
    kind="$(grep -m1 -o 'what(): .*\|runtime error: .*\|ERROR: [A-Za-z]*Sanitizer: .*\|ERROR: libFuzzer: .*' "$log" || true)"
    echo "  FINDING ${kind:-see $log}"
    echo "    input saved as $f"
    echo "    reproduce:     $build/fuzz/fuzz_$t $f"
  done < <(find "$found" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' -o -name 'slow-unit-*' \) -newer "$log.start" -print0)
  [ "$findings" -eq 0 ]
}

for t in "${targets[@]}"; do
  mkdir -p "$build/logs"
  touch -d '1 second ago' "$build/logs/$t.log.start"
done
echo "vexa: fuzzing ${#targets[@]} target(s) for $seconds s each, $parallel at once"
running=0
for t in "${targets[@]}"; do
  run_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait || true

status=0
for t in "${targets[@]}"; do
  report_one "$t" || status=1
done
exit "$status"
