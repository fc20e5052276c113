#!/usr/bin/env bash
# Runs every end-to-end script of tests/e2e/ (all *.sh but lib.sh, hack_lib.sh and run_all.sh), each in its
# own process with its own Wine prefix and display, one after another. Prints each script's
# output, then a summary; exits non-zero when any script failed.
#
#   tests/e2e/run_all.sh [pattern...]     only scripts whose name contains one of the patterns
#
# E2E_SCRIPT_TIMEOUT (seconds, default 900) ends a script that hangs; its log stays in
# build/e2e/<script>.log. A script that takes longer by design names its own limit in a line
# "# e2e-timeout: SECONDS"; the larger of the two holds.
#
# E2E_ARCH=win32 runs the 32-bit delivery instead of the 64-bit one (see lib.sh): only the
# scripts whose line "# e2e-arch: ..." names win32, with their folders under build/e2e-win32/.
# E2E_ARCH=linux runs the Linux program's scripts (those naming linux; build/e2e-linux/).
set -u
here=$(cd "$(dirname "$0")" && pwd)
arch=${E2E_ARCH:-win64}
case "$arch" in
  win64) root=${E2E_ROOT:-$(cd "$here/../.." && pwd)/build/e2e} ;;
  win32) root=${E2E_ROOT:-$(cd "$here/../.." && pwd)/build/e2e-win32} ;;
  linux) root=${E2E_ROOT:-$(cd "$here/../.." && pwd)/build/e2e-linux} ;;
  *) echo "run_all.sh: E2E_ARCH must be win64, win32 or linux, not '$arch'" >&2; exit 2 ;;
esac
limit=${E2E_SCRIPT_TIMEOUT:-900}
mkdir -p "$root"

scripts=()
for script in "$here"/*.sh; do
  name=$(basename "$script" .sh)
  case "$name" in lib | hack_lib | run_all) continue ;; esac
  # The deliveries a script is run for; without the line, the 64-bit one only.
  arches=$(sed -n 's/^# e2e-arch: *//p' "$script" | head -n 1)
  case " ${arches:-win64} " in *" $arch "*) ;; *) continue ;; esac
  if [ $# -gt 0 ]; then
    wanted=0
    for pattern in "$@"; do
      case "$name" in *"$pattern"*) wanted=1 ;; esac
    done
    [ $wanted = 1 ] || continue
  fi
  scripts+=("$script")
done

if [ ${#scripts[@]} = 0 ]; then
  echo "e2e: no script to run"
  exit 1
fi

passed=0
failed=0
checks_passed=0
checks_failed=0
summary=()
for script in "${scripts[@]}"; do
  name=$(basename "$script" .sh)
  log="$root/$name.log"
  echo "=== $name ($arch)"
  start=$(date +%s)
  script_limit=$limit
  own=$(sed -n 's/^# e2e-timeout: *\([0-9][0-9]*\) *$/\1/p' "$script" | head -n 1)
  [ -n "$own" ] && [ "$own" -gt "$limit" ] && script_limit=$own
  timeout -k 15 "$script_limit" bash "$script" </dev/null 2>&1 | tee "$log"
  rc=${PIPESTATUS[0]}
  seconds=$(($(date +%s) - start))
  # The script's own closing line "<name>: N passed, M failed" gives the number of checks.
  counts=$(grep -E '^[^ ]+: [0-9]+ passed, [0-9]+ failed$' "$log" | tail -n 1)
  if [[ $counts =~ ([0-9]+)\ passed,\ ([0-9]+)\ failed ]]; then
    checks_passed=$((checks_passed + BASH_REMATCH[1]))
    checks_failed=$((checks_failed + BASH_REMATCH[2]))
  fi
  if [ "$rc" = 0 ]; then
    passed=$((passed + 1))
    summary+=("ok    $name, $arch (${seconds}s)")
  else
    failed=$((failed + 1))
    reason="exit $rc"
    [ "$rc" = 124 ] && reason="timed out after ${script_limit}s"
    summary+=("FAIL  $name, $arch ($reason, ${seconds}s, log: $log)")
  fi
done

echo
echo "=== end-to-end summary"
printf '%s\n' "${summary[@]}"
echo "checks: $checks_passed passed, $checks_failed failed"
echo "e2e: $passed passed, $failed failed"
[ "$failed" = 0 ]
