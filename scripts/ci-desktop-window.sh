#!/usr/bin/env bash
# The desktop window on a bare X server (Xvfb with no window manager, as in a kiosk): its class is
# the desktop entry's StartupWMClass, its title the story's name; a start with no sound card prints no line of ALSA's own;
# F11 makes the window cover the screen with the picture at 4:3, centred, and F11 again gives the
# window back where and as large as it was; a start with --fullscreen covers the screen too, and
# F11 then gives the window of --scale. Skips, saying why, where Xvfb cannot run.
#   scripts/ci-desktop-window.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

export DESKTOP_CHECK_NO_WM=1
. scripts/lib-desktop-check.sh
desktop_check_start "xvfb xdotool imagemagick x11-utils" "Xvfb xdotool import convert xprop" panelplay

# No SDL_AUDIODRIVER: SDL tries the sound servers and ALSA as on a player's machine.
env -u SDL_AUDIODRIVER XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
  "$build/panelplay" --scale 2 2>"$work/desktop.log" &
app=$!
pids+=($app)
wid=$(timeout 10 xdotool search --sync --onlyvisible --pid "$app" --name 'panelplay' | head -1) ||
  fail "no panelplay window: $(cat "$work/desktop.log")"
sleep 1

want=$(sed -n 's/^StartupWMClass=//p' dist/*.desktop)
class=$(xprop -id "$wid" WM_CLASS | sed 's/.*= //')
echo "$check_name: WM_CLASS $class, the entry's StartupWMClass $want" >&2
[ "$class" = "\"$want\", \"$want\"" ] || fail "the window's class $class is not the entry's $want"

title=$(xdotool getwindowname "$wid")
[ "$title" = "The Tide Clock of Port Lune - panelplay" ] || fail "the window's title '$title' does not name the story"

if grep -q '^ALSA lib' "$work/desktop.log"; then
  fail "ALSA printed its own lines: $(grep -c '^ALSA lib' "$work/desktop.log") of them"
fi
[ "$(grep -c 'sound' "$work/desktop.log" || true)" -le 1 ] ||
  fail "more than one line about the sound: $(cat "$work/desktop.log")"

geometry() {
  xdotool getwindowgeometry "$wid" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p;s/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p' | tr '\n' ' '
}
before=$(geometry)
read -r sw sh <<<"$(xdpyinfo 2>/dev/null | sed -n 's/.*dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p')"
[ -n "${sw:-}" ] || { sw=1280; sh=1024; }
xdotool key --window "$wid" F11
sleep 1
full=$(geometry)
echo "$check_name: windowed $before, after F11 $full on a ${sw}x${sh} screen" >&2
[ "$full" = "0 0 $sw $sh " ] || fail "F11 did not make the window cover the screen: $full"
# The picture on the whole screen: the largest 4:3 rectangle, centred between black bars.
import -window root "$work/full.png"
read -r pw ph px py <<<"$(convert "$work/full.png" -trim -format '%w %h %X %Y' info: | tr -d '+')"
echo "$check_name: the picture at ${pw}x${ph}+${px}+${py}" >&2
[ "$pw" -eq "$sw" ] && [ $((ph - sw * 3 / 4)) -ge -2 ] && [ $((ph - sw * 3 / 4)) -le 2 ] &&
  [ $((py - (sh - ph) / 2)) -ge -2 ] && [ $((py - (sh - ph) / 2)) -le 2 ] ||
  fail "the picture is not 4:3 and centred on the screen: ${pw}x${ph}+${px}+${py}"
xdotool key --window "$wid" F11
sleep 1
after=$(geometry)
[ "$after" = "$before" ] || fail "F11 again did not give the window back: $after, was $before"
kill "$app"
wait "$app" 2>/dev/null || true

XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy \
  "$build/panelplay" --scale 2 --fullscreen 2>"$work/desktop.log" &
app=$!
pids+=($app)
wid=$(timeout 10 xdotool search --sync --onlyvisible --pid "$app" --name 'panelplay' | head -1) ||
  fail "no panelplay window with --fullscreen: $(cat "$work/desktop.log")"
sleep 1
full=$(geometry)
[ "$full" = "0 0 $sw $sh " ] || fail "--fullscreen did not cover the screen: $full"
xdotool key --window "$wid" F11
sleep 1
read -r _ _ ww wh <<<"$(geometry)"
[ "$ww $wh" = "640 480" ] || fail "F11 after --fullscreen gave a ${ww}x${wh} window, not --scale 2's"
echo "$check_name: passed" >&2
