# End-to-end test library: runs the real Windows programs under Wine on a virtual X display.
# Source it from a test script (tests/e2e/<name>.sh):
#
#   #!/usr/bin/env bash
#   source "$(dirname "$0")/lib.sh"
#   e2e_begin my_test 1024x768          # fresh build/e2e/my_test/, Wine prefix, Xvfb
#   e2e_need "$POMU_SCR"                # stop with a failure when a program is missing
#   pid=$(e2e_wine_bg "$POMU_SCR" /s)
#   e2e_check "screen window appears" e2e_wait_window TPomuranScrForm 20
#   e2e_screenshot screen.png
#   e2e_check "no blue anywhere" test "$(e2e_colour_share screen.png 1024x768+0+0 '#0000FF')" = 0
#   xdotool key shift
#   e2e_check "shift ends the screen" e2e_wait_exit "$pid" 10
#   e2e_end                             # summary; non-zero when anything failed
#
# What Wine on Xvfb does differently from a Windows desktop (checked here):
#   - there is no window manager: keys go to the X window under the pointer unless a window
#     was focused (e2e_focus); a see-through window's transparent parts pass the pointer on;
#   - a window that appears under the resting pointer gets no mouse report: the first report
#     comes with the first movement;
#   - the drawing of a child window that belongs to another process is not shown (the
#     preview inside a host window can be checked by its window data, not by its pixels);
#   - a plain "wait" in a script is safe: Xvfb is not a job of the script.
#
# Session
#   e2e_begin <name> [WxH[xDEPTH] | --no-wine]
#       Wipes and creates build/e2e/<name>/ (E2E_DIR), with HOME=$E2E_DIR/home and
#       WINEPREFIX=$E2E_DIR/prefix, WINEDEBUG=-all,err+all, LC_ALL=ja_JP.UTF-8 (GetACP() = 932),
#       starts Xvfb on a free display of the given size (default 1024x768x24) and exports
#       DISPLAY, runs wineboot -i, maps the Japanese font names to the IPA fonts, sends Wine's
#       sound through ALSA (no PulseAudio server runs here), keeps one Wine session (the
#       wineserver, Wine's desktop and services) running until the script ends, and arranges
#       the clean-up on exit (Wine processes, wineserver, Xvfb). One prefix per script: reuse
#       it for all cases. Do not wait for the wineserver to exit ("wineserver -w"): it does
#       not end before the script does.
#       --no-wine makes only the folder (for checks that run no program).
#   e2e_display <WxH[xDEPTH]>
#       Replaces the virtual display by one of another size; the prefix stays, but every Wine
#       program still running is ended and the session starts again on the new display.
#   e2e_two_monitors <WxH> <WxH>
#       Replaces the display by two monitors side by side, the first the primary at (0, 0),
#       the second right of it: a nested Xephyr server with Xinerama (and without RandR, or
#       Wine sees one monitor) inside an Xvfb that holds it. DISPLAY is then Xephyr's; the
#       Wine session starts again on it. Screenshots show both monitors.
#   e2e_set_dpi <DPI>
#       Sets Wine's DPI (LogPixels: 96 = 100 %, 144 = 150 %, 192 = 200 %) and starts the Wine
#       session again so that programs read it.
#   e2e_make_prefix <log file>
#       Makes the prefix WINEPREFIX with the font mapping (e2e_begin does this; for scripts that
#       keep a prefix of their own, such as scripts/run.sh).
#   e2e_end
#       Prints "<name>: N passed, M failed" and returns non-zero when a check failed or none ran.
#
# Running programs (Windows paths are not needed: Unix paths work)
#   e2e_wine <program> [args...]      foreground; returns the program's exit code; killed after
#                                     E2E_TIMEOUT seconds (default 120, exit code 124)
#   e2e_wine_bg <program> [args...]   background; prints the PID (output in logs/bg-<PID>.out/.err)
#   e2e_bg_status <pid>               runs or exit code, and the tail of its stderr (for failures)
#   e2e_wait_exit <pid> [timeout=30]  waits until a background program ended; returns its exit
#                                     code, 124 when it still runs at the timeout
#   e2e_running <pid>                 true while the process runs
#   e2e_kill <pid>                    ends a background program
#   e2e_winpath <unix path>           prints the Windows path (Z:\...)
#   e2e_capture_sound [file.raw]      from now on, Wine's sound goes into this raw file (ALSA
#                                     file sink; default $E2E_DIR/capture.raw), so DirectSound
#                                     works; without it there is no sound card. Each opening
#                                     of the device appends to the file (a program that opens
#                                     it for each sound leaves all of them there)
#
# Windows (through the driver program wininfo.exe, see tests/e2e/programs/wininfo.cpp)
#   e2e_wait_window <title-or-class> [timeout=30]
#       Waits for a visible top-level window whose title or class is exactly the text; prints
#       its description line (hwnd=... class="..." rect=l,t,r,b size=WxH style=0x... ...).
#   e2e_wininfo <args...>             runs wininfo.exe (list, wait, close, send, metrics, cursor)
#   e2e_field <line> <key>            prints one field of a description line (e2e_field "$w" size)
#   e2e_focus <title>                 gives the X input focus to the visible window of that title.
#                                     There is no window manager on the virtual display, so
#                                     keys go to the window under the pointer unless a script
#                                     focuses a window the way a desktop activates it.
#
# The screen saver's screen
#   e2e_screen_start [args...]        starts $POMU_SCR (default /s) in the background and waits
#                                     for its visible screen window (TPomuranScrForm); sets
#                                     E2E_SCREEN_PID and E2E_SCREEN_WINDOW (the description line).
#                                     Call it directly, not in $(...)
#   e2e_screen_stop                   ends a screen still running (Shift, else kill); returns
#                                     its exit code
#   e2e_geometry <W> <H> [DPI=96]     sets the layout of a W x H screen: E2E_BAR_WIDTH (R),
#                                     E2E_WELL_LEFT/TOP/WIDTH/HEIGHT (inside of the well),
#                                     E2E_FRAME_LEFT/TOP/WIDTH/HEIGHT (well frame), E2E_TOP_ROW,
#                                     E2E_CELL (row height), E2E_BAR_LEFT (reading bars),
#                                     E2E_MEANING_LEFT; at a DPI other than 96 every length is
#                                     scaled by DPI / 96 (rounded) and rows are counted in
#                                     scaled cells
#
# Screen
#   e2e_screenshot <file.png>         screenshot of the whole display (relative: into E2E_DIR)
#   e2e_pixel X Y                     colour of one screen pixel as #RRGGBB
#   e2e_shot_pixels <file.png> X Y [X Y ...]   colours of pixels of a screenshot, one per line
#   e2e_colour_share <file.png> <WxH+X+Y> <#RRGGBB> [fuzz%=0]
#                                     percentage (0..100, rounded down) of the region's pixels
#                                     whose every channel is within fuzz% of the colour
#   e2e_is_grey <#RRGGBB> [spread=40] true for a grey (unsaturated, neither black nor white)
#   e2e_colour_near <#RRGGBB> <#RRGGBB> [tolerance=16]   true when every channel is that close
#
# Checks
#   e2e_check <description> <command...>   runs the command; its success is a pass, else a
#                                          failure with the command's output shown
#   e2e_pass <description> / e2e_fail <description> [detail]
#   e2e_need <file...>                     fails and ends the script when a file is missing
#   e2e_log <text>                         prints a note
#
# Variables (may be set before sourcing)
#   E2E_ARCH           win64 (default) or win32: which delivery is under test (linux: the
#                      Linux program, for the scripts built on tests/e2e/hack_lib.sh). With win32 the
#                      programs (screen saver, installer, drivers) come from the i686 build and
#                      run through the 32-bit loader in the same kind of 64-bit prefix (as a
#                      32-bit program runs on 64-bit Windows), and the test folders go under
#                      build/e2e-win32/. A script says which deliveries it is run for in a line
#                      "# e2e-arch: win64 win32" (without one: win64 only); run_all.sh reads it.
#   POMU_WIN64_BUILD   x86_64 build folder (default <repo>/build/win64)
#   POMU_WIN32_BUILD   i686 build folder (default <repo>/build/win32)
#   POMU_BUILD         the build under test: POMU_WIN64_BUILD, or POMU_WIN32_BUILD with win32
#   POMU_SCR           the screen saver (default $POMU_BUILD/ぽむらんセーバー.scr)
#   E2E_PROGRAMS       folder of the driver programs (default $POMU_BUILD)
#   E2E_ROOT           folder of all test folders (default <repo>/build/e2e, or
#                      <repo>/build/e2e-win32 with win32)
#   E2E_KEEP_PREFIX=1  keep the Wine prefix after a passing script (it is ~700 MB; a failing
#                      script always keeps it for inspection)
#   E2E_WINE64_LOADER  the 64-bit Wine loader (default: wine64 on the PATH, else
#                      /usr/lib/wine/wine64); E2E_WINE_LOADER the loader of the delivery's
#                      programs (the same with win64; /usr/lib/wine/wine with win32). Scripts
#                      run them through E2E_WINE64 / E2E_WINE (see "Wine loaders" below)
# Set by e2e_begin: E2E_NAME, E2E_DIR, E2E_HOME (= HOME), E2E_WINDOWS (the Windows folder),
# E2E_USERDATA (HOME/ルルカ工房/PomuRanScrData), E2E_WIDTH, E2E_HEIGHT, DISPLAY, WINEPREFIX.

