#!/bin/sh
# Fails unless the shared library at $1 exports exactly the calls that the header $2 declares
# and the version script $3 names (so that no call of an earlier minor version went missing and
# none slipped out unnamed): on Linux it must also carry the soname libzav.so.1; a Windows DLL
# is read with the objdump of mingw-w64, named by $4.
set -eu
if [ $# -ge 4 ]; then
  # The table of names lists one "[ordinal] name" line per exported name.
  names=$("$4" -p "$1" | awk '/\[Ordinal\/Name Pointer\] Table/ { on = 1; next }
    on && /^[[:space:]]*$/ { on = 0 }
    on && /\[/ { print $NF }')
else
  names=$(nm -D --defined-only "$1" | awk '{print $3}')
  readelf -d "$1" | grep -q 'SONAME.*\[libzav\.so\.1\]'
fi
declared=$(tr '\n' ' ' < "$2" | grep -o 'ZAV_C_API [^(#]*(' | sed 's/.*[ *]\(zav_[a-z_]*\)($/\1/' | grep '^zav_' | sort)
listed=$(sed 's,/\*.*\*/,,' "$3" | grep -o 'zav_[a-z_]*;' | tr -d ';' | sort)
exported=$(echo "$names" | sort)
status=0
# Reports the lines of $3 missing from $2 ("<") or added to it (">") under the title $1.
compare() {
  [ "$2" = "$3" ] && return 0
  echo "$1"
  printf '%s\n' "$2" > "${TMPDIR:-/tmp}/zav-exports.$$"
  printf '%s\n' "$3" | diff "${TMPDIR:-/tmp}/zav-exports.$$" - | head -20 || true
  rm -f "${TMPDIR:-/tmp}/zav-exports.$$"
  status=1
}
compare "the header and the version script name different calls:" "$declared" "$listed"
compare "the library exports other names than the header declares:" "$declared" "$exported"
exit $status
