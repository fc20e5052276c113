#!/usr/bin/env bash
# The Debian package of the Linux screen saver: built by scripts/make-deb.sh from the linux
# build, checked by lintian (no error) and desktop-file-validate (both .desktop files), then
# installed into the system (apt-get, so Debian's packages it depends on come too) and run
# by the real xscreensaver as an unprivileged user, since xscreensaver starts no hack as
# root: activation starts the hack in xscreensaver's window and the game is on screen;
# deactivation ends it; the menu entry's command opens the settings dialog. The package is
# removed again at the end; one that was installed before the test is replaced by the build
# under test and stays installed.
#
#   E2E_ARCH=linux tests/e2e/run_all.sh linux_package    (root or sudo: it installs the package)
# e2e-arch: linux
# e2e-timeout: 600
source "$(dirname "$0")/hack_lib.sh"
e2e_hack_begin linux_package 1024x768
e2e_need "$POMU_BUILD/pomuran-saver" "$POMU_BUILD/pomuran-saver-settings"
SUDO=""
[ "$(id -u)" = 0 ] || SUDO=sudo
APT=($SUDO apt-get -o DPkg::Lock::Timeout=900 -y -qq --no-install-recommends)
# wait_for <seconds> <command...>: until the command succeeds.
wait_for() {
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ $SECONDS -lt $end ] || return 1
    sleep 0.2
  done
}

# make-deb.sh packages build/linux; a test of another build packages nothing else.
deb=$("$E2E_REPO/scripts/make-deb.sh" --no-build 2>"$E2E_DIR/logs/make-deb.err") || true
deb=$E2E_REPO/$deb
e2e_check "make-deb.sh builds the package" test -f "$deb"
[ -f "$deb" ] || { cat "$E2E_DIR/logs/make-deb.err"; e2e_end; exit 1; }

# lintian runs as root with a warning only (on stderr); its errors fail.
e2e_check "lintian reports no error" lintian --fail-on error "$deb"
ROOT="$E2E_DIR/root"
dpkg-deb -x "$deb" "$ROOT"
e2e_check "desktop-file-validate accepts the screen savers' entry" \
  desktop-file-validate "$ROOT/usr/share/applications/screensavers/pomuran-saver.desktop"
e2e_check "desktop-file-validate accepts the settings' menu entry" \
  desktop-file-validate "$ROOT/usr/share/applications/pomuran-saver-settings.desktop"
xml_names_hack() {
  /usr/bin/python3 - "$ROOT/usr/share/xscreensaver/config/pomuran-saver.xml" <<'EOF'
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
assert root.tag == "screensaver" and root.get("name") == "pomuran-saver", root.attrib
assert root.find("command").get("arg") == "-root"
assert "pomuran-saver --settings" in root.find("_description").text
EOF
}
e2e_check "the xscreensaver XML names the hack and says where its settings are" xml_names_hack
e2e_check "the man page is in section 6 and renders without warnings" \
  sh -c "[ -z \"\$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l '$ROOT/usr/share/man/man6/pomuran-saver.6.gz' 2>&1 >/dev/null)\" ]"
e2e_check "the package depends on a General MIDI SoundFont" \
  sh -c "dpkg-deb -f '$deb' Depends | grep -q 'sf2-soundfont-gm'"

# ---- installed: the real xscreensaver runs it ----
# One test at a time installs and removes the package on this machine (other work trees run
# the same test).
exec 9>/tmp/pomuran-saver-package-test.lock
flock -w 600 9 || { e2e_fail "the package test's lock is free within 10 minutes"; e2e_end; exit 1; }
was_installed=0
dpkg-query -W -f='${Status}' pomuran-saver 2>/dev/null | grep -q "install ok installed" && was_installed=1
remove_package() {
  [ $was_installed = 1 ] || "${APT[@]}" purge pomuran-saver >>"$E2E_DIR/logs/apt.log" 2>&1 || true
}
trap 'remove_package; _e2e_hack_cleanup' EXIT
e2e_check "the package installs with its dependencies" "${APT[@]}" install "$deb"
e2e_check "the hack is in xscreensaver's folder" test -x /usr/libexec/xscreensaver/pomuran-saver
e2e_check "the installed hack finds its data in /usr/share/pomuran-saver" \
  sh -c "HOME='$E2E_DIR' pomuran-saver --print-settings | grep -qx 'Picture0=/usr/share/pomuran-saver/PomuranScrData.Haikei.bmp'"

