#!/usr/bin/env bash
# The desktop front end in a real X window (Xvfb, with a window manager for fullscreen and
# closing): keys typed into the window give the picture the headless runner gives for the same
# keys; a resize and Alt+Enter keep the picture 4:3; closing the window ends panelplay with
# status 0. Skips, saying why, where Xvfb cannot run.
#   scripts/ci-desktop.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

. scripts/lib-desktop-check.sh
desktop_check_start "xvfb xdotool imagemagick openbox wmctrl" \
  "Xvfb xdotool import compare convert openbox wmctrl" panelplay pp_desktop_fixture

"$build/tests/pp_desktop_fixture" "$work/story"
mkdir -p "$work/config" "$work/data" "$work/snaps"
keys=(Down Down Right Right)
last_key=Right

# The headless snapshots of the same input.
printf 'snap:title Space wait:300 snap:episode %s wait:300 snap:before-last %s wait:300 snap:after\n' \
  "${keys[*]}" "$last_key" >"$work/script.txt"
status=0
"$build/panelplay" --headless --data "$work/story" --save-dir "$work/headless-saves" \
  --input "$work/script.txt" --snapshots "$work/snaps" 2>"$work/headless.log" || status=$?
[ "$status" -eq 3 ] || fail "the headless run ended with $status: $(cat "$work/headless.log")"

# The window's size: "W H".
window_size() {
  xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p'
}
# The picture is 4:3 to the pixel, fills the window one way and is centred the other.
check_four_to_three() {
  local what=$1 w h x y ww wh
  read -r w h x y <<<"$(picture_rect "$what")"
  read -r ww wh <<<"$(window_size)"
  echo "ci-desktop: $what: window ${ww}x$wh, picture ${w}x$h at $x,$y" >&2
  awk -v w="$w" -v h="$h" -v x="$x" -v y="$y" -v ww="$ww" -v wh="$wh" 'BEGIN {
    four_three = (w * 3 - h * 4) <= 4 && (h * 4 - w * 3) <= 4
    fills = (w == ww && x == 0) || (h == wh && y == 0)
    centred = (ww - w - 2 * x) <= 1 && (2 * x - (ww - w)) <= 1 && (wh - h - 2 * y) <= 1 && (2 * y - (wh - h)) <= 1
    exit !(four_three && fills && centred)
  }' || fail "$what: the picture is not a centred 4:3 rectangle"
}

XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy \
  "$build/panelplay" --data "$work/story" --scale 3 2>"$work/desktop.log" &
app=$!
pids+=($app)
wid=$(timeout 10 xdotool search --sync --onlyvisible --name ' - panelplay' | head -1) ||
  fail "no panelplay window: $(cat "$work/desktop.log")"
grep -q "story - panelplay" <<<"$(xdotool getwindowname "$wid")" ||
  fail "the window title does not name the story: $(xdotool getwindowname "$wid")"
xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"

# The title page, then the keys; each picture within a few seconds.
for _ in $(seq 20); do
  shot title
  matches "$work/title.png" "$work/snaps/title.png" 2>/dev/null && break
  sleep 0.25
done
matches "$work/title.png" "$work/snaps/title.png" || fail "the title page differs"
xdotool key space
# Keys typed before the episode is on screen could go in the flush that starts its first command.
for _ in $(seq 20); do
  sleep 0.25
  shot episode
  matches "$work/episode.png" "$work/snaps/episode.png" 2>/dev/null && break
done
matches "$work/episode.png" "$work/snaps/episode.png" || fail "the first episode differs"
xdotool key --delay 80 "${keys[@]}" "$last_key"
for _ in $(seq 20); do
  sleep 0.25
  shot after
  matches "$work/after.png" "$work/snaps/after.png" 2>/dev/null && break
done
matches "$work/after.png" "$work/snaps/after.png" || fail "the picture after the keys differs"
# The comparison tells the pointer one cell off apart.
! matches "$work/after.png" "$work/snaps/before-last.png" || fail "the comparison sees no difference"
check_four_to_three after

xdotool windowsize --sync "$wid" 1000 500 || xdotool windowsize "$wid" 1000 500
sleep 0.5
shot wide
check_four_to_three wide
xdotool windowsize "$wid" 500 700
sleep 0.5
shot tall
check_four_to_three tall

xdotool key alt+Return
sleep 1
read -r fw fh <<<"$(window_size)"
[ "$fw" -eq 1280 ] && [ "$fh" -eq 1024 ] || fail "Alt+Enter gave a ${fw}x$fh window, not the screen"
shot fullscreen
check_four_to_three fullscreen
xdotool key F11
sleep 1
read -r fw fh <<<"$(window_size)"
[ "$fw" -lt 1280 ] || fail "F11 did not leave fullscreen"

# Closing the window: the program ends with status 0.
wmctrl -i -c "$wid"
status=0
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "panelplay still runs after its window was closed"
wait "$app" || status=$?
[ "$status" -eq 0 ] || fail "closing the window ended panelplay with status $status"
# No sound device (ALSA asked for a card that is not there): one line says so, ALSA's own lines
# are kept off stderr, and the audio subsystem is closed, with none of SDL's audio threads left.
XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=alsa AUDIODEV=hw:99 \
  "$build/panelplay" --data "$work/story" 2>"$work/no-sound.log" &
app=$!
pids+=($app)
timeout 10 xdotool search --sync --onlyvisible --name ' - panelplay' >/dev/null ||
  fail "no panelplay window without a sound device: $(cat "$work/no-sound.log")"
sleep 1
[ "$(grep -c 'no sound' "$work/no-sound.log")" -eq 1 ] ||
  fail "no single line says there is no sound: $(cat "$work/no-sound.log")"
! grep -q '^ALSA lib' "$work/no-sound.log" || fail "ALSA's lines reached stderr"
! grep -qi 'audio\|alsa' /proc/"$app"/task/*/comm ||
  fail "an audio thread runs without a device: $(cat /proc/"$app"/task/*/comm | tr '\n' ' ')"
kill "$app"
wait "$app" 2>/dev/null || true
echo "ci-desktop: passed" >&2