E2E_REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
E2E_ARCH=${E2E_ARCH:-win64}
POMU_WIN64_BUILD=${POMU_WIN64_BUILD:-$E2E_REPO/build/win64}
POMU_WIN32_BUILD=${POMU_WIN32_BUILD:-$E2E_REPO/build/win32}
case "$E2E_ARCH" in
  win64) POMU_BUILD=${POMU_BUILD:-$POMU_WIN64_BUILD}; E2E_ROOT=${E2E_ROOT:-$E2E_REPO/build/e2e} ;;
  win32) POMU_BUILD=${POMU_BUILD:-$POMU_WIN32_BUILD}; E2E_ROOT=${E2E_ROOT:-$E2E_REPO/build/e2e-win32} ;;
  # The Linux program (preset linux): the scripts that source hack_lib.sh.
  linux) POMU_BUILD=${POMU_BUILD:-$E2E_REPO/build/linux}; E2E_ROOT=${E2E_ROOT:-$E2E_REPO/build/e2e-linux} ;;
  *) echo "lib.sh: E2E_ARCH must be win64, win32 or linux, not '$E2E_ARCH'" >&2; exit 2 ;;
esac
POMU_SCR=${POMU_SCR:-$POMU_BUILD/ぽむらんセーバー.scr}
E2E_PROGRAMS=${E2E_PROGRAMS:-$POMU_BUILD}
# Absolute paths, so that a script may change its folder.
POMU_WIN64_BUILD=$(realpath -m "$POMU_WIN64_BUILD")
POMU_WIN32_BUILD=$(realpath -m "$POMU_WIN32_BUILD")
POMU_BUILD=$(realpath -m "$POMU_BUILD")
POMU_SCR=$(realpath -m "$POMU_SCR")
E2E_PROGRAMS=$(realpath -m "$E2E_PROGRAMS")
E2E_TIMEOUT=${E2E_TIMEOUT:-120}
export E2E_ARCH POMU_WIN64_BUILD POMU_WIN32_BUILD POMU_BUILD POMU_SCR

