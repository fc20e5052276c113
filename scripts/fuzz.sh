#!/usr/bin/env bash
# Builds the "fuzz" preset (clang, libFuzzer with the address and undefined-behaviour
# sanitizers) and runs every fuzz program of tests/fuzz for a while, one after the other,
# each on its committed seeds (tests/fuzz/corpus/<program>/) and on what earlier runs found
# (build/fuzz/corpus/<program>/, where new inputs go). Any crash, sanitizer report, leak,
# time-out or memory blow-up is a finding: the input that caused it is kept as
# build/fuzz/artifacts/<program>/<kind>-<hash>, the program's log as build/fuzz/logs/<program>.log,
# and the script exits non-zero after running the rest.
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

failed=()
for program in "${programs[@]}"; do
  binary=build/fuzz/$program
  [ -x "$binary" ] || { echo "fuzz.sh: no program $binary" >&2; failed+=("$program"); continue; }
  corpus=build/fuzz/corpus/$program artifacts=build/fuzz/artifacts/$program scratch=build/fuzz/tmp/$program
  log=build/fuzz/logs/$program.log
  mkdir -p "$corpus" "$artifacts" "$scratch" build/fuzz/logs
  seeds=()
  [ -d "tests/fuzz/corpus/$program" ] && seeds=("tests/fuzz/corpus/$program")
  # -timeout: one input may take this many seconds; -rss_limit_mb: memory of the process.
  TMPDIR=$here/$scratch "$binary" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
    -artifact_prefix="$artifacts/" -print_final_stats=1 "$corpus" "${seeds[@]}" >"$log" 2>&1
  rc=$?
  rm -rf "$scratch"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -1)
  if [ "$rc" = 0 ]; then
    printf '%-28s ok: %s runs, %s/s, %s, corpus %s inputs\n' "$program" "${runs:-?}" "${speed:-?}" \
      "${coverage:-cov: ?}" "$(ls "$corpus" | wc -l)"
  else
    echo "$program FAILED (exit $rc); log $log:"
    grep -E 'ERROR|SUMMARY|property does not hold|Test unit written|runtime error' "$log" | head -20 | sed 's/^/  /'
    failed+=("$program")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz.sh: findings in: ${failed[*]} (inputs in build/fuzz/artifacts/)"
  exit 1
fi
echo "fuzz.sh: ${#programs[@]} programs, ${seconds}s each, no findings"
