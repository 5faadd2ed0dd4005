#!/usr/bin/env bash
# The desktop's own files against what may be planted at their names, in a real X window (Xvfb):
# the config file as a link to /dev/zero, as a FIFO and as a folder (the window opens with the
# defaults, and one line says why); the menu's save with links and FIFOs at every temporary name
# of the slot's picture (the picture is written, nothing through the links, nothing waits) and a
# link as the picture itself (left alone, the game saved all the same); the window answers
# afterwards. Skips, saying why, where Xvfb cannot run.
#   scripts/ci-desktop-files.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

. scripts/lib-desktop-check.sh
desktop_check_start "xvfb xdotool imagemagick openbox" "Xvfb xdotool import openbox" panelplay

# Starts the window with the config folder $1 and the data folder $2; sets $app and $wid.
open_window() {
  XDG_CONFIG_HOME=$1 XDG_DATA_HOME=$2 SDL_AUDIODRIVER=dummy "$build/panelplay" --scale 2 \
    2>"$work/desktop.log" &
  app=$!
  pids+=($app)
  wid=$(timeout 10 xdotool search --sync --onlyvisible --pid "$app" --name 'panelplay' | head -1) ||
    return 1
}
close_window() {
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
}

for kind in zero fifo folder; do
  config=$work/config-$kind
  mkdir -p "$config/panelplay"
  case $kind in
    zero) ln -s /dev/zero "$config/panelplay/config.toml" ;;
    fifo) mkfifo "$config/panelplay/config.toml" ;;
    folder) mkdir "$config/panelplay/config.toml" ;;
  esac
  open_window "$config" "$work/data-$kind" ||
    fail "config.toml as $kind: no window: $(cat "$work/desktop.log")"
  [ "$(grep -c "config.toml is not read (.*); using the default settings" "$work/desktop.log")" = 1 ] ||
    fail "config.toml as $kind: not said once why: $(cat "$work/desktop.log")"
  close_window
done
echo "ci-desktop-files: config.toml as /dev/zero, a FIFO and a folder: the window opens with the defaults" >&2

# The menu's save of slot N (F5, Save, the slot by keys) at the start of the first episode.
menu_save() {
  xdotool key F5
  sleep 0.3
  xdotool key Return
  sleep 0.3
  for _ in $(seq "$1"); do xdotool key Down; done
  xdotool key Return
}
config=$work/config
data=$work/data
saves=$data/panelplay/demo
mkdir -p "$config" "$saves"
open_window "$config" "$data" || fail "no window: $(cat "$work/desktop.log")"
outside=$work/outside
# Links and FIFOs at the names the picture of slot 4 may pass through, and at its old name.
for serial in 0 1 2; do ln -s "$outside" "$saves/.skar4.png.$app-$serial.part"; done
for serial in 3 4; do mkfifo "$saves/.skar4.png.$app-$serial.part"; done
mkfifo "$saves/skar4.png.tmp"
# A link as the picture of slot 5.
ln -s "$outside" "$saves/skar5.png"
xdotool key space
sleep 0.5
xdotool key a
sleep 0.5
menu_save 4
for _ in $(seq 40); do [ -s "$saves/skar4.png" ] && break; sleep 0.25; done
[ -s "$saves/skar4" ] || fail "the menu's save wrote no slot 4: $(ls -a "$saves")"
[ -f "$saves/skar4.png" ] && [ ! -L "$saves/skar4.png" ] ||
  fail "no picture was kept beside slot 4: $(ls -a "$saves")"
menu_save 5
for _ in $(seq 40); do [ -s "$saves/skar5" ] && break; sleep 0.25; done
[ -s "$saves/skar5" ] || fail "with a link as its picture, slot 5 was not saved: $(ls -a "$saves")"
sleep 0.5
# The window still answers: a third save, with nothing planted, keeps its picture.
menu_save 6
for _ in $(seq 40); do [ -s "$saves/skar6.png" ] && break; sleep 0.25; done
[ -s "$saves/skar6.png" ] || fail "the window stopped answering after the planted saves"
[ -e "$outside" ] && fail "a slot picture was written through a link to $outside"
[ -L "$saves/skar5.png" ] || fail "the link as slot 5's picture was replaced"
[ -p "$saves/skar4.png.tmp" ] || fail "the FIFO at skar4.png.tmp was touched"
close_window
echo "ci-desktop-files: the menu's save with links and FIFOs planted: nothing followed or waited on" >&2
echo "ci-desktop-files: passed" >&2
