#!/usr/bin/env bash
# --watch in a real X window (Xvfb): the desktop plays a story from its sources; an edit of the
# episode's opening text rebuilds it and the episode restarts at its checkpoint showing the new
# text, as the headless runner shows it for the edited sources; a broken edit shows the build's
# errors in the window while the game plays on, and mending it restarts again under a "rebuilt"
# note; the moves made since the checkpoint are replayed on the rebuilt story, up to one that no
# longer hits a zone; a --start at a state opens the window on it, its person met; then the demo
# played into episode 1 restarts at that episode's checkpoint on an edited picture. Skips, saying
# why, where Xvfb cannot run.
#   scripts/ci-watch.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

. scripts/lib-desktop-check.sh
fail() {
  echo "ci-watch: FAILED: $*" >&2
  [ -f "${work:-/nonexistent}/desktop.log" ] && sed 's/^/  desktop: /' "$work/desktop.log" >&2
  exit 1
}
desktop_check_start "xvfb xdotool imagemagick openbox" \
  "Xvfb xdotool import compare convert identify openbox" panelplay-desktop

cp -r kit/example "$work/src"
cp -r kit/example "$work/edited"
sed -i 's/An evening in the village\./An evening in the harbour./' "$work/edited/common.txt"
grep -q 'harbour' "$work/edited/common.txt" || fail "the edit did not take"

# The headless runner's snapshots of the sources $work/$1 played by the script $2, in
# $work/snaps-$1.
play_headless() {
  local story=$1 script=$2 status=0
  "$build/panelplay" --headless --data "$work/$story" --save-dir "$work/saves-$story" \
    --input "$script" --snapshots "$work/snaps-$story" 2>"$work/headless.log" || status=$?
  [ "$status" -eq 3 ] || fail "the headless run of $story ended with $status: $(cat "$work/headless.log")"
}

# The headless runner's pictures of episode 0's start, before and after the edit.
printf 'Space wait:300 a wait:300 snap:episode\n' >"$work/script.txt"
for story in src edited; do play_headless "$story" "$work/script.txt"; done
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
# The desktop playing the sources in $1 with --watch (and the options after it): sets app and
# wid.
start_watching() {
  XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy \
    "$build/panelplay" --data "$@" --watch --scale 2 2>"$work/desktop.log" &
  app=$!
  pids+=($app)
  # By the program's own pid: a window of the run before may still be closing under the same
  # title, and keys sent to it fail.
  wid=$(timeout 10 xdotool search --sync --onlyvisible --pid "$app" | head -1) ||
    fail "no panelplay window for $1"
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
}
# Ends the desktop started last, and waits until it is gone with its window.
stop_watching() {
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
}
start_watching "$work/src"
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

# Mended, and the opening text edited: the episode restarts with the new text, a note saying so
# (and the build's warning) over it for a few seconds.
cp "$work/story.toml.good" "$work/src/story.toml"
cp "$work/edited/common.txt" "$work/src/common.txt"
for _ in $(seq 40); do
  grep -q "panelplay: rebuilt" "$work/desktop.log" && break
  sleep 0.1
done
grep -q "panelplay: rebuilt" "$work/desktop.log" || fail "the rebuild is not reported"
sleep 0.3
shot rebuilt-note
keep "$work/rebuilt-note.png"
n=$(differing_pixels "$work/rebuilt-note.png" "$work/snaps-edited/episode.png" || true)
[ "$n" -gt 200 ] || fail "no note over the rebuilt episode ($n pixels differ)"
wait_for "$work/snaps-edited/episode.png" episode-restarted-with-the-edited-text

stop_watching

# The author's place kept: Anna met, talked to and asked about her lamp; an edit of her answer
# shows the new answer after the rebuild, the moves replayed. Then an edit that moves the talk
# zone: the replay stops there, Anna met and no more.
cp -r kit/example "$work/place"
cp -r kit/example "$work/place-answer"
sed -i "s/grandmother's/great-aunt's/" "$work/place-answer/episode0/texts.txt"
cp -r "$work/place-answer" "$work/place-moved"
sed -i 's/^talk = \[8, 144, 79, 183\]/talk = [88, 144, 159, 183]/' "$work/place-moved/episode0/episode.toml"
grep -q '^talk = \[88' "$work/place-moved/episode0/episode.toml" || fail "the zone edit did not take"
# Past the title and text 8 (a click at the pointer's home), then the meet zone, talk and the
# first choice's confirm, as cells.
moves=(4,10 20,5 23,20)
printf 'Space wait:300 click:1,1 wait:300 click:%s wait:300 click:%s wait:300 click:%s wait:300 snap:place\n' \
  "${moves[@]}" >"$work/script-place.txt"
