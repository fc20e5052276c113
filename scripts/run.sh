#!/usr/bin/env bash
# Builds the screen saver (x86_64) and starts it under Wine. With a usable $DISPLAY the screen
# runs there until a key or the mouse ends it. Without one it runs on a virtual display for a
# while and saves a screenshot every few seconds into build/run-shots/.
#
#   scripts/run.sh [--size WxH] [--seconds N] [--every S] [--virtual] [--no-setup] [-- ARGS]
#   scripts/run.sh --web [--no-setup]
#   scripts/run.sh --linux [--size WxH] [--seconds N] [--every S] [--virtual] [--no-setup] [-- ARGS]
#
#   --size WxH    size of the virtual display (default 1024x768)
#   --seconds N   how long the screen runs on the virtual display (default 20)
#   --every S     seconds between screenshots (default 4)
#   --virtual     use a virtual display even when $DISPLAY is set
#   --no-setup    skip scripts/setup.sh (everything is installed already)
#   -- ARGS       arguments for the screen saver instead of /s (for example -- /c)
#   --web         build the browser version (preset web) and serve its site on 127.0.0.1,
#                 opening a browser on it when there is a display; Ctrl-C stops the server
#   --linux       build the Linux program (preset linux) and run it natively in a window of
#                 its own (a key or the mouse ends it), on the display or a virtual one with
#                 screenshots as above; -- ARGS replaces no argument (for example -- -root).
#                 Its settings and added idioms are build/run/linux-config/pomuran-saver/
#
# Wine runs in a prefix of its own under build/run/ (not ~/.wine), with the Japanese code page
# and the Japanese font names mapped to the IPA fonts; the screen saver's user data folder is
# build/run/home/ルルカ工房/PomuRanScrData.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

size=1024x768
seconds=20
every=4
virtual=0
setup=1
web=0
linux=0
scr_args=(/s)
scr_args_given=0
while [ $# -gt 0 ]; do
  case "$1" in
    --size) size=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --every) every=$2; shift 2 ;;
    --virtual) virtual=1; shift ;;
    --no-setup) setup=0; shift ;;
    --web) web=1; shift ;;
    --linux) linux=1; shift ;;
    --) shift; scr_args=("$@"); scr_args_given=1; break ;;
    -h | --help) sed -n '2,25p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "run.sh: unknown argument $1 (see --help)" >&2; exit 2 ;;
  esac
done
[[ $size =~ ^[0-9]+x[0-9]+$ ]] || { echo "run.sh: --size must be WxH" >&2; exit 2; }
[[ $seconds =~ ^[0-9]+$ && $every =~ ^[0-9]+$ && $every -gt 0 ]] \
  || { echo "run.sh: --seconds and --every must be whole numbers, --every above 0" >&2; exit 2; }

if [ $setup = 1 ]; then "$here/scripts/setup.sh"; fi

