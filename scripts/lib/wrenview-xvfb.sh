# Shared by bench/window-load and scripts/wrenview-screenshot: a drive folder with interface
# files, and Wrenview started and driven on a virtual display (xdotool clicks at the design
# places of its controls, in pixels of the window's client area).

# make_drive FOLDER PULSE ENTRIES KEY... : a root databank naming the interface files KEY...
# (each "<KEY>.POF" under C:\ZAV), the first of them holding ENTRIES entries, and the pulse.
make_drive() {
  local folder=$1 pulse=$2 entries=$3
  shift 3
  mkdir -p "$folder/ZAV"
  {
    printf 'Temporary path = C:\\ZAV\r\nSTATUS = C:\\ZAV\\STATUS\r\n'
    printf 'ZAVC Settings = C:\\ZAV\\Settings\r\n'
    local key
    for key in "$@"; do printf '%s = C:\\ZAV\\%s.POF\r\n' "$key" "${key// /.}"; done
  } >"$folder/FileLoc"
  printf 'Pulse = %s\r\n' "$pulse" >"$folder/ZAV/STATUS"
  local first="$folder/ZAV/${1// /.}.POF" i
  for ((i = 1; i <= entries; i++)); do
    printf -- '--- Entry by VOK Default on 07-05-2003 14:03:%02d.53125\r\nMessage %06d to Wrenview\r\nfrom the console\r\n' $((i % 60)) "$i"
  done >"$first"
  for key in "${@:2}"; do : >"$folder/ZAV/${key// /.}.POF"; done
}

# start_window TITLE COMMAND... : starts the program, waits for its window; sets PID and WID.
start_window() {
  local title=$1
  shift
  "$@" &
  PID=$!
  WID=$(timeout 20 xdotool search --sync --name "^${title}\$" | head -n 1)
}

# Clicks the first item of the interface list and the "View contens" box.
select_and_show_contents() {
  local wid=$1
  xdotool mousemove --window "$wid" 350 32 click 1   # lInterfaces, first item
  xdotool mousemove --window "$wid" 327 144 click 1  # cContens
  xdotool mousemove --window "$wid" 590 200          # out of the way
}