E2E_PASSED=0
E2E_FAILED=0
_E2E_XVFB_PID=""

# Debian's wine64 package puts the loader in /usr/lib/wine; the "wine" package adds wrappers.
_e2e_first_command() {
  local c
  for c in "$@"; do
    if command -v "$c" >/dev/null 2>&1; then command -v "$c"; return 0; fi
  done
  return 1
}
# Wine loaders. The prefix is always made by the 64-bit loader (a 64-bit Windows); the 32-bit
# delivery's programs, and the tools a script runs beside them (reg), go through the 32-bit
# loader, so they see the 32-bit view of the registry as a 32-bit program on Windows does.
#
# Scripts run Wine as "$E2E_WINE" / "$E2E_WINE64": the small wrappers in tests/e2e/loader/,
# which start the loader (E2E_WINE_LOADER / E2E_WINE64_LOADER) with address-space
# randomisation off (setarch -R; Wine's own child processes inherit it). Debian's Wine 8 has
# no preloader, so nothing reserves Wine's fixed addresses before the loader's heap is placed,
# and the kernel here puts that heap anywhere in the 1 GB above the loader (0x7d000000). About
# one start in a few thousand, the heap covers 0x7ffe0000, where Wine must map the shared
# user data: the start then ends at once with exit code 1
#   err:virtual:virtual_alloc_first_teb wine: failed to map the shared user data: c0000018
# (a message WINEDEBUG=-all hides). Without randomisation the heap starts right after the
# loader, far below that address.
E2E_WINE64_LOADER=${E2E_WINE64_LOADER:-$(_e2e_first_command wine64 /usr/lib/wine/wine64 wine || echo wine64)}
if [ "$E2E_ARCH" = win32 ]; then
  E2E_WINE_LOADER=${E2E_WINE_LOADER:-$(_e2e_first_command /usr/lib/wine/wine wine || echo wine)}
