#!/usr/bin/env bash
# Plays the demo walkthrough on the EGA and keeps its episode snapshots as the expected pictures
# of tests/demo/expected, and its transcript as walkthrough-transcript.txt beside them (and the
# French translation's as walkthrough-transcript-fr.txt). Run it when the story, its translation
# or its pictures change on purpose:
#   scripts/update-demo-goldens.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
cmake --build "$build" --target panelplay >/dev/null
python3 tests/demo/make_walkthrough.py
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/panelplay" --headless --adapter E --save-dir "$work/save" --snapshots "$work/snaps" \
  --input tests/demo/walkthrough.txt --transcript tests/demo/expected/walkthrough-transcript.txt
"$build/panelplay" --headless --adapter E --language fr --save-dir "$work/save-fr" \
  --snapshots "$work/snaps-fr" --input tests/demo/walkthrough.txt \
  --transcript tests/demo/expected/walkthrough-transcript-fr.txt
mkdir -p tests/demo/expected
rm -f tests/demo/expected/*.png
for name in episode0 episode1 episode2 episode3 episode4 episode5 episode6 loaded end; do
  cp "$work/snaps/$name.png" tests/demo/expected/
done
echo "tests/demo/expected: $(ls tests/demo/expected | wc -l) pictures"
