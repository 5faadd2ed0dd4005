#!/usr/bin/env bash
# CI for saves against the operating system's own faults, with the real panelplay: a file-size
# quota (RLIMIT_FSIZE), an LD_PRELOAD shim (built here) failing write, fsync, close and rename
# with EIO and ENOSPC, and the folder's own flush, a read-only folder, a full tmpfs (where this
# machine lets us mount one), a dangling link and a FIFO under the save's temporary name, SIGKILL
# between a save's two renames (from the shim) and at many moments of a loop of saves. After
# each, the slot holds the previous game byte for byte (or the new one, when the game said it was
# saved), it loads, and the screen showed the disk error whenever the save failed. Around the
# saves: a checkpoint that cannot be written, a save folder that cannot be locked, a transcript
# and a recording to a FIFO nobody reads and through >(...), leftover temporary names. Before
# play: story files cut short, devices and FIFOs among them, zips with long comments, other
# methods and long names, and a recording's folder that cannot be written, each named. Then the
# same faults for panelplay-kit's builds, and preview's temporary folder raced by another user
# planting links.
#   scripts/ci-file-faults.sh [BUILD_DIR]   (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
fail() {
  echo "ci-file-faults: FAILED: $*" >&2
  exit 1
}
note() { echo "ci-file-faults: $*"; }
scripts/install-deps.sh gcc util-linux >/dev/null
[ -x "$build/panelplay" ] || scripts/build.sh "$build" >/dev/null
panelplay=$build/panelplay
work=$(mktemp -d)
chmod 755 "$work"
trap 'umount "$work/tmpfs" 2>/dev/null || true; rm -rf "$work"' EXIT
cc -shared -fPIC -O2 -Wall -Wextra -Werror -o "$work/fault_shim.so" tests/fault_shim/fault_shim.c -ldl

# The old game is saved at the start of episode 0; the new one after meeting two persons.
echo "Space a s 3 x" >"$work/old.txt"
echo "Space a PgDn*7 Right*20 Enter s 3 x" >"$work/new.txt"
echo "Space a c 3 x" >"$work/load.txt"
# Runs panelplay headless on a save folder with a script, through the command given after them
# (a quota, a shim, another user); the transcript reaches $dir.log through a pipe, which no
# quota or folder fault touches.
play() {
  local dir=$1 script=$2
  shift 2
  { "$@" "$panelplay" --headless --save-dir "$dir" --input "$work/$script.txt" --transcript - \
    2>"$dir.err" || true; } | cat >"$dir.log"
}
fresh() {
  rm -rf "$1" "$1.log" "$1.err"
  mkdir -p "$1"
}
fresh "$work/reference"
play "$work/reference" old
cp "$work/reference/skar3" "$work/old.bytes"
play "$work/reference" new
cp "$work/reference/skar3" "$work/new.bytes"
cmp -s "$work/old.bytes" "$work/new.bytes" && fail "the old and the new game are the same bytes"
[ "$(stat -c %s "$work/old.bytes")" = 348 ] || fail "the reference save is not 348 bytes"

# A save folder holding the old game.
with_old_game() {
  fresh "$1"
  cp "$work/old.bytes" "$1/skar3"
}
# After a save that had to fail: the disk error was shown, not "Done.", and the old game stands.
expect_failed_save() {
  local dir=$1 what=$2
  grep -q "DISK ERROR" "$dir.log" || fail "$what: no disk error on screen: $(cat "$dir.err")"
  grep -q "^Done" "$dir.log" && fail "$what: the failed save said it was done"
  cmp -s "$dir/skar3" "$work/old.bytes" || fail "$what: the old game is not whole"
  expect_loads "$dir" "$what"
}
# The slot loads (the disk error is not shown), and nothing half-done is left.
expect_loads() {
  local dir=$1 what=$2
  play "$dir" load
  grep -q "DISK ERROR" "$dir.log" && fail "$what: the slot does not load: $(cat "$dir.err")"
  grep -q "^Done" "$dir.log" || fail "$what: the load did not say done"
  local left
  left=$(find "$dir" -mindepth 1 -name '*.tmp' -o -mindepth 1 -name '*.bak' -o -mindepth 1 -name '*.part')
  [ -z "$left" ] || fail "$what: left behind: $left"
}

