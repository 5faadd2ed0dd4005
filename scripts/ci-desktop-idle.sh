#!/usr/bin/env bash
# The desktop's pacing in a real X window (Xvfb): while the machine runs ahead of the wall clock
# with nothing to show, every frame still reaches the screen at its own moment, so a replay's
# blink phases are as long on the wall clock as in machine time. The demo's first moves are made
# and replayed with the tune off; the frames of the replay are timed by --trace-frames, which gives each frame's
# wall and machine time. Skips, saying why, where Xvfb cannot run.
#   scripts/ci-desktop-idle.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

. scripts/lib-desktop-check.sh
desktop_check_start "xvfb xdotool openbox" "Xvfb xdotool openbox" panelplay
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy

"$build/panelplay" --trace-frames 2>"$work/trace.log" &
app=$!
pids+=($app)
wid=$(timeout 10 xdotool search --sync --onlyvisible --name 'panelplay' | head -1) ||
  fail "no panelplay window: $(cat "$work/trace.log")"
xdotool windowfocus --sync "$wid"
# The walkthrough's first lines: into episode 0, meet Marguerite, take her first choice.
for keys in "space" "a" "Next Next Next Next Next Next Next $(printf 'Right %.0s' $(seq 20)) Return" \
  "End End End End End End End End End End End End $(printf 'Left %.0s' $(seq 11)) Return"; do
  sleep 1.5
  # shellcheck disable=SC2086
  xdotool key --delay 30 $keys
done
# The tune off (F1), so that nothing sounds and the machine may run a quarter second ahead.
sleep 1.5
xdotool key F1
sleep 3
# The frames from the replay on: wall and machine time of each, in microseconds.
start_line=$(($(wc -l <"$work/trace.log") + 1))
xdotool key r
sleep 12
kill -0 "$app" 2>/dev/null || fail "panelplay ended during the replay: $(tail -3 "$work/trace.log")"
tail -n +"$start_line" "$work/trace.log" |
  sed -n 's/.*frame [0-9]* at \([0-9]*\) us.*machine \([0-9]*\) us.*/\1 \2/p' >"$work/frames"
# Each gap between two frames, on the wall clock and in machine time; the first frame answers
# the key and starts the count.
awk 'NR > 1 { print $1 - w, $2 - m } { w = $1; m = $2 }' "$work/frames" | tail -n +2 >"$work/gaps"
long=$(awk '$2 >= 500000' "$work/gaps" | wc -l)
echo "ci-desktop-idle: $(wc -l <"$work/frames") frames in the replay, $long gaps of half a second or more" >&2
[ "$long" -ge 3 ] || fail "the replay showed too few blink phases to time: $(cat "$work/gaps")"
# Held to its moment, each frame's gap on the wall clock is its gap in machine time; a frame
# shown early (the machine ran ahead) or late by more than a lead would differ by that much.
awk '{ d = $1 - $2; if (d < 0) d = -d; printf "%d %d %d\n", $1, $2, d }' "$work/gaps" >"$work/errors"
worst=$(sort -k3 -n "$work/errors" | tail -1)
echo "ci-desktop-idle: the largest difference (wall, machine, difference in us): $worst" >&2
awk '$2 >= 500000 && $3 > 60000 { bad = 1 } END { exit bad }' "$work/errors" ||
  fail "a blink phase's length on the wall clock is not its machine time: $(cat "$work/errors")"
echo "ci-desktop-idle: passed" >&2
