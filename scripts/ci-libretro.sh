#!/usr/bin/env bash
# CI for the libretro core in RetroArch itself (Debian's retroarch) on a virtual X display: with
# no content it plays the built-in demo, with the demo's zip that story, and after a number of
# frames its screenshot of the core's own frame equals the headless runner's title snapshot;
# the same with run-ahead and rewind on, which save and load states every frame; and rewind held
# for fourteen seconds takes the game back past a key pressed twelve seconds before.
# Skips, saying why, where the core is not built, RetroArch is missing or Xvfb cannot run.
#   scripts/ci-libretro.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

. scripts/lib-desktop-check.sh
desktop_check_start "retroarch retroarch-dev xvfb openbox dbus imagemagick libgl1-mesa-dri" \
  "retroarch dbus-run-session Xvfb openbox compare" panelplay panelplay_libretro panelplay-kit
core=$build/panelplay_libretro.so
[ -f "$core" ] || skip "this build has no libretro core (retroarch-dev's libretro.h missing)"

# Every folder RetroArch reads or writes is the check's own, and nothing is saved on exit.
mkdir -p "$work/ra"/{saves,states,system,shots,cache,options,playlists,logs,info,remaps,config}
cp libretro/panelplay_libretro.info "$work/ra/info/"
# RetroArch knows a core's information (save states, run-ahead) only in its cores folder.
mkdir -p "$work/ra/cores"
cp "$core" "$work/ra/cores/"
core=$work/ra/cores/panelplay_libretro.so
cat >"$work/ra/retroarch.cfg" <<CFG
audio_driver = "null"
video_driver = "gl"
video_gpu_screenshot = "false"
video_fullscreen = "false"
video_threaded = "false"
video_vsync = "false"
gamemode_enable = "false"
input_joypad_driver = "null"
pause_nonactive = "false"
config_save_on_exit = "false"
menu_driver = "rgui"
savefile_directory = "$work/ra/saves"
savestate_directory = "$work/ra/states"
system_directory = "$work/ra/system"
screenshot_directory = "$work/ra/shots"
cache_directory = "$work/ra/cache"
core_options_path = "$work/ra/options/retroarch-core-options.cfg"
libretro_info_path = "$work/ra/info"
libretro_directory = "$work/ra/cores"
playlist_directory = "$work/ra/playlists"
log_dir = "$work/ra/logs"
input_remapping_directory = "$work/ra/remaps"
rgui_config_directory = "$work/ra/config"
global_core_options = "true"
CFG