else
  E2E_WINE_LOADER=${E2E_WINE_LOADER:-$E2E_WINE64_LOADER}
fi
export E2E_WINE64_LOADER E2E_WINE_LOADER
E2E_WINE64=$E2E_REPO/tests/e2e/loader/wine64
E2E_WINE=$E2E_REPO/tests/e2e/loader/wine
E2E_WINESERVER=${E2E_WINESERVER:-$(_e2e_first_command wineserver /usr/lib/wine/wineserver64 /usr/lib/wine/wineserver || echo wineserver)}

e2e_log() { echo "# $*"; }

e2e_pass() {
  E2E_PASSED=$((E2E_PASSED + 1))
  echo "ok - $1"
}

e2e_fail() {
  E2E_FAILED=$((E2E_FAILED + 1))
  echo "FAIL - $1"
  if [ -n "${2:-}" ]; then printf '%s\n' "$2" | sed 's/^/    /'; fi
  return 0
}

e2e_check() {
  local description=$1; shift
  local out rc
  out=$(mktemp "${E2E_DIR:-/tmp}/.check.XXXXXX")
  "$@" >"$out" 2>&1
  rc=$?
  if [ $rc = 0 ]; then
    e2e_pass "$description"
  else
    e2e_fail "$description" "$(printf 'command: %s (exit %s)\n' "$*" "$rc"; tail -n 20 "$out")"
  fi
  rm -f "$out"
  return $rc
}

e2e_need() {
  local f missing=0
  for f in "$@"; do
    if [ ! -e "$f" ]; then e2e_fail "required file exists: $f"; missing=1; fi
  done
  if [ $missing = 1 ]; then e2e_end; exit 1; fi
}

e2e_end() {
  local total=$((E2E_PASSED + E2E_FAILED))
  echo "${E2E_NAME:-e2e}: $E2E_PASSED passed, $E2E_FAILED failed"
  if [ "$E2E_FAILED" -gt 0 ]; then return 1; fi
  if [ "$total" = 0 ]; then echo "${E2E_NAME:-e2e}: no check ran"; return 1; fi
  return 0
}

_e2e_cleanup() {
  local status=$?
  if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
    "$E2E_WINESERVER" -k >/dev/null 2>&1 || true
  fi
  _e2e_stop_display
  if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ] && [ "${E2E_KEEP_PREFIX:-0}" != 1 ] \
    && [ "$status" = 0 ] && [ "$E2E_FAILED" = 0 ]; then
    rm -rf "$WINEPREFIX"
  fi
}

_e2e_stop_display() {
  if [ -n "${_E2E_XEPHYR_PID:-}" ]; then
    kill "$_E2E_XEPHYR_PID" >/dev/null 2>&1 || true
    _E2E_XEPHYR_PID=""
  fi
  if [ -n "$_E2E_XVFB_PID" ]; then
    kill "$_E2E_XVFB_PID" >/dev/null 2>&1 || true
    local i
    for i in $(seq 50); do
      kill -0 "$_E2E_XVFB_PID" 2>/dev/null || break
      sleep 0.1
    done
    _E2E_XVFB_PID=""
  fi
}