# A file-size quota: the write fails (no SIGXFSZ death), the save reports it.
dir=$work/quota
with_old_game "$dir"
play "$dir" new bash -c 'ulimit -f 0; exec "$@"' quota
[ -s "$dir.log" ] || fail "quota: panelplay died: $(cat "$dir.err")"
expect_failed_save "$dir" "RLIMIT_FSIZE"
note "a file-size quota fails the save, the old game stands"

# The kernel failing each call of the save with each error.
if [ -n "${PP_SANITIZED:-}" ]; then
  note "skipping the LD_PRELOAD shim: a sanitized build must come first in the library list"
else
  for call in write fsync close rename; do
    for error in EIO ENOSPC; do
      dir=$work/shim-$call-$error
      with_old_game "$dir"
      play "$dir" new env LD_PRELOAD="$work/fault_shim.so" PP_FAULT_CALL=$call \
        PP_FAULT_ERRNO=$error PP_FAULT_DIR="$(realpath "$dir")"
      expect_failed_save "$dir" "$call failing with $error"
    done
  done
  note "write, fsync, close and rename failing with EIO and ENOSPC: the old game stands"

  # The folder's own flush after the save's renames: the save is a failure, not "Done".
  for error in EIO ENOSPC; do
    dir=$work/shim-folder-$error
    with_old_game "$dir"
    play "$dir" new env LD_PRELOAD="$work/fault_shim.so" PP_FAULT_CALL=fsync-folder \
      PP_FAULT_ERRNO=$error PP_FAULT_DIR="$(realpath "$dir")"
    expect_failed_save "$dir" "the folder's flush failing with $error"
  done
  note "the folder's flush failing with EIO and ENOSPC: the disk error, the old game stands"

  # The checkpoint's writes failing: said once on standard error, the old checkpoint whole, and
  # the saves go on.
  dir=$work/checkpoint
  with_old_game "$dir"
  echo "the old checkpoint" >"$dir/perstmp.dat"
  play "$dir" new env LD_PRELOAD="$work/fault_shim.so" PP_FAULT_CALL=write PP_FAULT_MATCH=perstmp \
    PP_FAULT_DIR="$(realpath "$dir")"
  [ "$(grep -c "the checkpoint could not be written" "$dir.err")" = 1 ] ||
    fail "a failed checkpoint was not said once: $(cat "$dir.err")"
  [ "$(cat "$dir/perstmp.dat")" = "the old checkpoint" ] || fail "the old checkpoint is not whole"
  grep -q "^Done" "$dir.log" || fail "with the checkpoint failing the save did not say done"
  cmp -s "$dir/skar3" "$work/new.bytes" || fail "with the checkpoint failing the save was lost"
  note "a checkpoint that cannot be written: said once, the old one whole, saves go on"
fi

# A read-only folder (as another user when this is root, who may write anywhere).
dir=$work/read-only
with_old_game "$dir"
chmod 555 "$dir"
if [ "$(id -u)" != 0 ]; then
  play "$dir" new
  expect_failed_save "$dir" "read-only folder"
  note "a read-only folder fails the save, the old game stands"
elif command -v runuser >/dev/null && runuser -u nobody -- test -x "$panelplay"; then
  chmod 644 "$dir/skar3"
  play "$dir" new runuser -u nobody --
  expect_failed_save "$dir" "read-only folder"
  note "a read-only folder fails the save, the old game stands"
else
  note "skipping the read-only folder: no other user can run $panelplay here"
fi

# A save folder that may be written but not read (0333): its lock cannot be taken, so it is
# refused before play, with status 2 (as another user when this is root, who may read anything).
dir=$work/write-only
fresh "$dir"
chmod 333 "$dir"
as_other=()
[ "$(id -u)" = 0 ] && as_other=(runuser -u nobody --)
if [ "$(id -u)" != 0 ] || { command -v runuser >/dev/null && runuser -u nobody -- test -x "$panelplay"; }; then
  status=0
  "${as_other[@]}" "$panelplay" --headless --save-dir "$dir" --input "$work/old.txt" \
    >/dev/null 2>"$dir.err" || status=$?
  [ $status = 2 ] || fail "a write-only save folder: status $status"
  grep -q "cannot lock the save folder .*: Permission denied" "$dir.err" ||
    fail "a write-only save folder: $(cat "$dir.err")"
  note "a save folder whose lock cannot be taken is refused, status 2"
