#!/usr/bin/env bash
# Builds the web page into one folder that any static web server can serve:
#   scripts/build-web.sh [BUILD_DIR [NATIVE_DIR]]   (default build-web and build-webnative)
# The page is BUILD_DIR/site: index.html, its script and style, panelplay.js and .wasm, with the
# demo story built in; BUILD_DIR/panelplay-web-VERSION.zip is the same folder as a release
# artefact. BUILD_DIR/test-story is the small story the browser tests also play.
# Needs Debian's emscripten (scripts/install-deps.sh emscripten).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-web}
native=${2:-build-webnative}
# Debian's emscripten runs its tools offline with the system's node modules.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
if ! command -v emcmake >/dev/null; then
  echo "build-web: emcmake not found; install it with scripts/install-deps.sh emscripten" >&2
  exit 1
fi

# Native tools first, from the same project: the test story's writer, the headless runner the
# browser tests compare with, and the demo story compiled to a C++ file. (The emscripten build is
# configured elsewhere, so the generated file's path must be absolute.)
tools=$(realpath -m "$native/web-tools")
cmake -S . -B "$tools" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPP_BUILD_DESKTOP=OFF \
  -DPP_BUILD_TESTS=OFF >/dev/null
cmake --build "$tools" --target web-story-fixture pp_demo panelplay
demo_cpp=$tools/demo/demo_files.cpp

# The page: the engine's libraries and web/ with the Emscripten toolchain, without libspng (the
# page keeps a slot's picture through the browser's own encoder).
emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPP_PNG=OFF \
  -DPP_BUILD_DESKTOP=OFF -DPP_BUILD_TESTS=OFF -DPP_DEMO_CPP="$demo_cpp" >/dev/null
cmake --build "$build" --target panelplay

# A story folder as the page fetches it: its files and files.json naming them.
story_folder() {
  rm -rf "$1"
  "$tools/web/web-story-fixture" "$1"
  (cd "$1" && printf '%s\n' * | sed 's/.*/"&"/' | paste -sd, | sed 's/.*/[&]/') >"$1.json"
  mv "$1.json" "$1/files.json"
}

site=$build/site
rm -rf "$site"
mkdir -p "$site"
cp web/site/index.html web/site/style.css web/site/page.js web/site/words.js \
  web/site/own_story.js web/site/manifest.webmanifest "$site/"
cp web/site/pointing.js web/site/signs.js web/site/buttons.js web/site/menu.js "$site/"
# The adapter choice's list, which the build writes from the engine's catalogue.
cp "$build/generated/adapters.js" "$site/"
cp "$build/web/panelplay.js" "$build/web/panelplay.wasm" "$site/"
cp dist/icons/io.github.panelplay.Panelplay-128.png "$site/icon-128.png"
cp dist/icons/io.github.panelplay.Panelplay-256.png "$site/icon-256.png"
cp dist/icons/io.github.panelplay.Panelplay.svg "$site/icon.svg"
story_folder "$build/test-story"
# The service worker caches every file of the site, under a name that changes with them.
files=$(cd "$site" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
cache_version=$(cd "$site" && sha256sum $files | sha256sum | cut -c1-12)
file_list=$( (echo ./; echo "$files") | sed 's/.*/"&"/' | paste -sd, | sed 's/.*/[&]/')
sed -e "s|@VERSION@|$cache_version|" -e "s|@FILES@|$file_list|" web/site/sw.js >"$site/sw.js"

# The release artefact: the site as one folder in a zip, named for the version.
version=$(sed -n 's/^project(panelplay VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
release=panelplay-web-$version
zip=$(realpath -m "$build/$release.zip")
rm -rf "$build/$release" "$build"/panelplay-web-*.zip
cp -r "$site" "$build/$release"
# (emscripten runs on Python, so python3 is there wherever the page can be built)
(cd "$build" && python3 -m zipfile -c "$zip" "$release")
rm -rf "$build/$release"
echo "build-web: the page is in $site ($(du -sb "$site" | cut -f1) bytes, of which" \
  "$(stat -c %s "$site/panelplay.wasm") of wasm; demo built in)"
echo "build-web: the release artefact is $zip ($(stat -c %s "$zip") bytes)"
