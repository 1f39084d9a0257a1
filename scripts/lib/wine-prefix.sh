# Shared by bench/window-load and scripts/wrenview-screenshot: Windows programs of the build
# run under Wine in a throw-away prefix, on the X display of the caller (a virtual one).

# start_wine_prefix : makes the prefix, keeps one Wine server alive for it; end_wine_prefix
# stops the server and removes it.
start_wine_prefix() {
  WINEPREFIX="$(mktemp -d "${TMPDIR:-/tmp}/zav-wine.XXXXXX")"
  export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINELOADER=/usr/lib/wine/wine64
  /usr/lib/wine/wineserver64 -p
  /usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1
}

end_wine_prefix() {
  /usr/lib/wine/wineserver64 -k 2>/dev/null || true
  /usr/lib/wine/wineserver64 -w 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}

# wine_drive FOLDER : the folder as a Windows program sees it, for ZAV_DRIVE_C.
wine_drive() { printf 'Z:%s' "$1"; }
