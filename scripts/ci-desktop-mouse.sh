#!/usr/bin/env bash
# The desktop's mouse and menu in a real X window (Xvfb, xdotool moving and clicking the real
# pointer): on the EGA and the Hercules card, and on the Tandy fullscreen, moving the mouse over
# the picture moves the game's pointer to the cell under it and a click confirms there, giving the
# pictures the headless runner gives for point: and click:; then F5 opens the menu, Save and a
# slot are clicked, the game saves that slot (byte for byte as the keys would) with its picture
# beside it, and the Load list shows the slot with that picture and its date; the menu's Quit asks
# first; options picked in the menu, and Ctrl+M, are kept in config.toml; F12 names the
# screenshot's folder in the window; the game's own slot prompt and quit prompt take a click on
# a digit and on Yes. Skips, saying why, where Xvfb cannot run.
#   scripts/ci-desktop-mouse.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

. scripts/lib-desktop-check.sh
desktop_check_start "xvfb xdotool imagemagick openbox" \
  "Xvfb xdotool import compare convert openbox" panelplay

# The dithered pictures of the demo do not come back whole from a non-integer scale, so screens
# are compared as the eye sees them: both boxed down to 80 x 60 and counted where they differ by
# more than a fifth. That tells one screen from the next, not a pointer's cell: changed_cells does.
coarse_differing() {
  convert "$1" -filter box -resize '80x60!' "$work/coarse-a.png"
  convert "$2" -filter box -resize '80x60!' "$work/coarse-b.png"
  (compare -metric AE -fuzz 20% "$work/coarse-a.png" "$work/coarse-b.png" null: 2>&1 || true) |
    sed 's/[^0-9].*//'
}
matches() {
  local n w h x y
  # Only the picture: fullscreen puts bars around it.
  read -r w h x y <<<"$(view_rect)"
  convert "$1" -crop "${w}x${h}+${x}+${y}" +repage "$work/picture.png"
  n=$(coarse_differing "$work/picture.png" "$2")
  echo "ci-desktop-mouse: $(basename "$1") against $(basename "$2"): $n of 4800 pixels differ" >&2
  [ -n "$n" ] && [ "$n" -le 2 ]
}
# The cells, "ROW0 COL0 ROW1 COL1", of the box around what differs between two pictures A B whose
# screen is W x H at X,Y in them.
changed_cells() {
  local bw bh bx by
  compare -fuzz 30% "$1" "$2" -compose src -highlight-color white -lowlight-color black \
    "$work/mask.png" 2>/dev/null || true
  read -r bw bh bx by <<<"$(convert "$work/mask.png" -trim -format '%w %h %X %Y' info: | tr -d '+')"
  # A pixel in from each edge, where the scaling's blends spill over.
  echo $(((by + 1 - $6) * 25 / $4)) $(((bx + 1 - $5) * 40 / $3)) \
    $(((by + bh - 2 - $6) * 25 / $4)) $(((bx + bw - 2 - $5) * 40 / $3))
}

# The café's cell in the demo's first episode, where one meets its two persons.
cafe_row=8
cafe_col=28

