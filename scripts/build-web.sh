#!/usr/bin/env bash
# Builds the web page into one folder that any static web server can serve:
#   scripts/build-web.sh [BUILD_DIR [NATIVE_DIR]]   (default build-web and build-webnative)
# The page is BUILD_DIR/site: index.html, its script and style, panelplay.js and .wasm, and the
# story's data files under story/. Needs Debian's emscripten (scripts/install-deps.sh emscripten).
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

emcmake cmake -S web -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build"
# The story's data files are written by a native tool from the kit.
cmake -S web -B "$native/web-tools" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$native/web-tools"

site=$build/site
rm -rf "$site"
mkdir -p "$site/story"
cp web/site/index.html web/site/style.css web/site/page.js "$site/"
cp "$build/panelplay.js" "$build/panelplay.wasm" "$site/"
"$native/web-tools/web-story-fixture" "$site/story"
(
  cd "$site/story"
  printf '['
  first=1
  for f in *; do
    [ "$f" = files.json ] && continue
    [ $first -eq 1 ] || printf ','
    printf '"%s"' "$f"
    first=0
  done
  printf ']\n'
) >"$site/files.json.tmp"
mv "$site/files.json.tmp" "$site/story/files.json"
echo "build-web: the page is in $site ($(stat -c %s "$site/panelplay.wasm") bytes of wasm)"
