#!/usr/bin/env bash
# The desktop's rarely used libraries in a real X window (Xvfb): at the title page the program
# has not loaded the scroll-back's font renderer or the speech client, nor what they pull in
# (nor OpenSSL's libcrypto, which nothing needs); Ctrl+L loads the font renderer. Where one
# cannot be loaded (refused by an LD_PRELOAD shim, as if it were not installed) the program says
# which and why, and the game plays on: the scroll-back is not shown, reading aloud is off.
# Skips, saying why, where Xvfb cannot run.
#   scripts/ci-desktop-libraries.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

. scripts/lib-desktop-check.sh
desktop_check_start "xvfb xdotool" "Xvfb xdotool" panelplay pp_refuse_library
refuse=$build/tests/libpp_refuse_library.so
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy

rarely_used='libcrypto\.so|libSDL2_ttf|libfreetype|libharfbuzz|libspeechd|libglib'
# The rarely used libraries process $1 has loaded, one a line.
loaded() {
  grep -oE "/[^ ]*($rarely_used)[^ ]*" "/proc/$1/maps" | xargs -r -n1 basename | sort -u || true
}
# Starts panelplay with the arguments; sets app and wid. LD_PRELOAD and PP_REFUSE_LIBRARY, when
# set by the caller, go with it.
start() {
  "$@" 2>"$work/desktop.log" &
  app=$!
  pids+=($app)
  wid=$(timeout 10 xdotool search --sync --onlyvisible --name 'panelplay' | head -1) ||
    fail "no panelplay window for $*: $(cat "$work/desktop.log")"
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
  sleep 1
}
stop() {
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
}
# Waits for the window's title to hold $1.
await_title() {
  for _ in $(seq 20); do
    xdotool getwindowname "$wid" | grep -q "$1" && return 0
    sleep 0.25
  done
  fail "the window's title does not say \"$1\" but \"$(xdotool getwindowname "$wid")\""
}

# The demo at its title page, then the scroll-back.
start "$build/panelplay"
early=$(loaded "$app")
[ -z "$early" ] || fail "at the title page these are loaded already: $(echo $early)"
xdotool key --window "$wid" ctrl+l
await_title "last texts"
loaded "$app" | grep -q libSDL2_ttf || fail "the scroll-back is shown without SDL2_ttf loaded"
stop
echo "ci-desktop-libraries: none loaded at the title page; Ctrl+L loads the font renderer" >&2

# Refused: the font renderer and the speech client; the game goes on either way.
LD_PRELOAD=$refuse PP_REFUSE_LIBRARY=libSDL2_ttf-2.0.so.0 start "$build/panelplay-desktop"
xdotool key --window "$wid" ctrl+l
await_title "no scroll-back"
grep -q "no scroll-back: libSDL2_ttf-2.0.so.0 cannot be loaded" "$work/desktop.log" ||
  fail "no SDL2_ttf is not told as such: $(cat "$work/desktop.log")"
xdotool key --window "$wid" space
sleep 0.5
kill -0 "$app" 2>/dev/null || fail "panelplay ended without its scroll-back: $(cat "$work/desktop.log")"
stop
LD_PRELOAD=$refuse PP_REFUSE_LIBRARY=libspeechd.so.2 start "$build/panelplay-desktop" --speak
grep -q "no speech (libspeechd.so.2 cannot be loaded" "$work/desktop.log" ||
  fail "no speech client is not told as such: $(cat "$work/desktop.log")"
kill -0 "$app" 2>/dev/null || fail "panelplay ended without its speech client: $(cat "$work/desktop.log")"
stop
echo "ci-desktop-libraries: passed" >&2
