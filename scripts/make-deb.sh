#!/usr/bin/env bash
# Builds the Debian package of the Linux screen saver, build/linux/pomuran-saver_<version>_amd64.deb:
# the hack in /usr/libexec/xscreensaver/ (and `pomuran-saver` in /usr/bin, for --settings),
# the settings program it starts in /usr/libexec/pomuran-saver/,
# its xscreensaver settings XML, a .desktop file for MATE's and Xfce's screen savers, a menu
# entry for the settings dialog, its icon, the shipped data in /usr/share/pomuran-saver/, the
# man page (section 6) and the copyright file. The dependencies are Debian's libraries the
# programs link (dpkg-shlibdeps) and the sound libraries the hack loads with its first sound,
# a General MIDI SoundFont, a Japanese font and xdg-utils.
#
#   scripts/make-deb.sh [--no-build]    (--no-build: package build/linux/pomuran-saver as it is)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

build=1
for arg in "$@"; do
  case $arg in
    --no-build) build=0 ;;
    *) echo "make-deb: unknown option $arg" >&2; exit 2 ;;
  esac
done

if [ $build = 1 ]; then
  cmake --preset linux >/dev/null
  cmake --build --preset linux -j"${POMU_JOBS:-4}" >/dev/null
fi
program=build/linux/pomuran-saver
settings=build/linux/pomuran-saver-settings
for built in "$program" "$settings"; do
  [ -x "$built" ] || { echo "make-deb: $built is missing (cmake --build --preset linux, with GTK 3)" >&2; exit 1; }
done

version=$(sed -n 's/^project(PomuranScr VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "make-deb: no version in CMakeLists.txt" >&2; exit 1; }
arch=$(dpkg --print-architecture)
homepage=$(sed -n 's/^set(POMU_WEB_PAGE "\([^"]*\)".*/\1/p' CMakeLists.txt)
package=pomuran-saver
deb="build/linux/${package}_${version}_${arch}.deb"
files=packaging/linux

work=build/linux/deb
rm -rf "$work"
root="$work/root"
mkdir -p "$root/DEBIAN" "$root/usr/libexec/xscreensaver" "$root/usr/libexec/$package" "$root/usr/bin" \
  "$root/usr/share/xscreensaver/config" "$root/usr/share/applications/screensavers" \
  "$root/usr/share/$package" "$root/usr/share/man/man6" "$root/usr/share/doc/$package"

# The programs, stripped as Debian's binaries are; /usr/bin names the hack for the settings.
hack="$root/usr/libexec/xscreensaver/$package"
dialog="$root/usr/libexec/$package/$package-settings"
install -m 0755 "$program" "$hack"
install -m 0755 "$settings" "$dialog"
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$hack" "$dialog"
ln -s "../libexec/xscreensaver/$package" "$root/usr/bin/$package"

install -m 0644 "$files/$package.xml" "$root/usr/share/xscreensaver/config/"
install -m 0644 "$files/$package.desktop" "$root/usr/share/applications/screensavers/"
install -m 0644 "$files/$package-settings.desktop" "$root/usr/share/applications/"

# The shipped data, as the program finds them beside it in the build tree.
cp -r assets/PomuranScrData "$root/usr/share/$package/"
install -m 0644 assets/ReadMe.txt "$root/usr/share/$package/PomuranScrData/"
find "$root/usr/share/$package" -type d -exec chmod 0755 {} + -o -type f -exec chmod 0644 {} +

# The icon, from the Windows program's icon (the balls) at the sizes it holds.
icons="$work/icons"
mkdir -p "$icons"
icotool -x -o "$icons" assets/icons/pomuran.ico
for png in "$icons"/*.png; do
  size=$(identify -format '%wx%h' "$png")
  case $size in 16x16 | 32x32 | 48x48 | 256x256) ;; *) continue ;; esac
  [ -e "$root/usr/share/icons/hicolor/$size/apps/$package.png" ] && continue
  install -D -m 0644 "$png" "$root/usr/share/icons/hicolor/$size/apps/$package.png"
done

gzip -9n -c "$files/$package.6" >"$root/usr/share/man/man6/$package.6.gz"
install -m 0644 "$files/copyright" "$root/usr/share/doc/$package/copyright"
sed "s/@VERSION@/$version/" "$files/changelog" | gzip -9n >"$root/usr/share/doc/$package/changelog.gz"

# The libraries' packages, as dpkg-shlibdeps finds them for the programs.
mkdir -p "$work/debian"
printf 'Source: %s\n\nPackage: %s\nArchitecture: any\n' "$package" "$package" >"$work/debian/control"
shlibs=$(cd "$work" && dpkg-shlibdeps -O "${hack#$work/}" "${dialog#$work/}" 2>/dev/null |
  sed -n 's/^shlibs:Depends=//p')
[ -n "$shlibs" ] || { echo "make-deb: dpkg-shlibdeps found no libraries" >&2; exit 1; }
# The sound libraries the hack loads itself (platform/linux/sdl_api.cpp, fluid_api.cpp), by
# their shlibs entries: "libSDL2-2.0 0 libsdl2-2.0-0 (>= 2.0.0)".
for soname in libSDL2-2.0.so.0 libfluidsynth.so.3; do
  name=${soname%%.so.*} major=${soname##*.so.}
  entry=$(grep -h "^$name $major " /var/lib/dpkg/info/*.shlibs 2>/dev/null | head -n 1 | cut -d' ' -f3-)
  [ -n "$entry" ] || { echo "make-deb: no package provides $soname (scripts/setup.sh installs it)" >&2; exit 1; }
  shlibs="$shlibs, $entry"
done

size=$(du -sk --exclude=DEBIAN "$root" | cut -f1)
cat >"$root/DEBIAN/control" <<EOF
Package: $package
Version: $version
Architecture: $arch
Maintainer: ルルカ工房 <rurukakobo@example.jp>
Installed-Size: $size
Depends: $shlibs, fluid-soundfont-gm | sf2-soundfont-gm, fonts-ipafont-gothic | fonts-noto-cjk | fonts-vlgothic, xdg-utils
Recommends: xscreensaver | mate-screensaver | xfce4-screensaver, fonts-ipafont-mincho
Section: x11
Priority: optional
Homepage: $homepage
Description: screen saver of Japanese four-character idioms falling as balls
 Four-character idioms (yojijukugo) drop character by character as coloured
 balls into a stone well; each row of four balls spells one idiom, and its
 reading and meaning appear beside the well. A row of four balls of one colour
 clears itself and every row below it; filling the top row clears the well and
 changes the background picture. Besides 170 built-in idioms it shows the
 user's own.
 .
 The hack runs under xscreensaver, MATE's and Xfce's screen savers; its
 settings dialog (pomuran-saver --settings, or the menu entry) sets sound
 effects, MIDI background music, background pictures, the font and the falling
 speed.
EOF
(cd "$root" && find usr -type f -exec md5sum {} + | sort -k2) >"$root/DEBIAN/md5sums"
chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"

dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
echo "$deb"
