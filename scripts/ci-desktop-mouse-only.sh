#!/usr/bin/env bash
# The whole demo played with the mouse alone in a real X window (Xvfb, xdotool), no key pressed:
# the title page and the page after it go on at a click, each move of the walkthrough is a click
# on its cell, the save and the load go through the menu button and the menu, and the screens
# along the way are those the headless runner gives for the same moves. At the story's end the
# end's own buttons take over (a right click there does not end it); Play again brings the title
# page back, and the menu button's Quit, answered Yes by a click, ends the game with status 0.
# Skips, saying why, where Xvfb cannot run.
#   scripts/ci-desktop-mouse-only.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

. scripts/lib-desktop-check.sh
desktop_check_start "xvfb xdotool imagemagick openbox" \
  "Xvfb xdotool import compare convert openbox" panelplay

# The walkthrough by clicks, without its replay (a keyboard matter, which changes nothing) and
# with the load's own key after the loaded text left out: the story reaches its end without it.
sed -e 's/snap:before-replay r Right\*20 wait:5000 snap:replayed//' -e 's/c 3 x Enter/c 3 x/' \
  tests/demo/walkthrough-clicks.txt >"$work/moves.txt"
snaps="$work/snaps"
mkdir -p "$snaps"
status=0
"$build/panelplay" --headless --save-dir "$work/headless" --input "$work/moves.txt" \
  --snapshots "$snaps" 2>"$work/headless.log" || status=$?
[ "$status" -eq 0 ] || fail "the headless run of the moves ended with $status: $(cat "$work/headless.log")"

# The picture of a shot, boxed down to 80 x 60 with the menu button's corner blacked out (it
# comes and goes with the mouse), against a snapshot treated alike; only the top `share` percent
# of both is compared where the window draws its own buttons lower down. Up to 8 of the 4800
# may differ: the game's pointer may stand under the mouse rather than where the runner left it
# (a click while the pointer is hidden brings it back under the mouse), some 3 of them at each
# of its two places; two screens of the story differ in hundreds.
coarse() { # IMAGE OUT SHARE
  convert "$1" -filter box -resize '80x60!' -fill black -draw 'rectangle 67,0 79,5' \
    -crop "80x$((60 * $3 / 100))+0+0" +repage "$2"
}
matches() { # SHOT SNAP [SHARE]
  local share=${3:-100} n w h x y
  read -r w h x y <<<"$(view_rect)"
  convert "$1" -crop "${w}x${h}+${x}+${y}" +repage "$work/picture.png"
  coarse "$work/picture.png" "$work/coarse-a.png" "$share"
  coarse "$2" "$work/coarse-b.png" "$share"
  n=$( (compare -metric AE -fuzz 20% "$work/coarse-a.png" "$work/coarse-b.png" null: 2>&1 || true) |
    sed 's/[^0-9].*//')
  last_differing=$n
  [ -n "$n" ] && [ "$n" -le 8 ]
}
await() { # NAME [SHARE]: shots until one matches the snapshot NAME, for up to 10 seconds
  for _ in $(seq 40); do
    shot "$1"
    matches "$work/$1.png" "$snaps/$1.png" "${2:-100}" && return 0
    sleep 0.25
  done
  fail "the window did not come to the runner's $1 screen ($last_differing of 4800 differ)"
}
# Waits until the screen has stayed as it is for three shots in a row, 0.15 s apart: the game has
# finished drawing (a text, a talk's pictures) and waits, its pointer shown, for the click.
settle() {
  local same=0
  shot settle-a
  for _ in $(seq 60); do
    sleep 0.15
    shot settle-b
    if [ "$(compare -metric AE "$work/settle-a.png" "$work/settle-b.png" null: 2>&1 | sed 's/[^0-9].*//')" = 0 ]; then
      same=$((same + 1))
      [ "$same" -ge 2 ] && return 0
    else
      same=0
    fi
    mv "$work/settle-b.png" "$work/settle-a.png"
  done
}
click_cell() { # ROW COL
  read -r px py <<<"$(cell_point "$1" "$2")"
  xdotool mousemove --window "$wid" "$px" "$py"
  settle
  xdotool click 1
}
click_menu() { # X Y of the menu's space
  read -r px py <<<"$(menu_point "$1" "$2")"
  xdotool mousemove --window "$wid" "$px" "$py" click 1
  sleep 0.4
}
# The menu button shows once the mouse moves; a click on it opens the menu, once the game waits
# for a move (Save and Load are greyed before).
open_menu() {
  settle
  read -r px py <<<"$(menu_point 300 300)"
  xdotool mousemove --window "$wid" "$px" "$py"
  sleep 0.2
  click_menu 600 19
}
go_on() { # a click on a page that waits for a key: anywhere; here where the pointer starts
  settle
  read -r px py <<<"$(cell_point 1 1)"
  xdotool mousemove --window "$wid" "$px" "$py" click 1
  sleep 0.4
}

saves="$work/data/panelplay/demo"
XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy \
  "$build/panelplay" --scale 2 2>"$work/desktop.log" &
app=$!
pids+=($app)
wid=$(timeout 10 xdotool search --sync --onlyvisible --pid "$app" --name 'panelplay' | head -1) ||
  fail "no panelplay window: $(cat "$work/desktop.log")"

# Row 2 of the menu's main page is Save, the next Load; rows of a slot list are 38 high.
slot_row() { echo $((48 + $1 * 38 + 19)); }
clicks=0
while read -r line; do
  line=${line%%//*}
  for token in $line; do
    case $token in
      snap:title | snap:text8) await "${token#snap:}" 90 ;;
      snap:end) await end 50 ;;
      snap:*) await "${token#snap:}" ;;
      Space | a) go_on ;;
      click:*)
        IFS=, read -r row col <<<"${token#click:}"
        click_cell "$row" "$col"
        clicks=$((clicks + 1))
        ;;
      s) # s 3 x: the menu's Save, slot 3; the session ends the game's "saved" text itself
        open_menu
        click_menu 300 68
        click_menu 300 "$(slot_row 3)"
        for _ in $(seq 40); do [ -s "$saves/skar3" ] && break; sleep 0.25; done
        [ -s "$saves/skar3" ] || fail "the menu's save wrote no slot 3"
        ;;
      c) # c 3 x: the menu's Load, slot 3
        open_menu
        click_menu 300 108
        click_menu 300 "$(slot_row 3)"
        ;;
      3 | x) ;;
      Esc) ;;
      *) fail "no mouse way for the move $token" ;;
    esac
  done
done <"$work/moves.txt"
echo "$check_name: $clicks moves clicked" >&2

# At the end: a right click does not end the story, Play again brings the title page back.
xdotool click 3
sleep 1
kill -0 "$app" 2>/dev/null || fail "a right click at the story's end ended the game"
click_menu 160 284
await title 90
go_on
await text8 90
go_on
await episode0
# The menu button's Quit asks, and a click on Yes ends the game as Y does.
open_menu
click_menu 300 $((48 + 4 * 40 + 20))
sleep 0.5
kill -0 "$app" 2>/dev/null || fail "the menu's Quit ended the game without asking"
click_menu 160 220
for _ in $(seq 20); do kill -0 "$app" 2>/dev/null || break; sleep 0.25; done
! kill -0 "$app" 2>/dev/null || fail "a click on Yes at the quit prompt did not end the game"
status=0
wait "$app" || status=$?
[ "$status" -eq 0 ] || fail "the game ended with status $status"
echo "$check_name: passed" >&2
