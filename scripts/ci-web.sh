#!/usr/bin/env bash
# CI for the web page: builds the site, makes the headless runner's snapshots of the input
# scripts in web/tests/input, and plays the same scripts on the served page in Debian's
# Chromium through playwright-core. Skips, saying why, where emscripten, Chromium or the npm
# registry can't be had. The page's screenshot is left in build-web/artifacts.
set -euo pipefail
cd "$(dirname "$0")/.."
skip() {
  echo "ci-web: SKIPPED, the web page is not tested: $*" >&2
  exit 0
}

scripts/install-deps.sh emscripten chromium ||
  skip "emscripten or chromium could not be installed from Debian's packages"
command -v emcmake >/dev/null || skip "emcmake is not on PATH"
command -v chromium >/dev/null || skip "chromium is not on PATH"
command -v npm >/dev/null || skip "npm is not on PATH"

# Absolute folders, as a release script would give them (the generated demo file once broke so).
scripts/build-web.sh "$PWD/build-web" "$PWD/build-webnative"

# The headless runner build-web.sh built from the same project, and so the same demo story, as
# the page.
panelplay=build-webnative/web-tools/panelplay
reference=build-web/reference
rm -rf "$reference"
mkdir -p "$reference/save" "$reference/test-story"
# The scripts end with the program waiting for a key: status 3 is their normal end, but for
# the walkthrough, which ends the story (status 0).
headless() {
  local want=$1 status=0
  shift
  "$panelplay" --headless "$@" 2>/dev/null || status=$?
  if [ "$status" -ne "$want" ]; then
    echo "ci-web: the headless run $* ended with status $status" >&2
    exit 1
  fi
}
# In order on one save folder, as the page plays them on one browser's storage.
for name in pointer save load gamepad; do
  headless 3 --save-dir "$reference/save" --snapshots "$reference" \
    --input "web/tests/input/$name.txt"
done
# Every adapter the page offers (its list, from the engine's catalogue).
adapters=$(grep -o "letter: '[A-Z]'" build-web/site/adapters.js | cut -d"'" -f2)
[ -n "$adapters" ] || { echo "ci-web: build-web/site/adapters.js lists no adapter" >&2; exit 1; }
for adapter in $adapters; do
  mkdir -p "$reference/adapter-$adapter"
  headless 3 --adapter "$adapter" --save-dir "$reference/adapter-$adapter" \
    --snapshots "$reference/adapter-$adapter" --input web/tests/input/title.txt
done
headless 3 --data build-web/test-story --save-dir "$reference/test-story" \
  --snapshots "$reference/test-story" --input web/tests/input/pointer.txt
# A story of the player's own: the demo's first choices and a save, then the demo's slot 3
# as it is with nothing saved in it; and the zips the page is given.
for run in choices:choices no-save:load; do
  mkdir -p "$reference/${run%%:*}/save"
  headless 3 --save-dir "$reference/${run%%:*}/save" --snapshots "$reference/${run%%:*}" \
    --input "web/tests/input/${run#*:}.txt"
done
python3 web/tests/make_story_zips.py build-webnative/web-tools/demo/data build-web/story-zips
mkdir -p "$reference/walkthrough/save" "$reference/clicks/save"
headless 0 --save-dir "$reference/walkthrough/save" --snapshots "$reference/walkthrough" \
  --input tests/demo/walkthrough.txt
# The same by clicks, which the phone plays by taps alone (touch.test.mjs); a tap leaves the
# pointer where it was.
sed -E 's/click:([0-9]+),([0-9]+)/& point:\1,\2/g' tests/demo/walkthrough-clicks.txt \
  >"$reference/clicks/taps.txt"
headless 0 --save-dir "$reference/clicks/save" --snapshots "$reference/clicks" \
  --input "$reference/clicks/taps.txt"
# A phone's taps and buttons, which end in a quit, its menu, and a desktop's mouse
# (touch.test.mjs).
mkdir -p "$reference/touch/save" "$reference/menu/save" "$reference/mouse/save"
headless 0 --save-dir "$reference/touch/save" --snapshots "$reference/touch" \
  --input web/tests/input/touch.txt
# The taps on the Hercules card, whose game area has a border around it.
mkdir -p "$reference/touch-H/save"
headless 0 --adapter H --save-dir "$reference/touch-H/save" --snapshots "$reference/touch-H" \
  --input web/tests/input/touch.txt
for name in menu mouse; do
  headless 3 --save-dir "$reference/$name/save" --snapshots "$reference/$name" \
    --input "web/tests/input/$name.txt"
done

(cd web/tests && npm ci --no-audit --no-fund --loglevel=error) ||
  skip "playwright-core could not be installed from the npm registry"
# The page as the release artefact unpacks, so that the zip is known to hold all it needs.
rm -rf build-web/release
python3 -m zipfile -e build-web/panelplay-web-*.zip build-web/release
PP_SITE=$(echo "$PWD"/build-web/release/panelplay-web-*) PP_TEST_STORY="$PWD/build-web/test-story" \
  PP_REFERENCE="$PWD/$reference" PP_STORY_ZIPS="$PWD/build-web/story-zips" \
  PP_ARTIFACTS="$PWD/build-web/artifacts" node --test --test-reporter=spec web/tests/
echo "ci-web: screenshot in build-web/artifacts/page.png"
