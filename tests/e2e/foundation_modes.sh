#!/usr/bin/env bash
# Mode dispatch of the real screen saver under Wine: which first arguments start the screen,
# the preview or the settings dialog, which end at once without a window, and the preview
# inside a host window (preview_host.exe plays the display settings' little monitor).
#
#   tests/e2e/foundation_modes.sh     (E2E_ARCH=win32: the i686 delivery; see lib.sh)
# e2e-arch: win64 win32
source "$(dirname "$0")/lib.sh"

SCR_EXE=$(basename "$POMU_SCR")
SETTINGS_TITLE="ぽむらんセーバーの設定"

e2e_begin foundation_modes 1024x768
e2e_need "$POMU_SCR" "$E2E_PROGRAMS/wininfo.exe" "$E2E_PROGRAMS/preview_host.exe"

# Runs the screen saver in the foreground; it must end by itself within 20 s with the code.
ends_with_code() {
  local expected=$1; shift
  local rc
  E2E_TIMEOUT=20 e2e_wine "$POMU_SCR" "$@"
  rc=$?
  echo "exit code $rc"
  [ "$rc" = "$expected" ]
}

ends_with_failure() {
  local rc
  E2E_TIMEOUT=20 e2e_wine "$POMU_SCR" "$@"
  rc=$?
  echo "exit code $rc"
  [ "$rc" != 0 ] && [ "$rc" != 124 ] && [ "$rc" != 137 ]
}

# ---------------------------------------------------------------- arguments of no mode
for arg in /s1 /S1 /p:4711 -s /a /sx; do
  e2e_check "'$arg' opens nothing and ends at once with exit code 0" ends_with_code 0 "$arg"
done
e2e_check "'/p' without a handle ends with a failure code and no window" ends_with_failure /p
e2e_check "'/p abc' (not a number) ends with a failure code and no window" ends_with_failure /p abc
e2e_check "'/p 12x' (not entirely a number) ends with a failure code and no window" \
  ends_with_failure /p 12x
e2e_check "'/p 4711' (a number that names no window) ends at once with a failure code" ends_with_failure /p 4711

# ---------------------------------------------------------------- screen mode
for arg in /s /S; do
  xdotool mousemove 900 200
  e2e_screen_start "$arg"
  e2e_check "'$arg' shows the screen window" test -n "$E2E_SCREEN_WINDOW"
  e2e_check "'$arg': the screen ends on a key" e2e_screen_stop
done

# ---------------------------------------------------------------- settings mode
# The settings dialog is the only visible window of the process (the picture list dialog is
# made hidden), and closing it ends the process.
settings_case() {
  local label=$1; shift
  local pid windows
  pid=$(e2e_wine_bg "$POMU_SCR" "$@")
  if ! windows=$(e2e_wininfo wait --title "$SETTINGS_TITLE" --visible --timeout 30); then
    e2e_fail "$label opens the settings dialog" "$windows"
    e2e_kill "$pid"
    return
  fi
  e2e_pass "$label opens the settings dialog"
  sleep 1
  windows=$(e2e_wininfo list --exe "$SCR_EXE" --visible)
  e2e_check "$label: the settings dialog is the only visible window" \
    test "$(grep -c . <<<"$windows")" = 1
  [ "$label" = "/c" ] && e2e_screenshot settings.png
  e2e_wininfo close --title "$SETTINGS_TITLE" >/dev/null
  e2e_check "$label: closing the settings dialog ends the process" e2e_wait_exit "$pid" 15
  e2e_kill "$pid"
}
settings_case "/c" /c
settings_case "/C" /C
settings_case "/c:1234" /c:1234
settings_case "/cx" /cx
settings_case "no argument"

# ---------------------------------------------------------------- preview mode
# preview_host prints one "ok - ..." or "FAIL - ..." line per check; each becomes a check here.
preview_case() {
  local label=$1; shift
  local out="$E2E_DIR/logs/preview-${label//[^a-zA-Z0-9]/_}.out" rc line
  e2e_wine "$E2E_PROGRAMS/preview_host.exe" "$POMU_SCR" "$@" >"$out" 2>&1
  rc=$?
  while IFS= read -r line; do
    case "$line" in
      "ok - "*) e2e_pass "$label: ${line#ok - }" ;;
      "FAIL - "*) e2e_fail "$label: ${line#FAIL - }" ;;
    esac
  done <"$out"
  e2e_check "$label: preview_host ran all its checks (exit $rc)" test "$rc" = 0
}
preview_case "preview /p in 152x112" --size 152x112 --args "/p {hwnd}"
preview_case "preview /P in 200x150" --size 200x150 --pos 300,200 --args "/P {hwnd}"
# With a border the host's window is larger than its client area: the preview takes the
# window's size (right - left by bottom - top of GetWindowRect).
preview_case "preview in a bordered 240x180 host" --size 240x180 --border --args "/p {hwnd}"

e2e_end
