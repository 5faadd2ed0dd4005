#!/usr/bin/env bash
# CI for the installation: installs a Release build into a staging folder and checks what a
# player gets (the programs play the demo's walkthrough to its goldens from an unrelated folder
# with the source tree out of sight, the menu entry, metainfo, icons and manual pages are valid
# and complete, the binary is stripped and small), then builds the .deb, runs lintian on it and,
# where this machine allows, installs it with apt, plays it and removes it again.
#   scripts/ci-install.sh [BUILD_DIR]   (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build}
id=io.github.panelplay.Panelplay
max_bytes=$((4 * 1024 * 1024))
artifacts=$build/artifacts/install
fail() {
  echo "ci-install: FAILED: $*" >&2
  exit 1
}
umask 022
scripts/install-deps.sh desktop-file-utils appstream lintian man-db scdoc file binutils imagemagick
scripts/build.sh "$build" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

stage=$work/stage
DESTDIR=$stage cmake --install "$build" --prefix /usr --strip >/dev/null
usr=$stage/usr
for file in bin/panelplay bin/panelplay-kit libexec/panelplay/panelplay-desktop \
  share/applications/$id.desktop share/locale/fr/LC_MESSAGES/panelplay.mo \
  share/locale/de/LC_MESSAGES/panelplay.mo share/locale/es/LC_MESSAGES/panelplay.mo \
  share/man/fr/man6/panelplay.6.gz share/man/de/man6/panelplay.6.gz share/man/es/man6/panelplay.6.gz \
  share/metainfo/$id.metainfo.xml share/man/man6/panelplay.6.gz share/man/man1/panelplay-kit.1.gz \
  share/icons/hicolor/scalable/apps/$id.svg share/doc/panelplay/README.md \
  share/doc/panelplay/copyright share/doc/panelplay/changelog.gz share/doc/panelplay/docs/playing.md \
  share/doc/panelplay/docs/authoring.md share/doc/panelplay/docs/first-story.md \
  share/doc/panelplay/docs/translating.md; do
  [ -s "$usr/$file" ] || fail "the installation has no $file"
done
# The libretro core, where the build has it, where Debian's RetroArch looks for cores and their
# information files.
if [ -f "$build/panelplay_libretro.so" ]; then
  multiarch=$(gcc -print-multiarch)
  for file in lib/$multiarch/libretro/panelplay_libretro.so share/libretro/info/panelplay_libretro.info; do
    [ -s "$usr/$file" ] || fail "the installation has no $file"
  done