# The headless runner's title page, of the built-in demo and of the zip.
panelplay-kit() { "$build/panelplay-kit" "$@"; }
panelplay-kit build demo/story "$work/demo" >/dev/null
(cd "$work/demo" && python3 -m zipfile -c "$work/demo.zip" ./*)
echo "snap:title" >"$work/title.txt"
for story in builtin zip; do
  data=()
  [ "$story" = zip ] && data=(--data "$work/demo.zip")
  "$build/panelplay" --headless "${data[@]}" --save-dir "$work/headless-$story" \
    --snapshots "$work/headless-$story" --input "$work/title.txt" >/dev/null 2>&1 || true
  [ -s "$work/headless-$story/title.png" ] || fail "the headless runner made no title snapshot"
done

# Run-ahead (a state saved and loaded every frame) and rewind (a state saved every frame) on
# the built-in demo must show the same frame as without them.
cp "$work/ra/retroarch.cfg" "$work/ra/ahead.cfg"
cat >>"$work/ra/ahead.cfg" <<CFG
run_ahead_enabled = "true"
run_ahead_frames = "2"
run_ahead_secondary_instance = "false"
rewind_enable = "true"
rewind_granularity = "1"
CFG
for story in builtin zip ahead; do
  content=()
  config=$work/ra/retroarch.cfg
  [ "$story" = zip ] && content=("$work/demo.zip")
  [ "$story" = ahead ] && config=$work/ra/ahead.cfg
  shot=$work/ra/$story.png
  timeout 120 dbus-run-session -- retroarch --verbose --config "$config" -L "$core" \
    "${content[@]}" --max-frames=240 --max-frames-ss --max-frames-ss-path="$shot" \
    >"$work/ra/$story.log" 2>&1 || fail "RetroArch failed with $story content: $(tail -5 "$work/ra/$story.log")"
  if [ "$story" = ahead ]; then
    ! grep -qiE "(rewind|run-ahead).*unavailable" "$work/ra/$story.log" ||
      fail "RetroArch has no rewind or run-ahead for the core: $(grep -iE unavailable "$work/ra/$story.log")"
  fi
  [ -s "$shot" ] || fail "RetroArch wrote no screenshot with $story content: $(tail -5 "$work/ra/$story.log")"
  size=$(identify -format '%wx%h' "$shot")
  headless=$work/headless-${story/ahead/builtin}/title.png
  want=$(identify -format '%wx%h' "$headless")
  [ "$size" = "$want" ] || fail "the $story screenshot is $size, the headless title $want"
  n=$(compare -metric AE "$shot" "$headless" null: 2>&1 | sed 's/[^0-9].*//')
  [ "$n" = 0 ] || fail "the $story screenshot differs from the headless title in $n pixels"
  echo "ci-libretro: RetroArch's screenshot ($story) is the headless title, pixel for pixel"
done
# Rewind held for longer than ten seconds of play goes back past a key pressed twelve seconds
# before: RetroArch paced at the core's 60 frames a second, the key and the held rewind sent
# through the X keyboard, the screenshots asked for on RetroArch's command port (loopback).
cp "$work/ra/retroarch.cfg" "$work/ra/rewind.cfg"
cat >>"$work/ra/rewind.cfg" <<CFG
input_driver = "x"
vrr_runloop_enable = "true"
rewind_enable = "true"
rewind_granularity = "1"
rewind_buffer_size = "100"
input_rewind = "f10"
input_toggle_fast_forward = "nul"
input_hold_fast_forward = "nul"
network_cmd_enable = "true"
network_cmd_port = "55355"
quit_press_twice = "false"
CFG
command() {
  python3 -c 'import socket, sys
socket.socket(socket.AF_INET, socket.SOCK_DGRAM).sendto(sys.argv[1].encode(), ("127.0.0.1", 55355))' "$1"
}
shot_now() {
  local before
  before=$(ls "$work/ra/shots" | wc -l)
  command SCREENSHOT
  for _ in $(seq 50); do
    [ "$(ls "$work/ra/shots" | wc -l)" -gt "$before" ] && break
    sleep 0.1
  done
  cp "$(ls -t "$work/ra/shots"/*.png | head -1)" "$1" || fail "RetroArch wrote no screenshot for $1"
}
rm -f "$work/ra/shots"/*.png
dbus-run-session -- retroarch --verbose --config "$work/ra/rewind.cfg" -L "$core" \
  >"$work/ra/rewind.log" 2>&1 &
ra=$!
pids+=("$ra")
window=
for _ in $(seq 100); do
  window=$(xdotool search --name RetroArch 2>/dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "RetroArch opened no window: $(tail -5 "$work/ra/rewind.log")"
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 3
xdotool key --window "$window" space
sleep 12
shot_now "$work/ra/before-rewind.png"
n=$(compare -metric AE "$work/ra/before-rewind.png" "$work/headless-builtin/title.png" null: 2>&1 |
  sed 's/[^0-9].*//' || true)
[ "$n" != 0 ] || fail "the space key did not leave the title page in RetroArch"
xdotool keydown --window "$window" F10
sleep 14
xdotool keyup --window "$window" F10
sleep 1
shot_now "$work/ra/after-rewind.png"
command QUIT
for _ in $(seq 50); do
  kill -0 "$ra" 2>/dev/null || break
  sleep 0.1
done
kill "$ra" 2>/dev/null || true
n=$(compare -metric AE "$work/ra/after-rewind.png" "$work/headless-builtin/title.png" null: 2>&1 |
  sed 's/[^0-9].*//' || true)
[ "$n" = 0 ] || fail "after rewinding, RetroArch's screenshot differs from the title page in $n pixels"
echo "ci-libretro: rewind held went back past a key pressed twelve seconds before, to the title"

# The game's save folder, a folder per story under RetroArch's save folder.
[ -d "$work/ra/saves/panelplay/demo" ] || fail "the core made no save folder for the demo"
echo "ci-libretro: passed"
