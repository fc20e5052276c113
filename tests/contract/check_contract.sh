#!/usr/bin/env bash
# The backend contract holds: every function the portable core's objects take from a
# backend's objects is declared in platform/backend.h or one of the contract pages it lists,
# and no core source includes a backend's header. Run by ctest (cmake/tests.cmake) with the
# object files of the core and of the headless backend:
#
#   check_contract.sh SOURCE_DIR --core CORE_OBJECTS... --backend BACKEND_OBJECTS...
#
# Fails naming each function that is missing from the contract, and each include.
set -euo pipefail
src=$1; shift
core=() backend=() into=none
# ctest hands each object list over as one argument, its files separated by semicolons.
for arg in $(tr ';' ' ' <<<"$*"); do
  case "$arg" in
    --core) into=core ;;
    --backend) into=backend ;;
    *) if [ "$into" = core ]; then core+=("$arg"); else backend+=("$arg"); fi ;;
  esac
done
[ ${#core[@]} -gt 0 ] && [ ${#backend[@]} -gt 0 ] || { echo "check_contract: no objects given" >&2; exit 2; }

# The contract: backend.h and the pages its "Contract pages:" line names.
pages=("$src/platform/backend.h")
for page in $(sed -n 's#^// Contract pages: ##p' "$src/platform/backend.h"); do
  [ -f "$src/$page" ] || { echo "check_contract: backend.h names $page, which does not exist" >&2; exit 1; }
  pages+=("$src/$page")
done
[ ${#pages[@]} -gt 1 ] || { echo "check_contract: backend.h lists no contract pages" >&2; exit 1; }
declared=$(cat "${pages[@]}" | sed 's#//.*##')

taken=$(comm -12 <(nm -u "${core[@]}" 2>/dev/null | awk 'NF >= 2 && $1 == "U" {print $2}' | sort -u) \
                 <(nm --defined-only "${backend[@]}" 2>/dev/null | awk 'NF == 3 && $2 ~ /^[TWBDRV]$/ {print $3}' | sort -u))
count=0 missing=0
while IFS= read -r symbol; do
  [ -n "$symbol" ] || continue
  count=$((count + 1))
  demangled=$(c++filt "$symbol")
  # The function's own name: the last identifier before its parameter list.
  name=$(sed -E 's/\[abi:[^]]*\]//g; s/\(.*//; s/.*:://; s/^(.* )?([A-Za-z_~][A-Za-z0-9_]*)$/\2/; s/^~//' <<<"$demangled")
  if ! grep -qw -- "$name" <<<"$declared"; then
    echo "not in the contract: $demangled"
    missing=$((missing + 1))
  fi
done <<<"$taken"

# No core source includes a backend's header.
includes=$(cd "$src" && grep -rnE '#include "platform/(win32|headless|web|posix|linux|gtk)/' \
  platform/base platform/forms platform/controls platform/timing platform/pictures platform/text \
  platform/system store screen dialogs sound/*.h sound/*.cpp app/*.h app/*.cpp 2>/dev/null || true)
if [ -n "$includes" ]; then
  echo "core sources that include a backend's header:"
  echo "$includes"
  missing=$((missing + 1))
fi

echo "check_contract: the core takes $count symbols from the backend; ${#pages[@]} contract pages; $missing problems"
[ "$count" -gt 0 ] || { echo "check_contract: no symbols taken: the object lists look wrong" >&2; exit 1; }
[ "$missing" = 0 ]
