#!/usr/bin/env bash
# --watch in a real X window (Xvfb): the desktop plays a story from its sources; an edit of the
# episode's opening text rebuilds it and the episode restarts at its checkpoint showing the new
# text, as the headless runner shows it for the edited sources; a broken edit shows the build's
# errors in the window while the game plays on, and mending it restarts again. Skips, saying
# why, where Xvfb cannot run.
#   scripts/ci-watch.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

skip() {
  echo "ci-watch: SKIPPED: $*" >&2
  exit 0
}
fail() {
  echo "ci-watch: FAILED: $*" >&2
  [ -f "${work:-/nonexistent}/desktop.log" ] && sed 's/^/  desktop: /' "$work/desktop.log" >&2
  exit 1
}

scripts/install-deps.sh xvfb xdotool imagemagick openbox ||
  skip "the X test tools (xvfb xdotool imagemagick openbox) could not be installed"
for tool in Xvfb xdotool import compare convert identify openbox; do
  command -v "$tool" >/dev/null || skip "$tool is missing"
done
cmake --build "$build" --target pp_play | tail -1
[ -x "$build/panelplay-desktop" ] || skip "this build has no desktop front end"

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

. scripts/lib-desktop.sh
start_x || skip "Xvfb does not start here: $(tail -1 "$work/xvfb.log")"

cp -r kit/example "$work/src"
cp -r kit/example "$work/edited"
sed -i 's/An evening in the village\./An evening in the harbour./' "$work/edited/common.txt"
grep -q 'harbour' "$work/edited/common.txt" || fail "the edit did not take"

# The headless runner's pictures of episode 0's start, before and after the edit.
printf 'Space wait:300 a wait:300 snap:episode\n' >"$work/script.txt"
for story in src edited; do
  status=0
  "$build/panelplay" --headless --data "$work/$story" --save-dir "$work/saves-$story" \
    --input "$work/script.txt" --snapshots "$work/snaps-$story" 2>"$work/headless.log" || status=$?
  [ "$status" -eq 3 ] || fail "the headless run of $story ended with $status: $(cat "$work/headless.log")"
done
cmp -s "$work/snaps-src/episode.png" "$work/snaps-edited/episode.png" &&
  fail "the edit changes nothing on screen"

# With CI_WATCH_KEEP naming a folder, the shots are kept there to look at.
keep() {
  [ -n "${CI_WATCH_KEEP:-}" ] && mkdir -p "$CI_WATCH_KEEP" && cp "$1" "$CI_WATCH_KEEP/" || true
}
# Waits a few seconds for the window to show the snapshot.
wait_for() {
  await_match "$2" "$1" || {
    keep "$work/$2.png"
    fail "$2: the window does not show it"
  }
}

mkdir -p "$work/config" "$work/data"
XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy \
  "$build/panelplay" --data "$work/src" --watch --scale 2 2>"$work/desktop.log" &
app=$!
pids+=($app)
wid=$(timeout 10 xdotool search --sync --onlyvisible --name ' - panelplay' | head -1) ||
  fail "no panelplay window"
xdotool windowfocus --sync "$wid" 2>/dev/null || true
sleep 0.5
xdotool key --window "$wid" space
sleep 0.5
xdotool key --window "$wid" a
wait_for "$work/snaps-src/episode.png" episode-from-sources

# An edit that does not build: its message is in the window (over the old picture) and on
# standard error, and the game plays on.
cp "$work/src/story.toml" "$work/story.toml.good"
echo 'titel = "oops"' >>"$work/src/story.toml"
for _ in $(seq 20); do
  grep -q "unknown key 'titel' (did you mean 'title'?)" "$work/desktop.log" && break
  sleep 0.25
done
grep -q "story.toml:[0-9]*:1: error: unknown key 'titel'" "$work/desktop.log" ||
  fail "the build's error is not reported"
sleep 0.5
import -window "$wid" "$work/broken.png"
keep "$work/broken.png"
n=$(differing_pixels "$work/broken.png" "$work/snaps-src/episode.png" || true)
[ "$n" -gt 200 ] || fail "the build's errors are not shown over the picture ($n pixels differ)"
kill -0 "$app" 2>/dev/null || fail "panelplay ended on a build error"

# Mended, and the opening text edited: the episode restarts with the new text.
cp "$work/story.toml.good" "$work/src/story.toml"
cp "$work/edited/common.txt" "$work/src/common.txt"
wait_for "$work/snaps-edited/episode.png" episode-restarted-with-the-edited-text

kill "$app" 2>/dev/null || true
echo "ci-watch: passed" >&2
