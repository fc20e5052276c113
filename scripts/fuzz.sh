#!/usr/bin/env bash
# Builds the "fuzz" preset (clang, libFuzzer with the address and undefined-behaviour
# sanitizers) and runs every fuzz program of tests/fuzz for a while,
# each on its committed seeds (tests/fuzz/corpus/<program>/) and on what earlier runs found
# (build/fuzz/corpus/<program>/, where new inputs go). Any crash, sanitizer report, leak,
# time-out or memory blow-up is a finding: the input that caused it is kept as
# build/fuzz/artifacts/<program>/<kind>-<hash>, the program's log as build/fuzz/logs/<program>.log,
# and the script exits non-zero after running the rest. As many programs run at once as the
# machine has cores.
#
#   scripts/fuzz.sh [SECONDS] [PROGRAM...]    # default: 20 seconds for each program
#
# To replay a kept input: build/fuzz/<program> build/fuzz/artifacts/<program>/crash-...
# POMU_JOBS sets the build parallelism (default 2).
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
seconds=${1:-20}
shift $(($# > 0 ? 1 : 0))
case "$seconds" in '' | *[!0-9]*) echo "fuzz.sh: SECONDS must be a whole number, not '$seconds'" >&2; exit 2 ;; esac

cmake --preset fuzz >/dev/null && cmake --build --preset fuzz -j "${POMU_JOBS:-2}" || { echo "fuzz.sh: build failed" >&2; exit 1; }

programs=("$@")
if [ ${#programs[@]} = 0 ]; then
  for source in tests/fuzz/fuzz_*.cpp; do programs+=("$(basename "$source" .cpp)"); done
fi

# Sanitizer reports with a stack and without colour codes, so the logs read well.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:color=never}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:color=never}

# Runs one program for its time; its summary line goes to build/fuzz/logs/<program>.result
# and the file <program>.failed marks a finding.
fuzz_one() {
  local program=$1 binary=build/fuzz/$1
  local corpus=build/fuzz/corpus/$1 artifacts=build/fuzz/artifacts/$1 scratch=build/fuzz/tmp/$1
  local log=build/fuzz/logs/$1.log result=build/fuzz/logs/$1.result
  rm -f "build/fuzz/logs/$program.failed"
  if [ ! -x "$binary" ]; then
    echo "fuzz.sh: no program $binary" >"$result"
    touch "build/fuzz/logs/$program.failed"
    return
  fi
  mkdir -p "$corpus" "$artifacts" "$scratch"
  local seeds=()
  [ -d "tests/fuzz/corpus/$program" ] && seeds=("tests/fuzz/corpus/$program")
  # -timeout: one input may take this many seconds; -rss_limit_mb: memory of the process.
  TMPDIR=$here/$scratch "$binary" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
    -artifact_prefix="$artifacts/" -print_final_stats=1 "$corpus" "${seeds[@]}" >"$log" 2>&1
  local rc=$?
  rm -rf "$scratch"
  local runs speed coverage
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -1)
  if [ "$rc" = 0 ]; then
    printf '%-28s ok: %s runs, %s/s, %s, corpus %s inputs\n' "$program" "${runs:-?}" "${speed:-?}" \
      "${coverage:-cov: ?}" "$(ls "$corpus" | wc -l)" >"$result"
  else
    {
      echo "$program FAILED (exit $rc); log $log:"
      grep -E 'ERROR|SUMMARY|property does not hold|Test unit written|runtime error' "$log" | head -20 | sed 's/^/  /'
    } >"$result"
    touch "build/fuzz/logs/$program.failed"
  fi
}

# Each program is one process on one core, so as many run at once as there are cores
# (at most 8, each may hold 2 GB; POMU_FUZZ_PARALLEL sets it): every program still gets its
# whole time, and the step takes a fraction of the wall-clock time. The summaries are printed in the programs' order.
cores=$(nproc)
parallel=${POMU_FUZZ_PARALLEL:-$((cores < 8 ? cores : 8))}
mkdir -p build/fuzz/logs
running=0
for program in "${programs[@]}"; do
  if [ "$running" -ge "$parallel" ]; then
    wait -n
    running=$((running - 1))
  fi
  fuzz_one "$program" &
  running=$((running + 1))
done
wait
failed=()
for program in "${programs[@]}"; do
  cat "build/fuzz/logs/$program.result"
  [ -e "build/fuzz/logs/$program.failed" ] && failed+=("$program")
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz.sh: findings in: ${failed[*]} (inputs in build/fuzz/artifacts/)"
  exit 1
fi
echo "fuzz.sh: ${#programs[@]} programs, ${seconds}s each, no findings"