fi
# ./play builds pp_play alone: every file the install takes from the build tree must be among
# what pp_play builds, or cmake --install after ./play fails on a missing file.
build_abs=$(cd "$build" && pwd)
pp_play_commands=$(ninja -C "$build" -t commands pp_play)
while IFS= read -r made; do
  relative=${made#"$build_abs"/}
  grep -qE -- "(^|[ '\"])($build_abs/)?$relative([ '\"]|\$)" <<<"$pp_play_commands" ||
    fail "the install takes $relative, which ./play (pp_play) does not build"
done < <(grep -rhoE 'FILES "[^"]*"' "$build_abs" --include=cmake_install.cmake |
  sed 's/^FILES "//; s/"$//' | grep -F "$build_abs/")
for size in 16 32 48 64 128 256; do
  icon=share/icons/hicolor/${size}x${size}/apps/$id.png
  file -b "$usr/$icon" 2>/dev/null | grep -q "^PNG image data, $size x $size," ||
    fail "$icon is not a $size x $size PNG"
done

# The programs: stripped, no search path into the build tree, the size the README gives.
for program in bin/panelplay bin/panelplay-kit libexec/panelplay/panelplay-desktop; do
  readelf -S "$usr/$program" | grep -qE '\.debug_|\.symtab' && fail "$program is not stripped"
  readelf -d "$usr/$program" | grep -qE 'RPATH|RUNPATH' && fail "$program has a library path"
  bytes=$(stat -c %s "$usr/$program")
  [ "$bytes" -le "$max_bytes" ] || fail "the installed $program is $bytes bytes, over $max_bytes"
  echo "ci-install: the installed, stripped $program is $bytes bytes"
done
[ "$("$usr/bin/panelplay" --version)" = "$("$build/panelplay" --version)" ] ||
  fail "the installed panelplay's --version differs from the build's"

# The demo's walkthrough, played by an installed panelplay from an empty folder with nothing
# of the environment, to the goldens.
# Runs a shell command line with the source and build trees hidden where a mount namespace can be
# had, so that no file of theirs can be read. It replaces the calling shell, so it is run in a
# subshell; run in the background, $! is then the program itself and can be stopped.
hidden() {
  if unshare -rm true 2>/dev/null; then
    exec unshare -rm sh -c "mount -t tmpfs none '$root' && $1"
  else
    echo "ci-install: no mount namespace here; the source tree stays in sight" >&2
    exec sh -c "$1"
  fi
}
walk() { # walk PANELPLAY FOLDER
  local folder=$2
  mkdir -p "$folder"
  cp tests/demo/walkthrough.txt "$folder/"
  local play="cd '$folder' && env -i HOME='$folder' PATH=/usr/bin:/bin '$1' --headless \
    --input walkthrough.txt --snapshots snaps --save-dir save >log 2>&1"
  (hidden "$play") || fail "$1 failed: $(cat "$folder/log")"
  # The pixels, not the bytes: a golden may be stored in another PNG colour type.
  for golden in tests/demo/expected/*.png; do
    local differ
    differ=$(compare -metric AE "$golden" "$folder/snaps/$(basename "$golden")" null: 2>&1) || true
    [ "$differ" = 0 ] || fail "$1 from $folder: $(basename "$golden") differs from $golden ($differ)"
  done
}
# The installed catalogues, with the trees out of sight: --help in French.
(hidden "env -i PATH=/usr/bin:/bin '$usr/bin/panelplay' --language fr --help >'$work/help-fr' 2>&1") ||
  fail "panelplay --language fr --help failed: $(cat "$work/help-fr")"
grep -q "^Touches du jeu :" "$work/help-fr" ||
  fail "the installed panelplay's --language fr --help is not in French: $(head -3 "$work/help-fr")"
# The window: an installed panelplay hands over to its panelplay-desktop, which shows the demo's
# title page as the headless run snapshots it. Skipped where no virtual X display can be had.
pids=()
trap 'for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; [ -n "${PP_KEEP:-}" ] || rm -rf "$work"' EXIT
have_x=
if scripts/install-deps.sh xvfb xdotool openbox >/dev/null 2>&1 && command -v Xvfb >/dev/null &&
  command -v xdotool >/dev/null; then
  . scripts/lib-desktop.sh
  start_x && have_x=1
fi
[ -n "$have_x" ] || echo "ci-install: SKIPPED the window check: no Xvfb here" >&2
window() { # window PANELPLAY FOLDER
  [ -n "$have_x" ] || return 0
  local folder=$2
  mkdir -p "$folder"
  echo snap:title >"$folder/title.txt"
  (cd "$folder" && "$1" --headless --input title.txt --save-dir save >/dev/null 2>&1) || true
  [ -s "$folder/title.png" ] || fail "$1 --headless wrote no title.png"
  hidden "cd '$folder' && exec env HOME='$folder' XDG_CONFIG_HOME='$folder/config' \
    XDG_DATA_HOME='$folder/data' DISPLAY='$DISPLAY' SDL_AUDIODRIVER=dummy '$1' >window.log 2>&1" &
  local pid=$!
  pids+=("$pid")
  # By its process: the window of an earlier check may still be closing.
  wid=$(timeout 10 xdotool search --sync --pid "$pid" --name '^The Tide Clock of Port Lune - panelplay$' 2>/dev/null |
    head -1) || true
  [ -n "$wid" ] || fail "$1 opened no window: $(cat "$folder/window.log")"
  # The demo's fine dithering keeps a few dozen of the smoothing filter's blends; another screen
  # differs in tens of thousands of pixels.
  local n=
  for _ in $(seq 20); do
    shot window
    n=$(differing_pixels "$work/window.png" "$folder/title.png") || true
    [ -n "$n" ] && [ "$n" -le 640 ] && break
    n=
    sleep 0.25
  done
  if [ -z "$n" ]; then
    mkdir -p "$artifacts"
    cp "$work/window.png" "$artifacts/window.png"
    cp "$folder/title.png" "$artifacts/headless-title.png"
    fail "$1's window does not show the title page the headless run shows (the last shot and the" \
      "snapshot are in $artifacts): $(cat "$folder/window.log")"
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "ci-install: $1 opens its window on the demo's title page ($n of 128000 pixels differ)"
}
walk "$usr/bin/panelplay" "$work/elsewhere"
window "$usr/bin/panelplay" "$work/window-staged"

# The menu entry, the metainfo (its newest release is this version) and the tree they make.
desktop-file-validate "$usr/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$usr/share/metainfo/$id.metainfo.xml" >/dev/null ||
  fail "appstreamcli validate: $(appstreamcli validate --no-net "$usr/share/metainfo/$id.metainfo.xml")"
appstreamcli validate-tree --no-net "$stage" >/dev/null ||
  fail "appstreamcli validate-tree: $(appstreamcli validate-tree --no-net "$stage")"
version=$("$usr/bin/panelplay" --version | awk '{ print $2 }')
grep -o '<release version="[^"]*"' "$usr/share/metainfo/$id.metainfo.xml" | head -1 |
  grep -qF "\"$version\"" || fail "the metainfo's newest release is not $version"

# The manual pages render without a warning and name every option of --help.
for page in man6/panelplay.6 man1/panelplay-kit.1 fr/man6/panelplay.6 de/man6/panelplay.6 \
  es/man6/panelplay.6; do
  program=$(basename "$page" | cut -d. -f1)
  text=$work/$(dirname "$page" | tr / -)-$program.txt
  LC_ALL=C MANWIDTH=1000 man --warnings -l "$usr/share/man/$page.gz" >"$text" 2>"$text.err" ||
    fail "man -l $page: $(cat "$text.err")"
  [ ! -s "$text.err" ] || fail "man -l $page warns: $(cat "$text.err")"
  grep -qE "^(NAME|NOM|NOMBRE)" "$text" || fail "man -l $page shows no NAME section"
  man/check-options.sh "$text" "$usr/bin/$program" || fail "the installed $page and --help differ"
done

# The Debian package.
rm -f "$build"/panelplay_*.deb
(cd "$build" && cpack -G DEB >/dev/null) || fail "cpack -G DEB"
deb=$(ls "$build"/panelplay_*.deb)
lintian --fail-on error,warning "$deb" 2>/dev/null || fail "lintian $deb: $(lintian "$deb" 2>&1)"
echo "ci-install: $(basename "$deb") is $(stat -c %s "$deb") bytes; lintian finds nothing"
# The libraries the desktop loads when first needed are no link dependency, so named by hand.
depends=$(dpkg-deb -f "$deb" Depends)
for package in libsdl2-ttf-2.0-0 libspeechd2 libsdl2-2.0-0; do
  grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "the .deb does not depend on $package: $depends"
done

# Installed with apt, played, and removed without a trace, where this machine lets us.
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo -n)
if dpkg-query -W -f='${Status}' panelplay 2>/dev/null | grep -q 'install ok installed'; then
  echo "ci-install: SKIPPED apt install of the .deb: a panelplay package is installed here already" >&2
elif ! "${sudo[@]}" true 2>/dev/null; then
  echo "ci-install: SKIPPED apt install of the .deb: neither root nor sudo without a password" >&2
else
  apt_get=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 -y -qq)
  cp "$deb" "$work/"
  "${apt_get[@]}" install "$work/$(basename "$deb")" >/dev/null || fail "apt install of $deb"
  files=$(dpkg -L panelplay)
  status=0
  (walk /usr/games/panelplay "$work/installed" && window /usr/games/panelplay "$work/window-installed") ||
    status=$?
  "${apt_get[@]}" purge panelplay >/dev/null || fail "apt purge panelplay"
  [ "$status" -eq 0 ] || exit "$status"
  while IFS= read -r path; do
    [ -d "$path" ] || [ ! -e "$path" ] || fail "apt purge left $path"
  done <<<"$files"
  echo "ci-install: the .deb installs with apt, plays the walkthrough and is removed cleanly"
fi
