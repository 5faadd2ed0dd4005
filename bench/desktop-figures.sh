#!/usr/bin/env bash
# The desktop front end's figures, in a real X window under Xvfb on the built-in demo story:
#   start-up  from the command to the title page on screen (the last frame before the first key)
#   waiting   CPU use over 20 s while the title page, then the first episode, waits for a key
#   latency   from a key's arrival to the frame that shows it (the pointer moving a cell)
# Frames are timed by panelplay's --trace-frames. The sound goes to SDL's dummy device, which
# costs what a real one's thread does. A release build (./play's build tree) is measured.
#   bench/desktop-figures.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
scripts/install-deps.sh xvfb xdotool
cmake --build "$build" --target pp_play | tail -1

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy

now_us() { echo $(($(date +%s%N) / 1000)); }
# Starts panelplay; sets app (its pid) and wid (its window).
start() {
  "$build/panelplay" --trace-frames 2>"$work/trace.log" &
  app=$!
  pids+=($app)
  wid=$(timeout 10 xdotool search --sync --onlyvisible --name 'panelplay' | head -1)
}
stop() {
  kill "$app"
  wait "$app" 2>/dev/null || true
}
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# Wake-ups: the context switches of all the process's threads (each sleep that ends is one).
wakeups() { cat /proc/"$1"/task/*/status | awk '/ctxt_switches/ { n += $2 } END { print n }'; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
maximum() { sort -n | tail -1; }

echo "start-up (10 runs): command to title page on screen"
: >"$work/startup.txt"
: >"$work/window.txt"
for _ in $(seq 10); do
  t0=$(now_us)
  start
  sleep 1.5
  frames=$(sed -n 's/.*frame [0-9]* at \([0-9]*\) us.*/\1/p' "$work/trace.log")
  echo $((($(head -1 <<<"$frames") - t0) / 1000)) >>"$work/window.txt"
  echo $((($(tail -1 <<<"$frames") - t0) / 1000)) >>"$work/startup.txt"
  stop
done
echo "  median $(median <"$work/startup.txt") ms, max $(maximum <"$work/startup.txt") ms" \
  "(the empty window: median $(median <"$work/window.txt") ms)"

start
sleep 2
hz=$(getconf CLK_TCK)
for place in "title page" "first episode"; do
  if [ "$place" = "first episode" ]; then
    xdotool windowfocus --sync "$wid"
    xdotool key space
    sleep 2
  fi
  a=$(cpu_ticks "$app")
  wa=$(wakeups "$app")
  sleep 20
  b=$(cpu_ticks "$app")
  wb=$(wakeups "$app")
  echo "waiting at the $place: $(awk -v t=$((b - a)) -v hz="$hz" 'BEGIN { printf "%.2f", 100 * t / hz / 20 }')% of one core over 20 s," \
    "$(awk -v w=$((wb - wa)) 'BEGIN { printf "%.1f", w / 20 }') wake-ups a second"
done

: >"$work/trace.log"
for key in Down Right Down Right Up Left Up Left Down Right Down Right Up Left Up Left Down Right Up Left; do
  xdotool key "$key"
  sleep 0.3
done
sed -n 's/.*key-to-frame \([0-9]*\) ms.*/\1/p' "$work/trace.log" >"$work/latency.txt"
echo "key to frame ($(wc -l <"$work/latency.txt") keys): median $(median <"$work/latency.txt") ms, max $(maximum <"$work/latency.txt") ms"
drawn=$(sed -n 's/.*drawn in \([0-9.]*\) ms.*/\1/p' "$work/trace.log" | median)
echo "  of which drawing and presenting the frame: median $drawn ms"
stop