else
  note "skipping the write-only save folder: no other user can run $panelplay here"
fi

# The transcript and the recording to a FIFO nobody reads: refused at once, not waited on; to
# a shell's >(...) they arrive.
mkfifo "$work/no-reader"
for option in --transcript --record-audio; do
  status=0
  timeout 20 "$panelplay" --headless --save-dir "$work/reference" --input "$work/old.txt" \
    "$option" "$work/no-reader" >/dev/null 2>"$work/fifo.err" || status=$?
  [ $status = 2 ] || fail "$option to a FIFO nobody reads: status $status"
  grep -q "a FIFO nobody reads" "$work/fifo.err" || fail "$option: $(cat "$work/fifo.err")"
done
"$panelplay" --headless --save-dir "$work/reference" --input "$work/old.txt" \
  --transcript >(cat >"$work/through-fifo.txt") --record-audio >(wc -c >"$work/wav-bytes") \
  >/dev/null 2>&1 || true
for _ in $(seq 50); do [ -s "$work/wav-bytes" ] && break; sleep 0.1; done
grep -q "Done" "$work/through-fifo.txt" || fail "the transcript through >(cat) did not arrive"
[ "$(cat "$work/wav-bytes")" -gt 44 ] || fail "the recording through >(...) did not arrive"
note "a transcript or recording to a FIFO nobody reads is refused at once; through >(...) it arrives"

# What older saves and killed writers left under temporary names is removed at the start.
dir=$work/leftovers
with_old_game "$dir"
echo half >"$dir/skar3.png.tmp"
echo half >"$dir/.skar3.png.4194305-0.part"
expect_loads "$dir" "leftover temporary names"
[ -e "$dir/skar3.png.tmp" ] && fail "a stray skar3.png.tmp was not removed"
note "stray temporary names of slot pictures and killed writers are removed at the start"

# A full disk: a tmpfs of a few pages, filled.
dir=$work/tmpfs
mkdir -p "$dir"
if mount -t tmpfs -o size=16k tmpfs "$dir" 2>/dev/null; then
  cp "$work/old.bytes" "$dir/skar3"
  cp "$work/reference/perstmp.dat" "$dir/perstmp.dat"
  dd if=/dev/zero of="$dir/filler" bs=4096 count=16 2>/dev/null || true
  rm -f "$dir.log"
  play "$dir" new
  expect_failed_save "$dir" "full tmpfs"
  umount "$dir"
  note "a full tmpfs fails the save, the old game stands"
else
  note "skipping the full tmpfs: this machine does not let us mount one"
fi

# A dangling link and a FIFO under the save's temporary name: nothing is written through them.
for kind in link fifo; do
  dir=$work/$kind
  with_old_game "$dir"
  if [ $kind = link ]; then
    ln -s "$work/outside" "$dir/skar3.tmp"
  else
    mkfifo "$dir/skar3.tmp"
  fi
  play "$dir" new timeout 20
  [ -e "$work/outside" ] && fail "$kind: the save wrote through the link to $work/outside"
  if grep -q "DISK ERROR" "$dir.log"; then
    cmp -s "$dir/skar3" "$work/old.bytes" || fail "$kind: the old game is not whole"
  else
    cmp -s "$dir/skar3" "$work/new.bytes" || fail "$kind: saved, but not the new game"
  fi
  rm -f "$dir/skar3.tmp"
  expect_loads "$dir" "$kind"
done
note "a dangling link and a FIFO as the temporary name: nothing written through them"

