#!/usr/bin/env bash
# The desktop's words in a real X window (Xvfb): reading aloud asked for with no speech service
# says so once and the game plays on; the window's transcript is the headless one for the same
# keys; Ctrl+L shows the last texts over the picture, the game waits meanwhile (keys typed then
# do not reach it), and Esc closes it leaving the picture as it was. Skips, saying why, where
# Xvfb cannot run.
#   scripts/ci-desktop-words.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

. scripts/lib-desktop-check.sh
desktop_check_start "xvfb xdotool imagemagick openbox" "Xvfb xdotool import compare openbox" panelplay

# The same keys headless: past the title page and the text after it, into episode 0.
printf 'Space wait:300 Enter wait:300\n' >"$work/keys.txt"
"$build/panelplay" --headless --save-dir "$work/headless-saves" --input "$work/keys.txt" \
  --transcript "$work/headless.txt" 2>/dev/null || true
[ -s "$work/headless.txt" ] || fail "the headless run wrote no transcript"

# No speech service at this address, and none may be started for it. The transcript through a
# FIFO, read as it comes (a file would take it only when the window closes).
SPEECHD_ADDRESS="unix_socket:$work/no-speech.sock" XDG_CONFIG_HOME="$work/config" \
  XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy \
  "$build/panelplay" --speak --scale 3 --transcript >(cat >"$work/desktop.txt") \
  2>"$work/desktop.log" &
app=$!
pids+=($app)
wid=$(timeout 10 xdotool search --sync --onlyvisible --name 'panelplay' | head -1) ||
  fail "no panelplay window: $(cat "$work/desktop.log")"
xdotool windowfocus --sync "$wid" 2>/dev/null || true

shot() {
  import -window "$wid" "$work/$1.png"
}
differing() {
  # compare's status says only whether the pictures differ; its count is what matters here.
  { compare -metric AE -fuzz 10% "$work/$1.png" "$work/$2.png" null: 2>&1 || true; } |
    sed 's/[^0-9].*//'
}
# Waits until the window shows the same picture twice a quarter second apart.
settle() {
  shot "$1"
  for _ in $(seq 20); do
    sleep 0.25
    shot "$1-again"
    [ "$(differing "$1" "$1-again")" = 0 ] && return 0
    mv "$work/$1-again.png" "$work/$1.png"
  done
  fail "the window does not settle for $1"
}

sleep 1
xdotool key --window "$wid" space
sleep 0.6
xdotool key --window "$wid" Return
for _ in $(seq 40); do
  cmp -s "$work/headless.txt" "$work/desktop.txt" && break
  sleep 0.25
done
cmp -s "$work/headless.txt" "$work/desktop.txt" ||
  fail "the window's transcript differs from the headless one: $(diff "$work/headless.txt" "$work/desktop.txt" | head -5)"
messages=$(grep -c "no speech" "$work/desktop.log" || true)
[ "$messages" = 1 ] || fail "speech without a service said so $messages times: $(cat "$work/desktop.log")"
grep -q "no speech.*install speech-dispatcher" "$work/desktop.log" ||
  fail "the message of no speech does not say what to do: $(grep "no speech" "$work/desktop.log")"
kill -0 "$app" 2>/dev/null || fail "panelplay ended without its speech service"

settle before
xdotool key --window "$wid" ctrl+l
sleep 0.5
settle open
changed=$(differing before open)
read -r w h <<<"$(identify -format '%w %h' "$work/open.png")"
total=$((w * h))
echo "ci-desktop-words: the scroll-back changed $changed of $total pixels" >&2
[ "$changed" -gt $((total / 3)) ] || fail "Ctrl+L showed no scroll-back over the picture"
# Keys for the game while it is open: a pointer move and a confirm must wait.
xdotool key --window "$wid" Down Down Right Return Up
sleep 0.3
xdotool key --window "$wid" Escape
sleep 0.5
settle closed
n=$(differing before closed)
[ "$n" = 0 ] || fail "after Esc the picture is not the one before the scroll-back ($n pixels differ)"
cmp -s "$work/headless.txt" "$work/desktop.txt" ||
  fail "keys typed into the scroll-back reached the game"
echo "ci-desktop-words: passed" >&2
