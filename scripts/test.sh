#!/usr/bin/env bash
# Builds everything and runs every test: installs what is missing (scripts/setup.sh), builds the
# native, win64 and win32 presets, runs the unit tests, the native tools' smoke runs, the unit
# tests again built with the address and undefined-behaviour sanitizers (preset asan), the
# WebAssembly build's simulator against the golden frames (preset web), the browser page in
# headless Chromium (tests/web/e2e.mjs, after installing its locked npm packages), the Linux
# program (preset linux) and its end-to-end tests on virtual X displays, each
# fuzz program for a short while (scripts/fuzz.sh, preset fuzz), and the end-to-end tests under
# Wine (tests/e2e/run_all.sh): every script on the 64-bit delivery, then the scripts that name
# win32 on the 32-bit one. The benchmark runs one round here (it still fails when it cannot
# measure); its full four rounds are a command of their own (README). Every step runs even when
# an earlier test step failed, so one run shows all failures; the exit code is non-zero when
# any step failed.
#
#   scripts/test.sh
#
# POMU_JOBS sets the build parallelism (default 2); POMU_FUZZ_SECONDS how long each fuzz program
# runs (default 20).
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
jobs=${POMU_JOBS:-2}
failed_steps=()

step() {
  local name=$1; shift
  echo
  echo "=== $name"
  local start=$(date +%s)
  if "$@"; then
    echo "=== $name: done in $(($(date +%s) - start))s"
  else
    echo "=== $name: FAILED (exit $?)"
    failed_steps+=("$name")
    return 1
  fi
}

build_preset() {
  cmake --preset "$1" >/dev/null && cmake --build --preset "$1" -j "$jobs"
}

unit_tests() {
  ctest --test-dir build/native --output-on-failure -j "$jobs" --timeout 300
}

# The unit tests built with the sanitizers: any report of theirs, a leak included, fails its test.
sanitized_unit_tests() {
  ASAN_OPTIONS=detect_leaks=1:color=never UBSAN_OPTIONS=print_stacktrace=1:color=never \
    ctest --test-dir build/asan --output-on-failure -j "$jobs" --timeout 600
}

# Each tools/*.cpp is a native program; a smoke run proves it starts and does its job on a
# small case. The commands are listed in tests/smoke.list (one per line: program and arguments,
# run from build/native), so a tool's author adds its line there.
tool_smoke() {
  local list="$here/tests/smoke.list" line ran=0 bad=0
  [ -f "$list" ] || { echo "no tests/smoke.list: nothing to run"; return 0; }
  while IFS= read -r line; do
    case "$line" in '' | '#'*) continue ;; esac
    echo "--- $line"
    if (cd build/native && timeout 600 bash -c "$line"); then
      ran=$((ran + 1))
    else
      echo "--- FAILED: $line"
      bad=$((bad + 1))
    fi
  done <"$list"
  echo "smoke: $ran passed, $bad failed"
  [ "$bad" = 0 ]
}

# The WebAssembly build (preset web) must play the same games as the native one: its simulator,
# run by Node, replays the golden frames as the native one does in the smoke runs.
web_golden_check() {
  build_preset web && tests/golden/record.sh --check build/web/pomuran_sim
}

# The browser page (built by the step "web") in headless Chromium: its npm packages exactly as
# locked, then every check of tests/web/e2e.mjs; a check not passed fails the step.
web_e2e() {
  npm ci --prefix tests/web --ignore-scripts --no-audit --no-fund && node tests/web/e2e.mjs
}

step "setup" scripts/setup.sh || { echo "setup failed: nothing can be built"; exit 1; }
step "build native" build_preset native
step "build win64" build_preset win64
step "build win32" build_preset win32
if [ -x build/native/unit_tests ]; then step "unit tests" unit_tests; else failed_steps+=("unit tests (not built)"); fi
step "tool smoke runs" tool_smoke
step "web" web_golden_check
step "web-e2e" web_e2e
# The Linux program (preset linux) on virtual X displays: its end-to-end scripts (those that
# name linux), the benchmark among them with one short round of 10 s runs.
step "build linux" build_preset linux
step "end-to-end tests (Linux)" env BENCH_RUNS="${BENCH_RUNS:-1}" BENCH_SECONDS="${BENCH_LINUX_SECONDS:-10}" \
  E2E_ARCH=linux tests/e2e/run_all.sh
step "build asan" build_preset asan
if [ -x build/asan/unit_tests ]; then step "sanitized unit tests" sanitized_unit_tests; else failed_steps+=("sanitized unit tests (not built)"); fi
step "fuzzing" scripts/fuzz.sh "${POMU_FUZZ_SECONDS:-20}"
step "end-to-end tests" env BENCH_RUNS="${BENCH_RUNS:-1}" tests/e2e/run_all.sh
# The 32-bit delivery runs through Debian's 32-bit Wine, which only a kernel that runs 32-bit
# programs can start; set-up installs it there. Elsewhere the step says loudly why it did not
# run instead of failing a machine that cannot run it.
skipped_steps=()
if scripts/kernel-runs-i386.sh && [ -x /usr/lib/wine/wine ]; then
  step "end-to-end tests (32-bit delivery)" env E2E_ARCH=win32 tests/e2e/run_all.sh
else
  echo
  echo "=== end-to-end tests (32-bit delivery): NOT RUN: this kernel does not run 32-bit programs" \
    "(ia32 emulation off), so there is no 32-bit Wine here"
  skipped_steps+=("end-to-end tests (32-bit delivery)")
fi

echo
ran=$((15 - ${#skipped_steps[@]}))
not_run=""
if [ ${#skipped_steps[@]} -gt 0 ]; then
  echo "test.sh: not run on this machine: ${skipped_steps[*]}"
  not_run=", ${#skipped_steps[@]} not run"
fi
if [ ${#failed_steps[@]} -gt 0 ]; then
  echo "test.sh: failed steps: ${failed_steps[*]}"
  # The closing line counts the steps of this run.
  echo "steps: $((ran - ${#failed_steps[@]})) passed, ${#failed_steps[@]} failed$not_run"
  exit 1
fi
echo "test.sh: everything passed"
echo "steps: $ran passed, 0 failed$not_run"