# A story's file, or the whole data folder, that the player may not read: named as such before
# play, not as missing (as another user when this is root, who may read anything).
as_player=()
[ "$(id -u)" = 0 ] && as_player=(runuser -u nobody --)
if [ "$(id -u)" != 0 ] || runuser -u nobody -- test -x "$panelplay"; then
  story=$work/story
  cp -r "$build/demo/data" "$story"
  chmod -R a+rX "$story"
  chmod 000 "$story/texte1.bin"
  fresh "$work/denied-save"
  chmod 777 "$work/denied-save"
  # The player's run on the story ends with status 2 and a message matching $2.
  expect_refused() {
    local what=$1 pattern=$2 status=0
    "${as_player[@]}" "$panelplay" --headless --data "$story" --save-dir "$work/denied-save" \
      >/dev/null 2>"$work/denied.err" || status=$?
    [ $status = 2 ] || fail "$what: status $status"
    grep -q "$pattern" "$work/denied.err" || fail "$what: $(cat "$work/denied.err")"
  }
  expect_refused "an unreadable episode file" "permission denied: texte1.bin"
  chmod 700 "$story"
  expect_refused "an unreadable data folder" "cannot read the data folder .*: Permission denied"
  chmod 755 "$story"
  # The recording's folder is looked at before play, not after the run.
  mkdir -p "$work/no-write"
  chmod 555 "$work/no-write"
  status=0
  "${as_player[@]}" "$panelplay" --headless --save-dir "$work/denied-save" --input /dev/null \
    --record-audio "$work/no-write/a.wav" >/dev/null 2>"$work/denied.err" || status=$?
  [ $status = 2 ] || fail "a recording into a read-only folder: status $status"
  grep -q "cannot write the recording .*a.wav: its folder .*no-write: Permission denied" \
    "$work/denied.err" || fail "a recording into a read-only folder: $(cat "$work/denied.err")"
  note "an unreadable episode file and data folder named as such, a recording's read-only folder refused at the start: status 2"
else
  note "skipping the unreadable story: no other user can run $panelplay here"
fi

# Story files the engine would read short, or that are no file, and zips: refused before play
# by name with status 2, or played.
refused_story() { # WHAT PATTERN ARGS...: the run ends with status 2 and a message matching PATTERN
  local what=$1 pattern=$2 status=0
  shift 2
  "$panelplay" --headless --save-dir "$work/story-save" --input "$work/old.txt" "$@" \
    >/dev/null 2>"$work/story.err" || status=$?
  [ $status = 2 ] || fail "$what: status $status: $(cat "$work/story.err")"
  grep -q -- "$pattern" "$work/story.err" || fail "$what: $(cat "$work/story.err")"
}
fresh "$work/story-save"
for fault in empty zero truncated fifo; do
  story=$work/story-$fault
  rm -rf "$story"
  cp -r "$build/demo/data" "$story"
  case $fault in
    empty) : >"$story/texte0.bin"; pattern="texte0.bin: empty, shorter than its 5-byte header" ;;
    zero) ln -sf /dev/zero "$story/texte0.bin"; pattern="not a regular file: texte0.bin (a device)" ;;
    truncated) truncate -s 100 "$story/str3.dat"; pattern="str3.dat: 100 bytes that unpack to" ;;
    fifo) rm "$story/image2.bin"; mkfifo "$story/image2.bin"; pattern="image2.bin (a FIFO)" ;;
  esac
  refused_story "$fault story file" "cannot be played to its end; .*$pattern" --data "$story"
done
note "an empty, a truncated story file, a device and a FIFO as one: named before play, status 2"
python3 - "$build/demo/data" "$work" <<'PY'
import os, sys, zipfile
data, work = sys.argv[1], sys.argv[2]
def write(name, method=zipfile.ZIP_DEFLATED, comment=b"", extra=None):
    with zipfile.ZipFile(os.path.join(work, name), "w", method) as z:
        for file in sorted(os.listdir(data)):
            if os.path.isfile(os.path.join(data, file)):
                z.write(os.path.join(data, file), "STORY/" + file.upper())
        if extra:
            z.writestr(extra, b"x")
        z.comment = comment
write("comment.zip", comment=b"c" * 65535)
write("bzip2.zip", zipfile.ZIP_BZIP2)
write("lzma.zip", zipfile.ZIP_LZMA)
write("long.zip", extra="n" * 60000)
PY
status=0
"$panelplay" --headless --save-dir "$work/story-save" --input "$work/old.txt" \
  --data "$work/comment.zip" >/dev/null 2>"$work/story.err" || status=$?
[ $status = 3 ] || fail "a zip with a 65,535-byte comment: status $status: $(cat "$work/story.err")"
refused_story "a bzip2 zip" "it is compressed with bzip2" --data "$work/bzip2.zip"
refused_story "an LZMA zip" "it is compressed with LZMA" --data "$work/lzma.zip"
refused_story "a long name" "the name of entry [0-9]* (nnnn.*) is 60000 bytes long" \
  --data "$work/long.zip"
note "a zip's 65,535-byte comment is read; bzip2, LZMA and a 60,000-byte name are named"

