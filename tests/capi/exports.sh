#!/bin/sh
# Fails when the shared library at $1 exports any symbol but the zav_* calls of the C interface:
# on Linux it must also carry the soname libzav.so.1; a Windows DLL is read with the objdump of
# mingw-w64, named by $2.
set -eu
if [ $# -ge 2 ]; then
  # The table of names lists one "[ordinal] name" line per exported name.
  names=$("$2" -p "$1" | awk '/\[Ordinal\/Name Pointer\] Table/ { on = 1; next }
    on && /^[[:space:]]*$/ { on = 0 }
    on && /\[/ { print $NF }')
else
  names=$(nm -D --defined-only "$1" | awk '{print $3}')
  readelf -d "$1" | grep -q 'SONAME.*\[libzav\.so\.1\]'
fi
echo "$names" | grep -qx 'zav_query'
others=$(echo "$names" | grep -v '^zav_' || true)
if [ -n "$others" ]; then
  echo "exported besides the C interface:"
  echo "$others" | head -20
  exit 1
fi