play_adapter() { # ADAPTER [WINDOW OPTION]: the window opens at --scale 3 unless told
  local adapter=$1 status=0 size=${2:---scale 3}
  local snaps="$work/snaps-$adapter" data="$work/data-$adapter"
  mkdir -p "$snaps" "$work/config"
  # The same moves in the headless runner: text 8 is dismissed by a click at the pointer's home.
  printf 'snap:title Space wait:300 click:1,1 wait:300 snap:episode point:%d,%d wait:300 snap:pointed click:%d,%d wait:300 snap:met s 4 x wait:300\n' \
    "$cafe_row" "$cafe_col" "$cafe_row" "$cafe_col" >"$work/script-$adapter.txt"
  "$build/panelplay" --headless --adapter "$adapter" --save-dir "$work/headless-$adapter" \
    --input "$work/script-$adapter.txt" --snapshots "$snaps" 2>"$work/headless.log" || status=$?
  [ "$status" -eq 3 ] || fail "$adapter: the headless run ended with $status: $(cat "$work/headless.log")"
  # The window shows the game's screen only: on the Hercules card, 640 x 200 of its raster.
  if [ "$adapter" = H ]; then
    for snap in "$snaps"/*.png; do convert "$snap" -crop 640x200+40+74 +repage "$snap"; done
  fi

  # shellcheck disable=SC2086
  XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$data" SDL_AUDIODRIVER=dummy \
    "$build/panelplay" --adapter "$adapter" $size 2>"$work/desktop-$adapter.log" &
  app=$!
  pids+=($app)
  wid=$(timeout 10 xdotool search --sync --onlyvisible --pid "$app" --name 'panelplay' | head -1) ||
    fail "$adapter: no panelplay window: $(cat "$work/desktop-$adapter.log")"
  await_match title "$snaps/title.png" || fail "$adapter: the title page differs"
  xdotool key space
  sleep 0.5
  # The click that ends text 8, where the episode will put the pointer.
  read -r px py <<<"$(cell_point 1 1)"
  click_at "$px" "$py"
  await_match episode "$snaps/episode.png" || fail "$adapter: the first episode differs"

  read -r px py <<<"$(cell_point "$cafe_row" "$cafe_col")"
  xdotool mousemove --window "$wid" "$px" "$py"
  # The menu button the move brought up goes again after three seconds.
  sleep 3.5
  shot pointed
  # The pointer left its home cell for the café's: the same cells change as in the runner.
  local native want got
  native=$(identify -format '%w %h 0 0' "$snaps/episode.png")
  # shellcheck disable=SC2086
  want=$(changed_cells "$snaps/episode.png" "$snaps/pointed.png" $native)
  # shellcheck disable=SC2086
  got=$(changed_cells "$work/episode.png" "$work/pointed.png" $(view_rect))
  echo "ci-desktop-mouse: $adapter: the mouse changed cells $got, the runner's point: $want" >&2
  [ "$want" = "1 1 $cafe_row $cafe_col" ] || fail "$adapter: the runner's pointer went elsewhere"
  [ "$got" = "$want" ] || fail "$adapter: the pointer did not follow the mouse to the café"
  xdotool click 1
  await_match met "$snaps/met.png" || fail "$adapter: the click did not confirm at the café"
}

play_adapter H
kill "$app"
wait "$app" 2>/dev/null || true
# Fullscreen on the 5:4 display: the picture is letterboxed, and the mouse maps through the bars.
play_adapter T --fullscreen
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
read -r w h x y <<<"$(view_rect)"
crop() { # NAME MX MY MW MH: a spot of the menu's space, cut out of the load shot
  convert "$work/load.png" -crop "$(($4 * w / 640))x$(($5 * h / 480))+$((x + $2 * w / 640))+$((y + $3 * h / 480))" +repage "$work/$1.png"
}
crop thumb 16 $((48 + 4 * 38)) 48 36
# Boxed down to 24 x 18, the shown picture and the kept file correlate as one picture does with
# itself (about 0.86 here; the title page gives 0.11).
convert "$work/thumb.png" -filter box -resize '24x18!' "$work/shown.png"
convert "$saves/skar4.png" -filter box -resize '24x18!' "$work/kept.png"
ncc=$( (compare -metric NCC "$work/shown.png" "$work/kept.png" null: 2>&1 || true) | sed 's/[^0-9.].*//')
echo "ci-desktop-mouse: the Load list's picture of slot 4 against skar4.png: correlation $ncc" >&2
awk -v n="$ncc" 'BEGIN { exit !(n != "" && n >= 0.7) }' ||
  fail "the Load list does not show slot 4's picture"
lit() { # NAME MX MY MW MH: white text pixels of a spot of the menu's space in the load shot
  crop "$1" "$2" "$3" "$4" "$5"
  convert "$work/$1.png" -fuzz 20% -fill black +opaque white -fill white -opaque white \
    -format '%[fx:int(mean*w*h)]' info:
}
# "4  Episode 0" at characters 3 to 11 of the row, the date "YYYY-MM-DD HH:MM" under it in the
# small font.
episode_text=$(lit episode $((80 + 16 * 3)) $((48 + 4 * 38)) $((16 * 9)) 20)
date_text=$(lit date 80 $((48 + 4 * 38 + 22)) $((8 * 16)) 8)
echo "ci-desktop-mouse: slot 4's row: $episode_text text pixels for the episode, $date_text for the date" >&2
[ "$episode_text" -gt 500 ] && [ "$date_text" -gt 150 ] ||
  fail "the Load list shows no episode and date for slot 4"
# The selected slot's picture shows large beside the list (the selection is on slot 4, the one
# used slot): it correlates with the kept file as the small one does.
crop large 320 64 304 228
convert "$work/large.png" -filter box -resize '24x18!' "$work/large-shown.png"
ncc=$( (compare -metric NCC "$work/large-shown.png" "$work/kept.png" null: 2>&1 || true) | sed 's/[^0-9.].*//')
echo "ci-desktop-mouse: the large picture of slot 4 against skar4.png: correlation $ncc" >&2
awk -v n="$ncc" 'BEGIN { exit !(n != "" && n >= 0.7) }' ||
  fail "the Load list does not show slot 4's picture large"
# F12: the screenshot goes into the save folder (no pictures folder here), which the window names
# over the bottom of the picture for a few seconds.
xdotool key Escape Escape
await_match closed "$work/snaps-E/met.png" || fail "Esc did not close the menu"
# The menu's Quit asks as the game's Esc does: the quit prompt, and N goes back to the game.
xdotool key F5
sleep 0.3
read -r px py <<<"$(menu_point 300 $((48 + 4 * 40 + 20)))"
click_at "$px" "$py"
sleep 0.5
kill -0 "$app" 2>/dev/null || fail "the menu's Quit ended the game without asking"
shot asked
! matches "$work/asked.png" "$work/closed.png" 2>/dev/null || fail "the menu's Quit did not ask"
xdotool key n
sleep 0.5
kill -0 "$app" 2>/dev/null || fail "N at the menu's quit prompt ended the game"
shot stayed
! matches "$work/stayed.png" "$work/asked.png" 2>/dev/null || fail "N left the quit prompt shown"
xdotool key F12
sleep 0.5
shot noted
ls "$saves"/panelplay-demo-*.png >/dev/null 2>&1 || fail "F12 wrote no screenshot into $saves"
crop_shot() { # SHOT: the bottom line of the menu's space, where the note goes
  convert "$work/$1.png" -crop "${w}x$((16 * h / 480))+$x+$((y + 464 * h / 480))" +repage "$work/$1-foot.png"
}
crop_shot closed
crop_shot noted
[ "$(coarse_differing "$work/closed-foot.png" "$work/noted-foot.png")" -gt 100 ] ||
  fail "the window does not show where the screenshot went"
# Options picked in the menu are kept in config.toml for the next start: Sound (mute) and the
# zone hint (on by default, turned off), by keys.
config="$work/config/panelplay/config.toml"
xdotool key F5
sleep 0.3
xdotool key Down Down Return
sleep 0.3
xdotool key Down Return Down Down Down Return Escape Escape
for _ in $(seq 20); do grep -qx 'zone_hint = false' "$config" 2>/dev/null && break; sleep 0.25; done
grep -qx 'mute = true' "$config" && grep -qx 'zone_hint = false' "$config" ||
  fail "the menu's options were not kept in $config: $(cat "$config" 2>&1)"
# Ctrl+M turns the sound on again: the key changes the menu's setting, and is kept with it.
xdotool key ctrl+m
for _ in $(seq 20); do grep -qx 'mute = false' "$config" && break; sleep 0.25; done
grep -qx 'mute = false' "$config" || fail "Ctrl+M did not change the kept sound setting: $(cat "$config")"

# The game's own slot prompt (its s key) offers the ten digits to the mouse, in a strip across
# the middle of the picture (y 200 to 240 of the menu's space, 48 wide each): a click on 6 saves
# slot 6 as the key 6 would, the same bytes as the runner's s 4 at this point of the story.
xdotool key s
sleep 0.5
shot slot-prompt
! matches "$work/slot-prompt.png" "$work/snaps-E/met.png" 2>/dev/null ||
  fail "the slot prompt shows no digits to click"
read -r px py <<<"$(menu_point $((6 * 48 + 24)) 220)"
click_at "$px" "$py"
for _ in $(seq 20); do [ -s "$saves/skar6" ] && break; sleep 0.25; done
[ -s "$saves/skar6" ] || fail "a click on the slot prompt's 6 saved no slot 6: $(ls "$saves")"
cmp -s "$saves/skar6" "$work/headless-E/skar4" || fail "the clicked digit saved other bytes than the key"
# The player's own save keeps no picture: only the menu's does.
[ ! -e "$saves/skar6.png" ] || fail "a picture was kept for the player's own save"
# The game's "saved" text is the player's to end, as after the key; the mouse goes back to the
# café, where the game's pointer followed it from.
read -r px py <<<"$(cell_point "$cafe_row" "$cafe_col")"
xdotool mousemove --window "$wid" "$px" "$py"
sleep 0.3
xdotool key space
await_match saved-back "$work/snaps-E/met.png" || fail "the game did not come back after the clicked save"

# The game's quit prompt (Esc) offers Yes and No: a click on Yes ends the game as Y does.
xdotool key Escape
sleep 0.5
shot quit-prompt
read -r px py <<<"$(menu_point 160 220)"
click_at "$px" "$py"
for _ in $(seq 20); do kill -0 "$app" 2>/dev/null || break; sleep 0.25; done
! kill -0 "$app" 2>/dev/null || fail "a click on Yes at the quit prompt did not end the game"
status=0
wait "$app" || status=$?
[ "$status" -eq 0 ] || fail "Yes at the quit prompt ended the game with status $status"
echo "ci-desktop-mouse: passed" >&2