# Killed between a save's two renames, the moment the old game has stepped aside as .bak and the
# new one waits as .tmp: no slot until the next start, which puts the old game back.
dir=$work/between
with_old_game "$dir"
# (The shell's own "Killed" for the game goes nowhere; the game's messages are in $dir.err.)
play "$dir" new env PP_FAULT_CALL=rename-kill PP_FAULT_SUFFIX=/skar3.bak PP_FAULT_DIR="$dir" \
  LD_PRELOAD="$work/fault_shim.so" 2>/dev/null
[ ! -e "$dir/skar3" ] && [ -e "$dir/skar3.bak" ] && [ -e "$dir/skar3.tmp" ] ||
  fail "a kill between the renames: $(ls "$dir")"
expect_loads "$dir" "the kill between the renames"
cmp -s "$dir/skar3" "$work/old.bytes" ||
  fail "after a kill between the renames the next start did not put the old game back"
note "a kill between a save's two renames: the next start puts the old game back, and it loads"

# SIGKILL at many moments of a loop of saves: each time the slot is the old game or the new one,
# whole, and it loads (the next start puts right what the kill left).
loop="Space a PgDn*7 Right*20 Enter"
for _ in $(seq 100); do loop+=" s 3 x"; done
echo "$loop" >"$work/loop.txt"
kills=${PP_KILLS:-60}
dir=$work/killed
cut_short=0
for i in $(seq "$kills"); do
  with_old_game "$dir"
  "$panelplay" --headless --save-dir "$dir" --input "$work/loop.txt" >/dev/null 2>&1 &
  pid=$!
  sleep "0.$(printf %03d $((RANDOM % 390 + 10)))"
  kill -KILL $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
  if ! cmp -s "$dir/skar3" "$work/old.bytes" && ! cmp -s "$dir/skar3" "$work/new.bytes"; then
    # Only an interrupted save's own leftovers may stand in for the slot until the next start.
    [ -e "$dir/skar3" ] && fail "kill $i: skar3 is neither the old nor the new game"
    cut_short=$((cut_short + 1))
  fi
  expect_loads "$dir" "kill $i"
  cmp -s "$dir/skar3" "$work/old.bytes" || cmp -s "$dir/skar3" "$work/new.bytes" ||
    fail "kill $i: after the restart skar3 is neither the old nor the new game"
done
note "$kills kills during saves ($cut_short between the old game stepping aside and the new" \
  "one taking its place): the slot was always a whole game that loads"

# The kit's outputs. A reference build of the demo, then the same build under a quota, each call
# failing, kills at any moment and between its two renames: a failure says why with status 1 and
# leaves the last output whole; the next build removes what a kill left and gives the reference.
kit=$build/panelplay-kit
[ -x "$kit" ] || fail "no $kit"
"$kit" build demo/story "$work/kit-reference" 2>/dev/null || fail "the demo does not build"
# In a folder of its own, which the shim fails, apart from the kit's messages.
kit_dir=$work/kit
mkdir "$kit_dir"
kit_out=$kit_dir/out
# The output is the reference, whole, and nothing of a build is left beside it.
expect_kit_output() {
  local what=$1 left
  diff -r --exclude=.panelplay-kit "$work/kit-reference" "$kit_out" >/dev/null ||
    fail "$what: the output is not the reference build"
  left=$(find "$kit_dir" -mindepth 1 -maxdepth 1 ! -name out)
  [ -z "$left" ] || fail "$what: left beside the output: $left"
}
# A build that had to fail: status 1 with the reason, the last output as it was.
expect_kit_refused() {
  local what=$1 status=$2 pattern=$3
  [ "$status" = 1 ] || fail "$what: status $status: $(cat "$work/kit.err")"
  grep -q "$pattern" "$work/kit.err" || fail "$what: $(cat "$work/kit.err")"
  grep -q "is left as it was" "$work/kit.err" || fail "$what: $(cat "$work/kit.err")"
  expect_kit_output "$what"
}
"$kit" build demo/story "$kit_out" 2>/dev/null
status=0
bash -c 'ulimit -f 4; exec "$@"' quota "$kit" build demo/story "$kit_out" 2>"$work/kit.err" ||
  status=$?
