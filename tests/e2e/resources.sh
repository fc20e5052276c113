#!/usr/bin/env bash
# The resources of both built programs (of both builds and deliveries), as a file listing and the display settings read
# them (icoutils' wrestool, see resource_check.py): the icon in 16, 24, 32, 48 and 256
# pixels, the version information with the project version, the screen saver's string 1
# and the manifest (Common Controls 6, supported Windows versions, DPI awareness, the
# execution level). The checker itself must reject a program without resources.
#
#   tests/e2e/resources.sh     (POMU_WIN64_BUILD and POMU_WIN32_BUILD name the builds)
source "$(dirname "$0")/lib.sh"

e2e_begin resources --no-wine
check="$E2E_REPO/tests/e2e/resource_check.py"
version=$(sed -n 's/^project(PomuranScr VERSION \([0-9.]*\).*/\1/p' "$E2E_REPO/CMakeLists.txt")
e2e_check "the project version is read from CMakeLists.txt ($version)" test -n "$version"

# Both builds, and the delivery folders' copies of their programs where they have been made.
for dir in "$POMU_WIN64_BUILD" "$POMU_WIN32_BUILD" "$POMU_WIN64_BUILD/delivery/ぽむらんセーバー" \
           "$POMU_WIN32_BUILD/delivery/ぽむらんセーバー"; do
  label=$(basename "$dir")
  case "$dir" in */delivery/*) label="$(basename "$(dirname "$(dirname "$dir")")") delivery" ;; esac
  # The 32-bit build and the deliveries are checked where they have been made (scripts/test.sh
  # makes both builds; the installer script makes the deliveries).
  if [ "$label" != win64 ] && [ ! -f "$dir/ぽむらんセーバー.scr" ]; then
    e2e_log "$label: not built, skipped"
    continue
  fi
  e2e_need "$dir/ぽむらんセーバー.scr" "$dir/PomuranScrSetUp.exe"
  e2e_check "$label screen saver: icon, version, string 1 and manifest (asInvoker)" \
    /usr/bin/python3 "$check" "$dir/ぽむらんセーバー.scr" --version "$version" \
      --description "ぽむらんセーバー" --string1 "ぽむらんセーバー" --level asInvoker
  # The installer runs as the user who starts it and elevates a copy of itself for the machine.
  e2e_check "$label installer: icon, version and manifest (asInvoker)" \
    /usr/bin/python3 "$check" "$dir/PomuranScrSetUp.exe" --version "$version" \
      --description "ぽむらんセーバーのインストール" --level asInvoker
done

# A test driver program carries no resources: the checker must say so.
rejects_bare_program() {
  local out
  if out=$(/usr/bin/python3 "$check" "$E2E_PROGRAMS/wininfo.exe" --version "$version" --description x \
      --string1 x --level asInvoker); then
    echo "accepted a program without resources"; return 1
  fi
  for finding in "icon group 1 exists" "version information exists" "manifest (type 24, id 1) exists"; do
    grep -q "^PROBLEM  $finding" <<<"$out" || { echo "no problem reported for: $finding"; echo "$out"; return 1; }
  done
}
e2e_need "$E2E_PROGRAMS/wininfo.exe"
e2e_check "the check rejects a program without icon, version and manifest" rejects_bare_program

e2e_end
