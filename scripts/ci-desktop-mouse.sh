#!/usr/bin/env bash
# The desktop's mouse and menu in a real X window (Xvfb, xdotool moving and clicking the real
# pointer): on the EGA and the Hercules card, moving the mouse over the picture moves the game's
# pointer to the cell under it and a click confirms there, giving the pictures the headless runner
# gives for point: and click:; then F5 opens the menu, Save and a slot are clicked, the game saves
# that slot (byte for byte as the keys would) with its picture beside it, and the Load list shows
# the slot with that picture and its date. Skips, saying why, where Xvfb cannot run.
#   scripts/ci-desktop-mouse.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

skip() {
  echo "ci-desktop-mouse: SKIPPED: $*" >&2
  exit 0
}
fail() {
  echo "ci-desktop-mouse: FAILED: $*" >&2
  exit 1
}

scripts/install-deps.sh xvfb xdotool imagemagick openbox ||
  skip "the X test tools (xvfb xdotool imagemagick openbox) could not be installed"
for tool in Xvfb xdotool import compare convert openbox; do
  command -v "$tool" >/dev/null || skip "$tool is missing"
done
cmake --build "$build" --target panelplay | tail -1
[ -x "$build/panelplay" ] || skip "this build has no panelplay"

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
. scripts/lib-desktop.sh
start_x || skip "Xvfb does not start here: $(tail -1 "$work/xvfb.log")"

# The window point of the middle of a screen cell (ROW COL), from the picture's place in the shot
# named $3.
cell_point() {
  local row=$1 col=$2 w h x y
  read -r w h x y <<<"$(picture_rect "$3")"
  echo $((x + (2 * col + 1) * w / 80)) $((y + (2 * row + 1) * h / 50))
}
# The window point of a spot (X Y) of the menu's 640 x 480 space.
menu_point() {
  local mx=$1 my=$2 w h x y
  read -r w h x y <<<"$(picture_rect episode)"
  echo $((x + mx * w / 640)) $((y + my * h / 480))
}
click_at() {
  xdotool mousemove --window "$wid" "$1" "$2" click 1
}

# The café's cell in the demo's first episode, where one meets its two persons.
cafe_row=8
cafe_col=28

play_adapter() {
  local adapter=$1 status=0
  local snaps="$work/snaps-$adapter" data="$work/data-$adapter"
  mkdir -p "$snaps" "$work/config"
  # The same moves in the headless runner: text 8 is dismissed by a click at the pointer's home.
  printf 'snap:title Space wait:300 click:1,1 wait:300 snap:episode point:%d,%d wait:300 snap:pointed click:%d,%d wait:300 snap:met s 4 x wait:300\n' \
    "$cafe_row" "$cafe_col" "$cafe_row" "$cafe_col" >"$work/script-$adapter.txt"
  "$build/panelplay" --headless --adapter "$adapter" --save-dir "$work/headless-$adapter" \
    --input "$work/script-$adapter.txt" --snapshots "$snaps" 2>"$work/headless.log" || status=$?
  [ "$status" -eq 3 ] || fail "$adapter: the headless run ended with $status: $(cat "$work/headless.log")"

  XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$data" SDL_AUDIODRIVER=dummy \
    "$build/panelplay" --adapter "$adapter" --scale 3 2>"$work/desktop-$adapter.log" &
  app=$!
  pids+=($app)
  wid=$(timeout 10 xdotool search --sync --onlyvisible --pid "$app" --name 'panelplay' | head -1) ||
    fail "$adapter: no panelplay window: $(cat "$work/desktop-$adapter.log")"
  await_match title "$snaps/title.png" || fail "$adapter: the title page differs"
  xdotool key space
  sleep 0.5
  # The click that ends text 8, where the episode will put the pointer.
  read -r px py <<<"$(cell_point 1 1 title)"
  click_at "$px" "$py"
  await_match episode "$snaps/episode.png" || fail "$adapter: the first episode differs"

  read -r px py <<<"$(cell_point "$cafe_row" "$cafe_col" episode)"
  xdotool mousemove --window "$wid" "$px" "$py"
  await_match pointed "$snaps/pointed.png" || fail "$adapter: the pointer did not follow the mouse"
  ! matches "$work/pointed.png" "$snaps/episode.png" 2>/dev/null ||
    fail "$adapter: the comparison sees no move"
  xdotool click 1
  await_match met "$snaps/met.png" || fail "$adapter: the click did not confirm at the café"
}

play_adapter H
kill "$app"
wait "$app" 2>/dev/null || true
play_adapter E

# F5, then Save and slot 4, by the mouse. Rows of the menu: from y 48, 40 high on the first page
# and 38 on a slot list.
saves="$work/data-E/panelplay/demo"
xdotool key F5
sleep 0.5
shot menu
! matches "$work/menu.png" "$work/snaps-E/met.png" 2>/dev/null || fail "F5 showed no menu"
read -r px py <<<"$(menu_point 300 60)"
click_at "$px" "$py"
sleep 0.3
read -r px py <<<"$(menu_point 300 $((48 + 4 * 38 + 19)))"
click_at "$px" "$py"
for _ in $(seq 40); do [ -s "$saves/skar4.png" ] && break; sleep 0.25; done
[ -s "$saves/skar4" ] || fail "the menu's save wrote no slot 4: $(ls "$saves")"
[ -s "$saves/skar4.png" ] || fail "no picture was kept beside slot 4"
cmp -s "$saves/skar4" "$work/headless-E/skar4" || fail "the menu saved other bytes than s 4 does"
# The game's own text after the save was ended for the player: the story's screen is back.
await_match back "$work/snaps-E/met.png" || fail "the game did not come back after the save"

# The Load list: slot 4 shows the kept picture, and more text than an empty slot.
xdotool key F5
sleep 0.3
xdotool key Down Return
sleep 0.5
shot load
read -r w h x y <<<"$(picture_rect episode)"
crop() { # NAME MX MY MW MH: a spot of the menu's space, cut out of the load shot
  convert "$work/load.png" -crop "$(($4 * w / 640))x$(($5 * h / 480))+$((x + $2 * w / 640))+$((y + $3 * h / 480))" +repage "$work/$1.png"
}
crop thumb 16 $((48 + 4 * 38)) 48 36
convert "$saves/skar4.png" -filter box -resize '48x36!' "$work/kept.png"
convert "$work/thumb.png" -filter box -resize '48x36!' "$work/shown.png"
n=$(compare -metric AE -fuzz 25% "$work/shown.png" "$work/kept.png" null: 2>&1 | sed 's/[^0-9].*//')
echo "ci-desktop-mouse: the Load list's picture of slot 4 against skar4.png: $n of 1728 pixels differ" >&2
[ -n "$n" ] && [ "$n" -le 200 ] || fail "the Load list does not show slot 4's picture"
lit() { # the white text pixels of a slot's row
  crop "row$1" 80 $((48 + $1 * 38)) 560 36
  convert "$work/row$1.png" -fuzz 20% -fill black +opaque white -fill white -opaque white \
    -format '%[fx:int(mean*w*h)]' info:
}
used=$(lit 4)
empty=$(lit 5)
echo "ci-desktop-mouse: text pixels in slot 4's row $used, in empty slot 5's $empty" >&2
# "4  Episode 0  YYYY-MM-DD HH:MM" against "5  empty": the episode and the date are there.
[ "$used" -gt $((3 * empty)) ] || fail "the Load list shows no episode and date for slot 4"
echo "ci-desktop-mouse: passed" >&2