SAVER_HOME="$E2E_DIR/saver-home"
mkdir -p "$SAVER_HOME"
cat >"$SAVER_HOME/.xscreensaver" <<'EOF'
mode:		one
selected:	0
timeout:	1:00:00
lock:		False
fade:		False
unfade:		False
splash:		False
dpmsEnabled:	False
programs:	"ぽむらんセーバー"  pomuran-saver -root \n
EOF
chown -R nobody "$SAVER_HOME"
as_saver() { runuser -u nobody -- env HOME="$SAVER_HOME" DISPLAY="$DISPLAY" LANG=ja_JP.UTF-8 "$@"; }
(as_saver xscreensaver -no-splash >"$E2E_DIR/logs/xscreensaver.log" 2>&1 & echo $! >"$E2E_DIR/.xscreensaver.pid")
saver_pid=$(cat "$E2E_DIR/.xscreensaver.pid")
trap 'kill $saver_pid 2>/dev/null; remove_package; _e2e_hack_cleanup' EXIT
hack_pids() { pgrep -u nobody -x pomuran-saver; }
ready() { as_saver xscreensaver-command -version >/dev/null 2>&1; }
e2e_check "xscreensaver runs as an unprivileged user" wait_for 20 ready
no_hack_yet() { ! hack_pids >/dev/null; }
e2e_check "no hack runs before activation" no_hack_yet

as_saver xscreensaver-command -activate >>"$E2E_DIR/logs/xscreensaver-command.log" 2>&1
e2e_check "activation starts the hack" wait_for 15 hack_pids
hack_env() { tr '\0' '\n' </proc/"$(hack_pids | head -1)"/environ | grep -q '^XSCREENSAVER_WINDOW=0x'; }
e2e_check "the hack is given xscreensaver's window" hack_env
no_gtk() { ! grep -q libgtk-3 /proc/"$(hack_pids | head -1)"/maps; }
e2e_check "the hack loads no GTK (the dialogs are a program of their own)" no_gtk
sleep 4
import -display "$DISPLAY" -window root "$E2E_DIR/activated.png" 2>/dev/null
# The screen shows the well at the screen's geometry over the background picture: the
# frame's stones where they belong, many colours, little black.
e2e_geometry 1024 768
frame_at_geometry() {
  local stones
  stones=$(_e2e_frame_stones "$E2E_DIR/activated.png" 0 0)
  echo "$stones of 20 frame pixels are stone"
  [ "$stones" -ge 14 ]
}
e2e_check "the well's frame is at the screen's geometry" frame_at_geometry
game_shown() {
  local colours black
  colours=$(convert "$E2E_DIR/activated.png" -format '%k' info:)
  black=$(convert "$E2E_DIR/activated.png" -fill white +opaque black -fill black -opaque white -format '%[fx:100*mean]' info:)
  echo "colours=$colours black%=${black%.*}"
  [ "$colours" -gt 500 ] && [ "${black%.*}" -lt 20 ]
}
e2e_check "the background picture is on screen" game_shown

as_saver xscreensaver-command -deactivate >>"$E2E_DIR/logs/xscreensaver-command.log" 2>&1
hack_gone() { ! hack_pids >/dev/null; }
e2e_check "deactivation ends the hack" wait_for 10 hack_gone
kill "$saver_pid" 2>/dev/null

# The menu entry's command, as installed, opens the settings dialog.
(HOME="$E2E_DIR/home" pomuran-saver --settings >"$E2E_DIR/logs/settings.log" 2>&1 & echo $! >"$E2E_DIR/.settings.pid")
settings_pid=$(cat "$E2E_DIR/.settings.pid")
settings_shown() { xdotool search --onlyvisible --name '^ぽむらんセーバーの設定$' >/dev/null; }
e2e_check "the installed pomuran-saver --settings opens the settings dialog" wait_for 20 settings_shown
kill "$settings_pid" 2>/dev/null
e2e_end