expect_kit_refused "a file-size quota" $status "File too large"
note "a file-size quota fails the kit's build with a message, status 1, the old output whole"
if [ -z "${PP_SANITIZED:-}" ]; then
  for call in write rename; do
    for error in EIO ENOSPC; do
      status=0
      env LD_PRELOAD="$work/fault_shim.so" PP_FAULT_CALL=$call PP_FAULT_ERRNO=$error \
        PP_FAULT_DIR="$kit_dir" "$kit" build demo/story "$kit_out" 2>"$work/kit.err" || status=$?
      expect_kit_refused "$call failing with $error" $status "$( [ $error = EIO ] &&
        echo "Input/output error" || echo "No space left")"
    done
  done
  note "write and rename failing with EIO and ENOSPC fail the kit's build, the old output whole"
  # Killed once the old output has stepped aside, before the new one takes its place.
  # (The shell's own "Killed" goes nowhere.)
  { env LD_PRELOAD="$work/fault_shim.so" PP_FAULT_CALL=rename-kill PP_FAULT_SUFFIX=.old \
    PP_FAULT_DIR="$kit_dir" "$kit" build demo/story "$kit_out"; } 2>/dev/null && fail "no kill"
  [ ! -e "$kit_out" ] || fail "the kill between the renames did not land there"
  "$kit" build demo/story "$kit_out" 2>/dev/null || fail "the build after the kill failed"
  expect_kit_output "the build after a kill between the renames"
  note "a kill between the build's two renames: the next build puts everything right"
fi
for i in $(seq "${PP_KIT_KILLS:-20}"); do
  "$kit" build demo/story "$kit_out" >/dev/null 2>&1 &
  pid=$!
  sleep "0.$(printf %03d $((RANDOM % 200)))"
  kill -KILL $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
  [ -e "$kit_out" ] && { diff -r --exclude=.panelplay-kit "$work/kit-reference" "$kit_out" \
    >/dev/null || fail "kill $i: the output is neither the old build nor the new one"; }
done
killed_left=$(find "$kit_dir" -mindepth 1 -maxdepth 1 ! -name out | wc -l)
"$kit" build demo/story "$kit_out" 2>/dev/null || fail "the build after the kills failed"
expect_kit_output "the build after ${PP_KIT_KILLS:-20} kills"
note "${PP_KIT_KILLS:-20} kills during builds: the output was always whole, and the next build" \
  "removed the $killed_left folder(s) the last kill left"
# As root, a device: refused, and still a device.
status=0
"$kit" build demo/story /dev/null 2>"$work/kit.err" || status=$?
[ $status = 1 ] && [ -c /dev/null ] || fail "/dev/null as the output: status $status"
note "/dev/null as the output is refused and stays a device (as $(id -un))"

# The preview's temporary folder, as one user, raced by another planting links (the link racer,
# built here): folders with links in them at the names the kit used to foresee, and links at every
# name in every folder of the shared temporary folder. The previews all succeed, nothing is
# written where the links lead, and no folder of theirs is left.
if [ "$(id -u)" = 0 ] && runuser -u nobody -- test -x "$kit" && runuser -u daemon -- true; then
  cc -O2 -Wall -Wextra -Werror -o "$work/link_racer" tests/fault_shim/link_racer.c
  shared=$work/shared-tmp
  victim=$work/victim
  mkdir -m 1777 "$shared"
  mkdir -m 777 "$victim" "$victim/save" "$work/previews"
  chown -R daemon "$victim"
  runuser -u daemon -- "$work/link_racer" "$shared" panelplay-preview "$victim" save script.txt \
    log.txt state.png &
  racer=$!
  for i in $(seq "${PP_PREVIEW_RACES:-20}"); do
    TMPDIR=$shared runuser -u nobody -- "$kit" preview kit/example anna-hello \
      -o "$work/previews/state.png" 2>"$work/preview.err" ||
      fail "preview $i: $(cat "$work/preview.err")"
  done
  touch "$shared/stop"
  wait $racer || true
  written=$(find "$victim" -type f)
  [ -z "$written" ] || fail "a preview wrote through a planted link: $written"
  left=$(find "$shared" -user nobody)
  [ -z "$left" ] || fail "a preview left its temporary folder or wrote into another's: $left"
  note "${PP_PREVIEW_RACES:-20} previews raced by another user planting links: all drawn," \
    "nothing written through a link, no temporary folder left"
else
  note "skipping the preview race: it needs root, to run the kit and the racer as two users"
fi
echo "ci-file-faults: passed"
