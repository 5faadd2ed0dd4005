#!/usr/bin/env bash
# The desktop in the player's language, in a real X window (Xvfb): --language fr over the
# config file's language = "de" over the environment's, seen in the window's own message (no
# speech service) and in its menu (F5), which differs from the English one; the config file's
# language alone gives German. The French menu's screenshot is left in BUILD_DIR/artifacts.
# Skips, saying why, where Xvfb cannot run.
#   scripts/ci-desktop-language.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

. scripts/lib-desktop-check.sh
desktop_check_start "xvfb xdotool imagemagick openbox" "Xvfb xdotool import compare openbox" panelplay

mkdir -p "$work/config/panelplay"
printf 'language = "de"\n' >"$work/config/panelplay/config.toml"

# Opens the demo in a window with these words ($1: a name, then panelplay's options), shows its
# menu and keeps a screenshot of it as $work/$1.png; the window's messages in $work/$1.log.
menu_shot() {
  local name=$1 wid
  shift
  LANG=C.UTF-8 LANGUAGE=es SPEECHD_ADDRESS="unix_socket:$work/no-speech.sock" \
    XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy \
    "$build/panelplay" --speak --scale 2 "$@" 2>"$work/$name.log" &
  local app=$!
  pids+=($app)
  wid=$(timeout 10 xdotool search --sync --onlyvisible --name 'panelplay' | head -1) ||
    fail "no panelplay window: $(cat "$work/$name.log")"
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
  sleep 1
  xdotool key --window "$wid" F5
  sleep 1
  import -window "$wid" "$work/$name.png"
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  # The next window must not be taken for this one.
  for _ in $(seq 20); do
    xdotool search --onlyvisible --name 'panelplay' >/dev/null 2>&1 || break
    sleep 0.25
  done
}

menu_shot french --language fr
grep -q "pas de voix" "$work/french.log" ||
  fail "--language fr gave no French message: $(cat "$work/french.log")"
menu_shot german
grep -q "keine Sprachausgabe" "$work/german.log" ||
  fail "the config file's language = \"de\" gave no German message: $(cat "$work/german.log")"
menu_shot english --language en
grep -q "no speech" "$work/english.log" ||
  fail "--language en gave no English message: $(cat "$work/english.log")"
differ=$({ compare -metric AE "$work/french.png" "$work/english.png" null: 2>&1 || true; } |
  sed 's/[^0-9].*//')
[ "${differ:-0}" -gt 0 ] || fail "the French menu looks as the English one does"
mkdir -p "$build/artifacts"
cp "$work/french.png" "$build/artifacts/desktop-menu-fr.png"
echo "ci-desktop-language: passed ($differ pixels tell the French menu from the English one)" >&2