e2e_display() {
  local size=$1
  case "$size" in
    *x*x*) ;;
    *x*) size="${size}x24" ;;
    *) echo "e2e_display: size must be WxH or WxHxDEPTH, got '$size'" >&2; return 2 ;;
  esac
  # Wine's desktop process holds on to the old display: end every Wine process first.
  if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
    "$E2E_WINESERVER" -k >/dev/null 2>&1 || true
    "$E2E_WINESERVER" -w >/dev/null 2>&1 || true
  fi
  _e2e_stop_display
  local fdfile="$E2E_DIR/.display" i
  : >"$fdfile"
  # -displayfd picks the first free display number and writes it once the server is ready,
  # so several test runs on one machine never collide.
  # Started from a subshell, so it is no job of the script and a plain "wait" ignores it.
  (Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp 3>"$fdfile" >"$E2E_DIR/logs/xvfb.log" 2>&1 &
   echo $! >"$E2E_DIR/.xvfb.pid")
  _E2E_XVFB_PID=$(cat "$E2E_DIR/.xvfb.pid")
  for i in $(seq 100); do
    [ -s "$fdfile" ] && break
    sleep 0.1
  done
  if [ ! -s "$fdfile" ]; then
    echo "e2e_display: Xvfb did not start" >&2
    cat "$E2E_DIR/logs/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$(tr -dc 0-9 <"$fdfile")"
  E2E_WIDTH=${size%%x*}
  local rest=${size#*x}
  E2E_HEIGHT=${rest%%x*}
  export E2E_WIDTH E2E_HEIGHT
  # Park the pointer in a known place so the first mouse report of a window is predictable.
  xdotool mousemove $((E2E_WIDTH - 1)) $((E2E_HEIGHT - 1)) >/dev/null 2>&1 || true
  # A script that changes the display size keeps its running Wine session (see e2e_begin).
  if [ -n "${WINEPREFIX:-}" ] && [ -f "$WINEPREFIX/system.reg" ]; then
    e2e_wine_session || { echo "e2e_display: the Wine session did not start" >&2; return 1; }
  fi
}

