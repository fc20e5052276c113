#!/usr/bin/env bash
# The delivered programs of both Windows builds need nothing but Windows itself, and no file
# beside them can take their place: their import tables name only KnownDLLs (DLLs Windows
# maps from the system folder whatever folder the program runs from), they name
# SetDefaultDllDirectories (looked up at the start, so every later load searches the system
# folder only), they are GUI programs of their own architecture, terminal-server aware, with
# address-space randomisation and no-execute data, and the 32-bit ones are large-address aware.
#
#   tests/e2e/foundation_dlls.sh     (POMU_WIN64_BUILD and POMU_WIN32_BUILD name the builds)
source "$(dirname "$0")/lib.sh"

e2e_begin foundation_dlls --no-wine

# The KnownDLLs of Windows 10 and 11 (HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\
# KnownDLLs) that exist on Windows 7 as well. Not among them, so never imported statically
# (late_bound.h loads them by their system path): comctl32 (a side-by-side assembly), winmm,
# dsound, version, uxtheme, winspool.drv, shcore (Windows 8.1 and later).
KNOWN_DLLS=" advapi32.dll comdlg32.dll gdi32.dll imagehlp.dll imm32.dll kernel32.dll msctf.dll msvcrt.dll
  normaliz.dll nsi.dll ole32.dll oleaut32.dll psapi.dll rpcrt4.dll sechost.dll setupapi.dll shell32.dll
  shlwapi.dll user32.dll wldap32.dll ws2_32.dll "

# Reads DLL names (one a line) and says of each whether it is a KnownDLL; fails on any other.
only_known_dlls() {
  local dll bad=0 any=0
  while read -r dll; do
    [ -n "$dll" ] || continue
    any=1
    case " $(echo $KNOWN_DLLS) " in
      *" $dll "*) echo "KnownDLL: $dll" ;;
      *) echo "NOT a KnownDLL: $dll"; bad=1 ;;
    esac
  done
  [ $any = 1 ] || { echo "no import table found"; return 1; }
  [ $bad = 0 ]
}

imports_only_known_dlls() {
  "$2" -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u | only_known_dlls
}

# The check itself refuses the DLLs the programs used to import, and accepts the usual ones.
checker_accepts() { printf '%s\n' "$@" | only_known_dlls; }
checker_refuses() { ! checker_accepts "$@"; }
for dll in winmm.dll dsound.dll version.dll comctl32.dll winspool.drv uxtheme.dll; do
  e2e_check "the import check refuses $dll" checker_refuses kernel32.dll "$dll"
done
e2e_check "the import check accepts kernel32, user32 and gdi32" checker_accepts kernel32.dll user32.dll gdi32.dll

pe_format_is() {
  "$2" -p "$1" | grep -q "file format $3"
}

gui_subsystem() {
  "$2" -p "$1" | grep -Eq '^Subsystem[[:space:]]+0+2[[:space:]]+\(Windows GUI\)'
}

# The program names the function it looks up at its start (GetProcAddress takes its name).
names_set_default_dll_directories() {
  grep -aq 'SetDefaultDllDirectories' "$1"
}

# Bits of the optional header's DllCharacteristics (IMAGE_DLLCHARACTERISTICS_*) or of the
# file header's Characteristics (IMAGE_FILE_*), as objdump prints them in hex.
has_bits() {
  local file=$1 objdump=$2 field=$3 mask=$4 value
  value=$("$objdump" -p "$file" | sed -n "s/^$field[[:space:]]\+\(0x\)\?\([0-9a-fA-F]\+\).*/\2/p" | head -1)
  [ -n "$value" ] || { echo "no $field"; return 1; }
  echo "$field 0x$value, wanted bits 0x$(printf %x "$mask")"
  [ $(( 0x$value & mask )) = $(( mask )) ]
}

for build in "win64:$POMU_WIN64_BUILD:x86_64-w64-mingw32-objdump:pei-x86-64" \
             "win32:$POMU_WIN32_BUILD:i686-w64-mingw32-objdump:pei-i386"; do
  IFS=: read -r label dir objdump format <<<"$build"
  scr="$dir/ぽむらんセーバー.scr"
  setup="$dir/PomuranScrSetUp.exe"
  e2e_check "$label: the screen saver is built" test -f "$scr"
  e2e_check "$label: the installer is built" test -f "$setup"
  # The delivery folder's copies too, where the build has made it.
  delivered="$dir/delivery/ぽむらんセーバー"
  for program in "$scr" "$setup" "$delivered/ぽむらんセーバー.scr" "$delivered/PomuranScrSetUp.exe"; do
    [ -f "$program" ] || continue
    name=$(basename "$program")
    case "$program" in "$delivered"/*) name="delivery $name" ;; esac
    e2e_check "$label $name imports only KnownDLLs" imports_only_known_dlls "$program" "$objdump"
    e2e_check "$label $name names SetDefaultDllDirectories" names_set_default_dll_directories "$program"
    e2e_check "$label $name is a $format program" pe_format_is "$program" "$objdump" "$format"
    e2e_check "$label $name is a Windows GUI program" gui_subsystem "$program" "$objdump"
    # 0x8000 terminal-server aware, 0x0100 NX compatible, 0x0040 dynamic base.
    e2e_check "$label $name is TS-aware, relocatable (ASLR) and NX (DEP)" \
      has_bits "$program" "$objdump" DllCharacteristics $(( 0x8140 ))
    if [ "$label" = win64 ]; then
      e2e_check "$label $name has high-entropy ASLR" has_bits "$program" "$objdump" DllCharacteristics $(( 0x20 ))
    else
      # 0x0020 IMAGE_FILE_LARGE_ADDRESS_AWARE
      e2e_check "$label $name is large-address aware" has_bits "$program" "$objdump" Characteristics $(( 0x20 ))
    fi
  done
done

e2e_end
