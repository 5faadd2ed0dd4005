#!/usr/bin/env bash
# The desktop front end's figures, in a real X window under Xvfb on the built-in demo story, side
# by side with DOSBox (Debian's dosbox, a generic PC emulator) waiting at its prompt:
#   start-up  from the command to the title page on screen (the last frame before the first key;
#             for DOSBox, its window on screen)
#   waiting   CPU use and wake-ups over 30 s while the title page, then episode 0 with its tune
#             playing, waits for a key (DOSBox: at its Z:\> prompt); episode 0 again with no sound
#             device (ALSA asked for a card that is not there)
#   memory    the process's peak resident size, and its resident size after the F5 menu
#   latency   from a key's arrival to the frame that shows it (the pointer moving a cell)
# Frames are timed by panelplay's --trace-frames. The sound goes to SDL's dummy device, which
# costs what a real one's thread does. A release build (./play's build tree) is measured.
#   bench/desktop-figures.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
scripts/install-deps.sh xvfb xdotool dosbox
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
# Starts panelplay (with the environment given, if any); sets app (its pid) and wid (its window).
start() {
  env "$@" "$build/panelplay" --trace-frames 2>"$work/trace.log" &
  app=$!
  pids+=($app)
  wid=$(timeout 10 xdotool search --sync --onlyvisible --name 'panelplay' | head -1)
}
# Starts DOSBox with a configuration of its own; sets app and wid.
start_dosbox() {
  HOME="$work/dosbox-home" dosbox -conf "$work/dosbox.conf" >/dev/null 2>&1 &
  app=$!
  pids+=($app)
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name 'DOSBox' | head -1)
}
stop() {
  kill "$app"
  wait "$app" 2>/dev/null || true
}
# DOSBox takes SIGTERM as a request its own loop may not answer.
stop_dosbox() {
  kill -KILL "$app"
  wait "$app" 2>/dev/null || true
}
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# Wake-ups: the context switches of all the process's threads (each sleep that ends is one).
wakeups() { cat /proc/"$1"/task/*/status | awk '/ctxt_switches/ { n += $2 } END { print n }'; }
peak_mb() { awk '/VmHWM/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }
resident_mb() { awk '/VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
maximum() { sort -n | tail -1; }
hz=$(getconf CLK_TCK)
wait_s=30
# Each thread's name and wake-ups so far, one a line.
thread_wakeups() {
  for t in /proc/"$1"/task/*; do
    awk -v name="$(cat "$t/comm")" '/ctxt_switches/ { n += $2 } END { print name "\t" n }' \
      "$t/status"
  done
}
# Sets cpu (percent of one core), wakes (a second) and threads (each thread's wake-ups a second)
# over wait_s seconds of the process $app.
measure_wait() {
  local a wa b wb
  a=$(cpu_ticks "$app")
  wa=$(wakeups "$app")
  thread_wakeups "$app" >"$work/threads-before"
  sleep "$wait_s"
  b=$(cpu_ticks "$app")
  wb=$(wakeups "$app")
  thread_wakeups "$app" >"$work/threads-after"
  cpu=$(awk -v t=$((b - a)) -v hz="$hz" -v s="$wait_s" 'BEGIN { printf "%.3f", 100 * t / hz / s }')
  wakes=$(awk -v w=$((wb - wa)) -v s="$wait_s" 'BEGIN { printf "%.1f", w / s }')
  threads=$(paste "$work/threads-before" "$work/threads-after" |
    awk -F'\t' -v s="$wait_s" '{ printf "%s%s %.1f", sep, $1, ($4 - $2) / s; sep = ", " }')
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.3f", a / b; else print "-" }'; }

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
pp_start=$(median <"$work/startup.txt")
echo "  median $pp_start ms, max $(maximum <"$work/startup.txt") ms" \
  "(the empty window: median $(median <"$work/window.txt") ms)"

# From the title page past the help page to episode 0, whose tune plays while it waits.
to_episode0() {
  xdotool windowfocus --sync "$wid"
  xdotool key space
  sleep 1
  xdotool key a
  sleep 2
}

# No sound card: ALSA is asked for one that is not there.
start SDL_AUDIODRIVER=alsa AUDIODEV=hw:99
sleep 2
to_episode0
measure_wait
echo "waiting in episode 0 with no sound device: $cpu% of one core over $wait_s s," \
  "$wakes wake-ups a second ($threads)"
nodev_cpu=$cpu nodev_wakes=$wakes
# grep -c fails when it counts none, which is the count hoped for.
{ grep -c '^ALSA lib' "$work/trace.log" || true; } | sed 's/^/  ALSA lines on stderr: /'
stop

start
sleep 2
for place in "title page" "episode 0 with its tune playing"; do
  [ "$place" = "title page" ] || to_episode0
  measure_wait
  echo "waiting, $place: $cpu% of one core over $wait_s s, $wakes wake-ups a second" \
    "($threads)"
  if [ "$place" = "title page" ]; then
    pp_cpu=$cpu pp_wakes=$wakes
  else
    tune_cpu=$cpu tune_wakes=$wakes
  fi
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
pp_mem=$(peak_mb "$app")
echo "peak memory: $pp_mem MB"
# The menu's overlay is let go once it is closed.
xdotool key F5
sleep 0.5
xdotool key Escape
sleep 0.5
echo "  after the F5 menu was shown and closed: $(resident_mb "$app") MB resident"
stop

if ! command -v dosbox >/dev/null; then
  echo "DOSBox: not installed, no side-by-side figures"
  exit 0
fi
# Its defaults, without sound output (as panelplay's dummy device) and without the joystick.
mkdir -p "$work/dosbox-home"
printf '[sdl]\nfullscreen=false\n[mixer]\nnosound=true\n[joystick]\njoysticktype=none\n' \
  >"$work/dosbox.conf"
: >"$work/dosbox-startup.txt"
for _ in $(seq 5); do
  t0=$(now_us)
  start_dosbox
  echo $((($(now_us) - t0) / 1000)) >>"$work/dosbox-startup.txt"
  stop_dosbox
done
db_start=$(median <"$work/dosbox-startup.txt")
start_dosbox
sleep 3
measure_wait
db_cpu=$cpu db_wakes=$wakes
db_mem=$(peak_mb "$app")
stop_dosbox

echo
echo "side by side with DOSBox $(dpkg-query -W -f='${Version}' dosbox 2>/dev/null):"
printf '  %-34s %12s %12s %8s\n' measure panelplay DOSBox ratio
printf '  %-34s %12s %12s %8s\n' "CPU while waiting, $wait_s s (% of a core)" "$pp_cpu" "$db_cpu" \
  "$(ratio "$pp_cpu" "$db_cpu")"
printf '  %-34s %12s %12s %8s\n' "wake-ups a second while waiting" "$pp_wakes" "$db_wakes" \
  "$(ratio "$pp_wakes" "$db_wakes")"
printf '  %-34s %12s %12s %8s\n' "CPU, the tune playing (% of a core)" "$tune_cpu" "$db_cpu" \
  "$(ratio "$tune_cpu" "$db_cpu")"
printf '  %-34s %12s %12s %8s\n' "  its wake-ups a second" "$tune_wakes" "$db_wakes" \
  "$(ratio "$tune_wakes" "$db_wakes")"
printf '  %-34s %12s %12s %8s\n' "CPU, no sound device (% of a core)" "$nodev_cpu" "$db_cpu" \
  "$(ratio "$nodev_cpu" "$db_cpu")"
printf '  %-34s %12s %12s %8s\n' "  its wake-ups a second" "$nodev_wakes" "$db_wakes" \
  "$(ratio "$nodev_wakes" "$db_wakes")"
printf '  %-34s %12s %12s %8s\n' "start to picture on screen (ms)" "$pp_start" "$db_start" \
  "$(ratio "$pp_start" "$db_start")"
printf '  %-34s %12s %12s %8s\n' "peak memory (MB)" "$pp_mem" "$db_mem" "$(ratio "$pp_mem" "$db_mem")"