# The replay that stops leaves the pointer on the move that no longer applies.
printf 'Space wait:300 click:1,1 wait:300 click:%s wait:300 point:%s wait:300 snap:place\n' \
  "${moves[0]}" "${moves[1]}" >"$work/script-met.txt"
for run in place:place place-answer:place place-moved:met; do
  play_headless "${run%%:*}" "$work/script-${run#*:}.txt"
done
cmp -s "$work/snaps-place/place.png" "$work/snaps-place-answer/place.png" &&
  fail "the edit of the answer changes nothing on screen"
start_watching "$work/place"
sleep 0.5
xdotool key --window "$wid" space
sleep 0.5
for cell in 1,1 "${moves[@]}"; do
  read -r px py <<<"$(cell_point "${cell%,*}" "${cell#*,}")"
  click_at "$px" "$py"
  sleep 0.5
done
wait_for "$work/snaps-place/place.png" place-before-the-edit
cp "$work/place-answer/episode0/texts.txt" "$work/place/episode0/texts.txt"
wait_for "$work/snaps-place-answer/place.png" place-kept-with-the-new-answer
cp "$work/place-moved/episode0/episode.toml" "$work/place/episode0/episode.toml"
wait_for "$work/snaps-place-moved/place.png" place-replayed-to-the-moved-zone

stop_watching

# --start in the window: Anna met and current at her lamp talk, the flag it asks for set, as the
# headless runner shows it; a talk then plays the state.
printf 'snap:start zone:talk wait:300 snap:lamp-talk\n' >"$work/script-start.txt"
status=0
"$build/panelplay" --headless --data "$work/place-answer" --start 0:anna-lamp --flag asked \
  --save-dir "$work/saves-start" --input "$work/script-start.txt" \
  --snapshots "$work/snaps-start" 2>"$work/headless.log" || status=$?
[ "$status" -eq 3 ] || fail "the headless start ended with $status: $(cat "$work/headless.log")"
start_watching "$work/place-answer" --start 0:anna-lamp --flag asked
wait_for "$work/snaps-start/start.png" started-at-the-lamp-talk
read -r px py <<<"$(cell_point 20 5)"
click_at "$px" "$py"
wait_for "$work/snaps-start/lamp-talk.png" the-lamp-talk-played

stop_watching

# The same in a later episode: the demo played into episode 1, whose background is then
# mirrored by ImageMagick (which also sorts its palette); the restart is at episode 1's
# checkpoint, as the "again" key starts it, showing the new picture in the old colours.
cp -r demo/story "$work/demo"
cp -r demo/story "$work/demo-edited"
convert demo/story/episode1/bg.png -flop "$work/demo-edited/episode1/bg.png"
to_episode1=$(sed -n '1,/snap:episode1/p' tests/demo/walkthrough.txt | sed 's://.*::')
printf '%s\nwait:300 a wait:300 snap:again\n' "$to_episode1" >"$work/script-demo.txt"
for story in demo demo-edited; do play_headless "$story" "$work/script-demo.txt"; done
cmp -s "$work/snaps-demo/again.png" "$work/snaps-demo-edited/again.png" &&
  fail "the demo's edit changes nothing on screen"

start_watching "$work/demo"
# The walkthrough's keys, a line at a time, each once the one before has been played.
while read -r line; do
  keys=()
  for token in $line; do
    count=1
    [[ $token == *'*'* ]] && count=${token#*\*} && token=${token%\**}
    case $token in
      snap:* | wait:*) continue ;;
      PgDn) token=Next ;; PgUp) token=Prior ;; Enter) token=Return ;; Space) token=space ;;
    esac
    for _ in $(seq "$count"); do keys+=("$token"); done
  done
  [ ${#keys[@]} -eq 0 ] && continue
  sleep 1
  xdotool key --window "$wid" --delay 30 "${keys[@]}"
done <<<"$to_episode1"
wait_for "$work/snaps-demo/episode1.png" demo-episode1
cp "$work/demo-edited/episode1/bg.png" "$work/demo/episode1/bg.png"
# The restart shows the episode's opening text again under the picture, which "again" clears:
# only the picture's 144 lines are compared.
convert "$work/snaps-demo-edited/again.png" -crop 640x144+0+0 +repage "$work/again-picture.png"
for _ in $(seq 20); do
  shot restarted
  convert "$work/restarted.png" -filter box -resize '640x200!' -crop 640x144+0+0 +repage \
    "$work/restarted-picture.png"
  matches "$work/restarted-picture.png" "$work/again-picture.png" 2>/dev/null && break
  sleep 0.25
done
matches "$work/restarted-picture.png" "$work/again-picture.png" || {
  keep "$work/restarted.png"
  fail "the restart in episode 1 does not show the edited picture"
}

stop_watching
echo "ci-watch: passed" >&2