if [ $web = 1 ]; then
  cd "$here"
  cmake --preset web >/dev/null
  cmake --build --preset web -j "${POMU_JOBS:-2}"
  [ -f build/web/site/index.html ] || { echo "run.sh: build/web/site/index.html was not built" >&2; exit 1; }
  # The server prints its address on its first line; the browser is opened on it.
  coproc server { exec node tests/web/serve.mjs --root build/web/site; }
  server_pid=$server_PID
  trap 'kill "$server_pid" 2>/dev/null || true' EXIT
  read -r line <&"${server[0]}" || { echo "run.sh: the web server did not start" >&2; exit 1; }
  echo "run.sh: $line (Ctrl-C stops it)"
  url=${line##* at }
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    if command -v xdg-open >/dev/null; then
      xdg-open "$url" >/dev/null 2>&1 &
    elif command -v chromium >/dev/null; then
      # Chromium refuses to run as root without --no-sandbox; its profile stays under build/.
      sandbox=(); [ "$(id -u)" = 0 ] && sandbox=(--no-sandbox)
      chromium "${sandbox[@]}" --user-data-dir="$here/build/run/web-profile" "$url" >/dev/null 2>&1 &
    else
      echo "run.sh: no browser found: open $url yourself"
    fi
  else
    echo "run.sh: no display: open $url in a browser"
  fi
  wait "$server_pid"
  exit $?
fi

# The display to run on: $DISPLAY when it is usable (and --virtual was not given), else a
# virtual one of --size (lib.sh's e2e_display). Sets use_virtual.
pick_display() {
  use_virtual=$virtual
  if [ $use_virtual = 0 ] && { [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; }; then
    use_virtual=1
  fi
  if [ $use_virtual = 1 ]; then
    e2e_display "$size"
    echo "run.sh: virtual display $DISPLAY ($size)"
  fi
}

# Runs the program ($1, then its arguments): on a real display until it ends (through
# $run_fg, a command put before it, or none); on the virtual one for --seconds with a
# screenshot every --every seconds, started by $run_bg (which prints the PID), then ended
# with a key.
run_program() {
  if [ $use_virtual = 0 ]; then
    echo "run.sh: starting $* on $DISPLAY (a key or the mouse ends it)"
    $run_fg "$@"
    return $?
  fi
  local shots="$here/build/run-shots" pid elapsed=0 n=0
  rm -rf "$shots"
  mkdir -p "$shots"
  echo "run.sh: running $* for ${seconds}s, a screenshot every ${every}s"
  pid=$($run_bg "$@")
  while [ $elapsed -lt "$seconds" ] && e2e_running "$pid"; do
    sleep "$every"
    elapsed=$((elapsed + every))
    n=$((n + 1))
    e2e_screenshot "$(printf '%s/shot-%03d-%ss.png' "$shots" "$n" "$elapsed")"
  done
  if e2e_running "$pid"; then
    xdotool key shift
    e2e_wait_exit "$pid" 10 >/dev/null || e2e_kill "$pid"
  else
    echo "run.sh: the program ended by itself after about ${elapsed}s"
  fi
  echo "run.sh: $n screenshots in $shots"
}

if [ $linux = 1 ]; then
  cd "$here"
  cmake --preset linux >/dev/null
  cmake --build --preset linux -j "${POMU_JOBS:-2}" --target pomuran_saver
  source "$here/tests/e2e/hack_lib.sh"
  [ -x "$POMU_HACK" ] || { echo "run.sh: $POMU_HACK was not built" >&2; exit 1; }
  E2E_DIR="$here/build/run"
  mkdir -p "$E2E_DIR/logs"
  export E2E_DIR XDG_CONFIG_HOME="$E2E_DIR/linux-config"
  trap _e2e_stop_display EXIT
  hack_args=()
  [ $scr_args_given = 1 ] && hack_args=("${scr_args[@]}")
  pick_display
  run_fg=""
  # e2e_hack_bg starts POMU_HACK itself: the program's name is left out.
  run_bg=_run_hack_bg
  _run_hack_bg() { shift; e2e_hack_bg "$@"; }
  run_program "$POMU_HACK" "${hack_args[@]}"
  exit $?
fi

cmake --preset win64 >/dev/null
cmake --build --preset win64 -j "${POMU_JOBS:-2}" --target pomuran_scr

source "$here/tests/e2e/lib.sh"
scr="$POMU_SCR"
[ -f "$scr" ] || { echo "run.sh: $scr was not built" >&2; exit 1; }

E2E_DIR="$here/build/run"
mkdir -p "$E2E_DIR/logs" "$E2E_DIR/home"
export E2E_DIR HOME="$E2E_DIR/home" WINEPREFIX="$E2E_DIR/prefix"
e2e_wine_environment

stop_all() {
  "$E2E_WINESERVER" -k >/dev/null 2>&1 || true
  _e2e_stop_display
}
trap stop_all EXIT

pick_display

# The prefix is kept between runs; it is made once (wineboot takes a while).
if [ ! -f "$WINEPREFIX/.pomu-ready" ]; then
  echo "run.sh: making the Wine prefix $WINEPREFIX"
  rm -rf "$WINEPREFIX"
  e2e_make_prefix "$E2E_DIR/logs/wineboot.log" || { cat "$E2E_DIR/logs/wineboot.log" >&2; exit 1; }
  touch "$WINEPREFIX/.pomu-ready"
fi

run_fg=$E2E_WINE
run_bg=e2e_wine_bg
run_program "$scr" "${scr_args[@]}"
