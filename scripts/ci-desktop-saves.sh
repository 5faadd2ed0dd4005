#!/usr/bin/env bash
# The window's save folder, one per story, in a real X window (Xvfb): two stories in folders of
# the same name keep their saves apart; the same story moved, renamed or zipped keeps its saves;
# a story with a name (story.toml's) keeps them rebuilt with other contents and shows the name in
# the title; the saves of the folder named after the data folder, where saves went before, move
# in once. Skips, saying why, where Xvfb cannot run.
#   scripts/ci-desktop-saves.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

. scripts/lib-desktop-check.sh
desktop_check_start "xvfb xdotool openbox" "Xvfb xdotool openbox python3" panelplay panelplay-kit

data_home=$work/xdg
mkdir -p "$work/config" "$data_home"

# Opens the window on the story named by the arguments; sets $app, $wid and $folder (the save
# folder its start line names).
open_window() {
  local name=$1
  shift
  XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$data_home" SDL_AUDIODRIVER=dummy \
    "$build/panelplay" --data "$@" 2>"$work/$name.err" &
  app=$!
  pids+=($app)
  wid=$(timeout 10 xdotool search --sync --onlyvisible --pid "$app" --name 'panelplay' | head -1) ||
    fail "$name: no window: $(cat "$work/$name.err")"
  folder=$(sed -n 's/^panelplay: the saves of .* go into //p' "$work/$name.err")
  [ -n "$folder" ] || fail "$name: the start line names no save folder: $(cat "$work/$name.err")"
  [ -d "$folder" ] || fail "$name: the save folder $folder was not made"
  echo "$check_name: $name: $(xdotool getwindowname "$wid"); saves in ${folder#"$data_home"/}" >&2
}
close_window() {
  kill "$app"
  wait "$app" 2>/dev/null || true
}
title_is() {
  [ "$(xdotool getwindowname "$wid")" = "$1" ] ||
    fail "the title is \"$(xdotool getwindowname "$wid")\", not \"$1\""
}
# The game's own save into slot 4, typed into the window: past the title page and the first
# text, then s 4 and x to go on.
save_slot_4() {
  xdotool windowfocus --sync "$wid"
  xdotool key space
  sleep 0.5
  xdotool key Return
  sleep 0.5
  xdotool key s 4 x
  for _ in $(seq 40); do [ -s "$folder/skar4" ] && return 0; sleep 0.25; done
  fail "the window's save wrote no slot 4 into $folder: $(ls "$folder")"
}

# Two stories, each in a folder called data: the demo, and the demo with a letter of a text
# changed, which makes it another story.
mkdir -p "$work/a" "$work/b"
cp -r "$build/demo/data" "$work/a/data"
cp -r "$build/demo/data" "$work/b/data"
printf 'e' | dd of="$work/b/data/texte1.bin" bs=1 seek=9 conv=notrunc status=none
# A save made before stories had folders of their own, in the folder named after "data".
old=$data_home/panelplay/data
mkdir -p "$old"
echo "an old save" >"$old/skar7"

open_window a "$work/a/data"
title_is "data - panelplay"
folder_a=$folder
[ "$folder_a" != "$old" ] || fail "the story's saves still go into the folder named after data"
grep -q "files\? of earlier saves moved from $old" "$work/a.err" ||
  fail "the old saves' move is not said: $(cat "$work/a.err")"
[ "$(cat "$folder_a/skar7")" = "an old save" ] && [ ! -e "$old/skar7" ] ||
  fail "the old save was not moved into $folder_a"
save_slot_4
close_window
cp "$folder_a/skar4" "$work/a-skar4"

open_window b "$work/b/data"
folder_b=$folder
close_window
[ "$folder_b" != "$folder_a" ] || fail "two stories in folders called data share $folder_a"
[ ! -e "$folder_b/skar4" ] && [ ! -e "$folder_b/skar7" ] ||
  fail "the other story sees the first one's saves: $(ls "$folder_b")"
cmp -s "$folder_a/skar4" "$work/a-skar4" || fail "the first story's slot 4 changed"
echo "$check_name: two stories in folders of the same name keep their saves apart" >&2

# The first story moved and renamed, then zipped: the same folder, its slot 4 there.
mkdir -p "$work/moved"
mv "$work/a/data" "$work/moved/tide-clock"
open_window moved "$work/moved/tide-clock"
title_is "tide-clock - panelplay"
close_window
[ "$folder" = "$folder_a" ] || fail "moved and renamed, the story saves into $folder"
python3 - "$work/moved/tide-clock" "$work/tide.zip" <<'PY'
import os, sys, zipfile
with zipfile.ZipFile(sys.argv[2], "w", zipfile.ZIP_DEFLATED) as z:
    for name in sorted(os.listdir(sys.argv[1])):
        path = os.path.join(sys.argv[1], name)
        if os.path.isfile(path):
            z.write(path, "TIDE/" + name.upper())
PY
open_window zip "$work/tide.zip"
close_window
[ "$folder" = "$folder_a" ] || fail "zipped, the story saves into $folder"
[ -s "$folder/skar4" ] || fail "the zipped story does not find its slot 4"
echo "$check_name: moved, renamed and zipped, the story keeps its saves" >&2

# A story with a name: built twice with other contents, and played from its sources, it is one
# story, and the title shows its name.
cp -r kit/example "$work/src"
printf 'name = "Anna'"'"'s Lamp"\n' >>"$work/src/story.toml"
"$build/panelplay-kit" build "$work/src" "$work/n1/data" >/dev/null 2>&1
sed -i "s/An evening in the village./A night in the village./" "$work/src/common.txt"
"$build/panelplay-kit" build "$work/src" "$work/n2/data" >/dev/null 2>&1
cmp -s "$work/n1/data/pretext.bin" "$work/n2/data/pretext.bin" &&
  fail "the rebuild did not change the story's texts"
open_window n1 "$work/n1/data"
title_is "Anna's Lamp - panelplay"
folder_n=$folder
close_window
case "$(basename "$folder_n")" in
  "Anna_s Lamp-"*) ;;
  *) fail "the named story saves into $folder_n" ;;
esac
open_window n2 "$work/n2/data"
close_window
[ "$folder" = "$folder_n" ] || fail "rebuilt under the same name, the story saves into $folder"
open_window sources "$work/src"
title_is "Anna's Lamp - panelplay"
close_window
[ "$folder" = "$folder_n" ] || fail "played from its sources, the story saves into $folder"
echo "$check_name: a named story keeps its saves rebuilt, and its name is the window's title" >&2
echo "$check_name: passed" >&2
