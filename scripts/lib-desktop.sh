# Shared by the desktop checks (sourced, not run): a virtual X display with a window manager, and
# the comparisons of a window's shots with the headless runner's snapshots. The caller sets
# $work (a scratch folder) and $wid (the window) and defines fail.

# Starts Xvfb and openbox (none with DESKTOP_CHECK_NO_WM=1); exports DISPLAY. Adds their pids to
# the caller's pids array.
start_x() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  pids+=($!)
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || return 1
  export DISPLAY=":$(cat "$work/display")"
  [ -z "${DESKTOP_CHECK_NO_WM:-}" ] || return 0
  openbox >/dev/null 2>&1 &
  pids+=($!)
  sleep 0.5
}

# The window's shot against a headless snapshot: the shot is brought back to the snapshot's
# native size (an area average, which undoes the scaling's blends), then the pixels that differ
# by more than a third of full scale are counted. Every pixel counts, so a pointer one cell off
# or a picture one line off is seen.
differing_pixels() {
  local shot=$1 snap=$2 size
  size=$(identify -format '%wx%h' "$snap")
  convert "$shot" -filter box -resize "$size!" "$work/native.png"
  compare -metric AE -fuzz 33% "$work/native.png" "$snap" null: 2>&1 | sed 's/[^0-9].*//'
}
matches() {
  local shot=$1 snap=$2 n
  n=$(differing_pixels "$shot" "$snap")
  echo "$(basename "$0" .sh): $(basename "$shot") against $(basename "$snap"): $n pixels differ" >&2
  [ -n "$n" ] && [ "$n" -le 16 ]
}
shot() {
  import -window "$wid" "$work/$1.png"
}
# Takes shots named $1 until one matches the snapshot $2, for a few seconds.
await_match() {
  local name=$1 snap=$2
  for _ in $(seq 20); do
    shot "$name"
    matches "$work/$name.png" "$snap" 2>/dev/null && return 0
    sleep 0.25
  done
  matches "$work/$name.png" "$snap"
}
# The picture's rectangle in a shot of the window: "W H X Y".
picture_rect() {
  convert "$work/$1.png" -trim -format '%w %h %X %Y' info: | tr -d '+'
}
# The picture's place in the window, "W H X Y": the largest 4:3 rectangle, centred (a shot's dark
# edges would fool a trim).
view_rect() {
  local ww wh
  read -r ww wh <<<"$(xdotool getwindowgeometry "$wid" |
    sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')"
  if [ $((ww * 3)) -le $((wh * 4)) ]; then
    echo "$ww" $((ww * 3 / 4)) 0 $(((wh - ww * 3 / 4) / 2))
  else
    echo $((wh * 4 / 3)) "$wh" $(((ww - wh * 4 / 3) / 2)) 0
  fi
}
# The window point of the middle of a screen cell (ROW COL).
cell_point() {
  local row=$1 col=$2 w h x y
  read -r w h x y <<<"$(view_rect)"
  echo $((x + (2 * col + 1) * w / 80)) $((y + (2 * row + 1) * h / 50))
}
# The window point of a spot (X Y) of the menu's 640 x 480 space.
menu_point() {
  local mx=$1 my=$2 w h x y
  read -r w h x y <<<"$(view_rect)"
  echo $((x + mx * w / 640)) $((y + my * h / 480))
}
click_at() {
  xdotool mousemove --window "$wid" "$1" "$2" click 1
}