_E2E_XEPHYR_PID=""
e2e_two_monitors() {
  local first=$1 second=$2
  local w1=${first%%x*} h1=${first#*x} w2=${second%%x*} h2=${second#*x}
  local hh=$((h1 > h2 ? h1 : h2))
  e2e_display "$((w1 + w2 + 16))x$((hh + 16))" || return 1
  "$E2E_WINESERVER" -k >/dev/null 2>&1 || true
  "$E2E_WINESERVER" -w >/dev/null 2>&1 || true
  local fdfile="$E2E_DIR/.xephyr-display" i
  : >"$fdfile"
  (Xephyr -displayfd 3 +xinerama -extension RANDR -screen "$first" -screen "$second" -nolisten tcp \
     3>"$fdfile" >"$E2E_DIR/logs/xephyr.log" 2>&1 &
   echo $! >"$E2E_DIR/.xephyr.pid")
  _E2E_XEPHYR_PID=$(cat "$E2E_DIR/.xephyr.pid")
  for i in $(seq 100); do
    [ -s "$fdfile" ] && break
    sleep 0.1
  done
  if [ ! -s "$fdfile" ]; then
    echo "e2e_two_monitors: Xephyr did not start" >&2
    cat "$E2E_DIR/logs/xephyr.log" >&2
    return 1
  fi
  export DISPLAY=":$(tr -dc 0-9 <"$fdfile")"
  E2E_WIDTH=$((w1 + w2))
  E2E_HEIGHT=$hh
  export E2E_WIDTH E2E_HEIGHT
  xdotool mousemove $((w1 - 1)) $((h1 - 1)) >/dev/null 2>&1 || true
  e2e_wine_session || { echo "e2e_two_monitors: the Wine session did not start" >&2; return 1; }
}

e2e_set_dpi() {
  "$E2E_WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f \
    >>"$E2E_DIR/logs/dpi.log" 2>&1 || return 1
  "$E2E_WINESERVER" -k >/dev/null 2>&1 || true
  "$E2E_WINESERVER" -w >/dev/null 2>&1 || true
  e2e_wine_session
}

e2e_begin() {
  E2E_NAME=$1
  local size=${2:-1024x768x24}
  E2E_DIR="$E2E_ROOT/$E2E_NAME"
  # A previous run that was killed may have left its wineserver behind.
  if [ -d "$E2E_DIR/prefix" ]; then
    WINEPREFIX="$E2E_DIR/prefix" "$E2E_WINESERVER" -k >/dev/null 2>&1 || true
  fi
  rm -rf "$E2E_DIR"
  mkdir -p "$E2E_DIR/logs"
  export E2E_NAME E2E_DIR
  trap _e2e_cleanup EXIT
  trap 'exit 130' INT TERM
  echo "# $E2E_NAME: $E2E_DIR"
  [ "$size" = --no-wine ] && return 0

  export HOME="$E2E_DIR/home"
  export WINEPREFIX="$E2E_DIR/prefix"
  E2E_HOME="$HOME"
  E2E_WINDOWS="$WINEPREFIX/drive_c/windows"
  E2E_USERDATA="$HOME/ルルカ工房/PomuRanScrData"
  export E2E_HOME E2E_WINDOWS E2E_USERDATA
  mkdir -p "$HOME"
  e2e_wine_environment

  e2e_display "$size" || { e2e_fail "virtual display starts"; exit 1; }
  if ! e2e_make_prefix "$E2E_DIR/logs/wineboot.log"; then
    e2e_fail "wineboot -i" "$(tail -n 20 "$E2E_DIR/logs/wineboot.log")"
    exit 1
  fi
  e2e_wine_session || { e2e_fail "Wine session starts"; exit 1; }
}

# Starts the prefix's wineserver for the rest of the script and brings up Wine's desktop and
# services with a first small program. Left to itself, wineserver shuts the prefix down
# about 1.5 s after its last program ended and starts it all again with the next one; in a
# running session each program starts faster. (Starts that ended at once with exit code 1
# and no output were once put down to those restarts; that symptom is the loader's address
# clash described at "Wine loaders", which comes in a running session as well.)
e2e_wine_session() {
  "$E2E_WINESERVER" -p || return 1
  if [ -f "$E2E_PROGRAMS/wininfo.exe" ]; then
    e2e_wine "$E2E_PROGRAMS/wininfo.exe" metrics >/dev/null 2>&1 || true
  fi
}

# The Wine environment of every run: Japanese code page, no Mono or Gecko installer dialogs
# while a prefix is made, and only Wine's error messages (no fixme lines): a start that Wine
# ends at once then says why in its log. In a whole run they are a handful of lines, nearly
# all from wineboot. E2E_WINEDEBUG replaces the setting (for example +process,+server).
e2e_wine_environment() {
  export WINEDEBUG=${E2E_WINEDEBUG:--all,err+all}
  export LC_ALL=ja_JP.UTF-8 LANG=ja_JP.UTF-8
  export WINEDLLOVERRIDES="mscoree,mshtml="
}

# Makes the prefix WINEPREFIX (for the current HOME and DISPLAY) and maps the Japanese font
# names the programs ask for to the IPA fonts. Output goes to the log file given.
e2e_make_prefix() {
  local log=$1 pair
  e2e_wine_environment
  "$E2E_WINE64" wineboot -i >"$log" 2>&1 || return 1
  "$E2E_WINESERVER" -w
  for pair in 'ＭＳ Ｐ明朝=IPAPMincho' 'ＭＳ Ｐゴシック=IPAPGothic' \
              'ＭＳ 明朝=IPAMincho' 'ＭＳ ゴシック=IPAGothic'; do
    "$E2E_WINE" reg add 'HKCU\Software\Wine\Fonts\Replacements' \
      /v "${pair%%=*}" /d "${pair#*=}" /f >>"$log" 2>&1 || return 1
  done
  # Sound goes through ALSA, the sound system these machines have. Left to itself, Wine
  # first looks for a PulseAudio server, which they do not run, and that failed search
  # costs every program that opens a sound device about 50 ms of CPU at start.
  "$E2E_WINE" reg add 'HKCU\Software\Wine\Drivers' /v Audio /d alsa /f >>"$log" 2>&1 || return 1
  "$E2E_WINESERVER" -w
}

e2e_wine() {
  timeout -k 5 "$E2E_TIMEOUT" "$E2E_WINE" "$@"
}

e2e_wine_bg() {
  local base
  base=$(mktemp "$E2E_DIR/logs/bg.XXXXXX")
  # The wrapper waits for the program so that its exit code can be read later.
  (
    "$E2E_WINE" "$@" >"$base.out" 2>"$base.err" </dev/null &
    p=$!
    echo "$p" >"$base.pid"
    ln -sf "$base.out" "$E2E_DIR/logs/bg-$p.out"
    ln -sf "$base.err" "$E2E_DIR/logs/bg-$p.err"
    wait "$p"
    echo $? >"$E2E_DIR/logs/rc.$p"
  ) >/dev/null 2>&1 &
  local i pid shell
  for i in $(seq 100); do
    [ -s "$base.pid" ] && break
    sleep 0.05
  done
  pid=$(cat "$base.pid")
  # The PID is known as soon as the subshell has forked: until the copy of this shell has
  # become the Wine loader, /proc/PID shows the script, not the program.
  shell=$(readlink "/proc/$$/exe")
  for i in $(seq 200); do
    [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$shell" ] || break
    sleep 0.01
  done
  echo "$pid"
}

# e2e_bg_status <pid>: how a background program stands, for a failure message: "runs", or its
# exit code, then the last lines of what it wrote to stderr.
e2e_bg_status() {
  local pid=$1 i
  if e2e_running "$pid"; then
    echo "PID $pid runs"
  else
    # The subshell that waited for it writes the code a moment after the end.
    for i in $(seq 20); do
      [ -s "$E2E_DIR/logs/rc.$pid" ] && break
      sleep 0.05
    done
    echo "PID $pid ended with exit code $(cat "$E2E_DIR/logs/rc.$pid" 2>/dev/null || echo '?')"
  fi
  if [ -s "$E2E_DIR/logs/bg-$pid.err" ]; then
    echo "its stderr ends:"
    tail -n 10 "$E2E_DIR/logs/bg-$pid.err"
  else
    echo "its stderr is empty"
  fi
}

e2e_running() {
  [ -n "${1:-}" ] && kill -0 "$1" 2>/dev/null
}

e2e_wait_exit() {
  local pid=$1 timeout=${2:-30} i
  local steps=$((timeout * 10))
  for ((i = 0; i < steps; i++)); do
    e2e_running "$pid" || break
    sleep 0.1
  done
  if e2e_running "$pid"; then
    echo "process $pid still runs after ${timeout}s"
    return 124
  fi
  for i in $(seq 50); do
    [ -s "$E2E_DIR/logs/rc.$pid" ] && break
    sleep 0.05
  done
  local rc
  rc=$(cat "$E2E_DIR/logs/rc.$pid" 2>/dev/null || echo 0)
  return "$rc"
}

e2e_kill() {
  local pid=$1 i
  e2e_running "$pid" || return 0
  kill "$pid" 2>/dev/null
  for i in $(seq 30); do
    e2e_running "$pid" || return 0
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null || true
}

e2e_winpath() {
  local p
  p=$(realpath -m "$1")
  printf 'Z:%s\n' "${p//\//\\}"
}

e2e_capture_sound() {
  local file=${1:-$E2E_DIR/capture.raw}
  cat >"$HOME/.asoundrc" <<EOF
pcm.!default { type file; slave.pcm "null"; file "$file"; format "raw"; truncate false }
EOF
}

e2e_wininfo() {
  local exe="$E2E_PROGRAMS/wininfo.exe"
  if [ ! -f "$exe" ]; then
    echo "e2e_wininfo: $exe is not built" >&2
    return 2
  fi
  local out rc=0
  out=$(e2e_wine "$exe" "$@") || rc=$?
  [ -z "$out" ] || printf '%s\n' "$out"
  return "$rc"
}

e2e_wait_window() {
  local name=$1 timeout=${2:-30}
  e2e_wininfo wait --name "$name" --visible --timeout "$timeout"
}

e2e_field() {
  # Description lines are key=value pairs; quoted values may hold blanks.
  local line=$1 key=$2
  if [[ $line =~ (^|[[:space:]])$key=\"([^\"]*)\" ]]; then
    printf '%s\n' "${BASH_REMATCH[2]}"
  elif [[ $line =~ (^|[[:space:]])$key=([^[:space:]]*) ]]; then
    printf '%s\n' "${BASH_REMATCH[2]}"
  else
    return 1
  fi
}

e2e_focus() {
  local id
  id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
  [ -n "$id" ] || { echo "e2e_focus: no visible X window named '$1'"; return 1; }
  xdotool windowfocus "$id"
}

# A length of the 96-DPI layout at another DPI, rounded to the nearest pixel.
_e2e_scaled() { echo $((($1 * $2 + 48) / 96)); }

e2e_geometry() {
  local w=$1 h=$2 dpi=${3:-96}
  local cell side gap
  cell=$(_e2e_scaled 50 "$dpi")
  side=$(_e2e_scaled 15 "$dpi")
  gap=$(_e2e_scaled 10 "$dpi")
  E2E_CELL=$cell
  E2E_BAR_LEFT=$(_e2e_scaled 20 "$dpi")
  E2E_BAR_WIDTH=$(((w - $(_e2e_scaled 250 "$dpi")) / 3))
  E2E_WELL_LEFT=$((E2E_BAR_LEFT + E2E_BAR_WIDTH + gap))
  E2E_WELL_WIDTH=$((4 * cell))
  local rows=$(((h - $(_e2e_scaled 100 "$dpi")) / cell))
  E2E_WELL_HEIGHT=$((rows * cell))
  E2E_WELL_TOP=$((h - E2E_WELL_HEIGHT - gap))
  E2E_FRAME_LEFT=$((E2E_WELL_LEFT - side))
  E2E_FRAME_TOP=$E2E_WELL_TOP
  E2E_FRAME_WIDTH=$((E2E_WELL_WIDTH + 2 * side))
  E2E_FRAME_HEIGHT=$((E2E_WELL_HEIGHT + gap))
  E2E_MEANING_LEFT=$((E2E_FRAME_LEFT + E2E_FRAME_WIDTH))
  E2E_TOP_ROW=$((rows - 1))
}

E2E_SCREEN_PID=""
E2E_SCREEN_WINDOW=""
e2e_screen_start() {
  [ $# -gt 0 ] || set -- /s
  E2E_SCREEN_PID=$(e2e_wine_bg "$POMU_SCR" "$@")
  E2E_SCREEN_WINDOW=$(e2e_wininfo wait --class TPomuranScrForm --visible --timeout 30)
  if [ -z "$E2E_SCREEN_WINDOW" ] && ! e2e_running "$E2E_SCREEN_PID"; then
    # The caller's checks fail on the missing window; this says how the program ended.
    e2e_log "the screen program ended without showing its window:"
    e2e_bg_status "$E2E_SCREEN_PID" | sed 's/^/#   /'
  fi
  return 0
}

e2e_screen_stop() {
  local pid=$E2E_SCREEN_PID
  E2E_SCREEN_PID=""
  [ -n "$pid" ] || return 0
  if e2e_running "$pid"; then
    e2e_focus "ぽむらんセーバー" >/dev/null 2>&1
    xdotool key shift
    e2e_wait_exit "$pid" 10 >/dev/null && return 0
    e2e_kill "$pid"
    return 124
  fi
  e2e_wait_exit "$pid" 1
}

e2e_screenshot() {
  local file=$1
  case "$file" in /*) ;; *) file="$E2E_DIR/$file" ;; esac
  mkdir -p "$(dirname "$file")"
  import -window root "$file"
}

e2e_pixel() {
  import -window root -crop "1x1+$1+$2" +repage -depth 8 txt:- 2>/dev/null \
    | grep -o '#[0-9A-Fa-f]\{6\}' | head -n 1
}

e2e_shot_pixels() {
  local file=$1; shift
  case "$file" in /*) ;; *) file="$E2E_DIR/$file" ;; esac
  local format=""
  while [ $# -ge 2 ]; do
    format="$format%[hex:p{$1,$2}]\n"
    shift 2
  done
  convert "$file" -depth 8 -format "$format" info: | sed 's/^\(......\).*/#\1/'
}

e2e_colour_share() {
  local file=$1 region=$2 colour=$3 fuzz=${4:-0}
  case "$file" in /*) ;; *) file="$E2E_DIR/$file" ;; esac
  # Per pixel the largest channel difference to the colour; white where it is within the fuzz.
  convert "$file" -crop "$region" +repage -alpha off \
    \( +clone -fill "$colour" -colorize 100 \) -compose difference -composite \
    -separate -evaluate-sequence max -threshold "$fuzz%" -negate \
    -format '%[fx:floor(mean*100)]\n' info:
}

_e2e_rgb() {
  local c=${1#\#}
  echo $((16#${c:0:2})) $((16#${c:2:2})) $((16#${c:4:2}))
}

e2e_is_grey() {
  local spread=${2:-40} r g b
  read -r r g b < <(_e2e_rgb "$1") || return 1
  local max=$r min=$r
  for v in $g $b; do
    [ "$v" -gt "$max" ] && max=$v
    [ "$v" -lt "$min" ] && min=$v
  done
  [ $((max - min)) -le "$spread" ] && [ "$max" -ge 40 ] && [ "$min" -le 235 ]
}

e2e_colour_near() {
  local tol=${3:-16} r1 g1 b1 r2 g2 b2
  read -r r1 g1 b1 < <(_e2e_rgb "$1") || return 1
  read -r r2 g2 b2 < <(_e2e_rgb "$2") || return 1
  local d
  for d in $((r1 - r2)) $((g1 - g2)) $((b1 - b2)); do
    [ "${d#-}" -le "$tol" ] || return 1
  done
}
