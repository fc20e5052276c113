#!/usr/bin/env bash
# The delivered programs of both Windows builds need nothing but Windows itself: their import
# tables name only system DLLs (no MinGW runtime, no libjpeg DLL), they are GUI programs, and
# each build is of its own architecture.
#
#   tests/e2e/foundation_dlls.sh     (POMU_WIN64_BUILD and POMU_WIN32_BUILD name the builds)
source "$(dirname "$0")/lib.sh"

e2e_begin foundation_dlls --no-wine

# DLLs that every Windows installation has.
SYSTEM_DLLS=" advapi32.dll comctl32.dll comdlg32.dll gdi32.dll imm32.dll kernel32.dll msvcrt.dll
  ole32.dll oleaut32.dll shell32.dll shlwapi.dll user32.dll version.dll winmm.dll dsound.dll
  winspool.drv ws2_32.dll "

only_system_dlls() {
  local file=$1 objdump=$2 dll bad=0
  local dlls
  dlls=$("$objdump" -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
  [ -n "$dlls" ] || { echo "no import table found"; return 1; }
  for dll in $dlls; do
    case " $(echo $SYSTEM_DLLS) " in
      *" $dll "*) echo "system: $dll" ;;
      *) echo "NOT a system DLL: $dll"; bad=1 ;;
    esac
  done
  [ $bad = 0 ]
}

pe_format_is() {
  "$2" -p "$1" | grep -q "file format $3"
}

gui_subsystem() {
  "$2" -p "$1" | grep -Eq '^Subsystem[[:space:]]+0+2[[:space:]]+\(Windows GUI\)'
}

for build in "win64:$POMU_WIN64_BUILD:x86_64-w64-mingw32-objdump:pei-x86-64" \
             "win32:$POMU_WIN32_BUILD:i686-w64-mingw32-objdump:pei-i386"; do
  IFS=: read -r label dir objdump format <<<"$build"
  scr="$dir/ぽむらんセーバー.scr"
  setup="$dir/PomuranScrSetUp.exe"
  e2e_check "$label: the screen saver is built" test -f "$scr"
  programs=("$scr")
  # The installer is checked as well once its build exists.
  [ -f "$setup" ] && programs+=("$setup")
  for program in "${programs[@]}"; do
    [ -f "$program" ] || continue
    name=$(basename "$program")
    e2e_check "$label $name imports only system DLLs" only_system_dlls "$program" "$objdump"
    e2e_check "$label $name is a $format program" pe_format_is "$program" "$objdump" "$format"
    e2e_check "$label $name is a Windows GUI program" gui_subsystem "$program" "$objdump"
  done
done

e2e_end
