#!/usr/bin/env bash
# Fails when a file includes across a forbidden boundary. The layering (docs/architecture.md):
# the ground folders format/ and durable/ (writing and reading files safely) below everything, the
# platform below the engine, the engine's folders in one ladder over the program object, the host
# above the platform, the headless runner above the host, the launcher above it, the front ends on
# top (the desktop's SDL side in app/, its parts without SDL in desktop/, neither reaching the
# headless runner), the kit beside the engine, nothing of SDL below app/ and nothing of
# emscripten outside web/.
# Usage: scripts/check-layers.sh [ROOT]   (ROOT: the tree to check, this repository by default)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

# The engine's ladder, top down: each folder includes only itself and the folders after it, so
# that the engine has no loops: the main loop and its key commands above the story, the story
# above the pictures and the interaction, those above the display and the music, the disk-error
# retry below them, the program object at the bottom. Under the ladder the ground floor: the
# platform, and format/ below everything.
ladder='frame story pictures interaction display music disk program'
ground='platform format'
# The engine below its frame, with the ground: what a folder that does not run the program reaches.
engine="${ladder#frame } $ground"
ladder_rules=
below=$ladder
for folder in $ladder; do
  ladder_rules+="$folder $below $ground"$'\n'
  below=${below#"$folder"}
  below=${below# }
done

# A folder (under src/ or at the top), then the folders its files may include from, by the first
# part of the quoted path. Folders not listed (tests, fuzz, bench, tools) may include anything.
rules="
format       format
durable      durable
words        words
platform     platform format durable
$ladder_rules
host         host platform format durable
slots        slots $engine host durable
session      session $engine host slots words
command_line command_line words
version      version
kit          kit format host command_line version durable
demo         demo platform
headless     headless frame $engine host command_line durable words
launcher     launcher headless frame $engine host kit command_line version demo durable words
desktop      desktop launcher $engine host slots session durable words
libretro     libretro desktop launcher frame $engine host session version durable words
app          app desktop launcher frame $engine host slots session command_line durable words
web          web frame $engine host kit slots session command_line version demo durable words
"
# System headers only these folders may include, as a pattern on the name inside <>.
sdl_folders='app'
emscripten_folders='web'
# Engine and platform code reaches files, time and the terminal through the platform's DOS and
# BIOS services only; the platform itself is the one place that touches the host's.
os_headers='filesystem|fstream|iostream|cstdio|chrono|thread|unistd\.h|fcntl\.h|sys/.*'
os_free_folders="$ladder format"

folder_path() {
  if [ -d "src/$1" ]; then echo "src/$1"; elif [ -d "$1" ]; then echo "$1"; fi
}
in_list() {
  local word=$1; shift
  for w in "$@"; do [ "$w" = "$word" ] && return 0; done
  return 1
}

status=0
report() {
  echo "check-layers: $1"
  status=1
}

while read -r folder allowed; do
  [ -n "$folder" ] || continue
  path=$(folder_path "$folder")
  [ -n "$path" ] || continue
  # shellcheck disable=SC2086
  set -- $allowed
  while IFS= read -r line; do
    file=${line%%:*}
    rest=${line#*:}
    lineno=${rest%%:*}
    text=${rest#*:}
    if [[ $text =~ \#[[:space:]]*include[[:space:]]*\"([^\"/]+)/ ]]; then
      target=${BASH_REMATCH[1]}
      in_list "$target" "$@" ||
        report "$file:$lineno: $folder/ may not include $target/ ($text)"
    elif [[ $text =~ \#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
      header=${BASH_REMATCH[1]}
      if [[ $header =~ ^SDL ]] && ! in_list "$folder" $sdl_folders; then
        report "$file:$lineno: only app/ includes SDL ($text)"
      fi
      if [[ $header =~ ^emscripten ]] && ! in_list "$folder" $emscripten_folders; then
        report "$file:$lineno: only web/ includes emscripten ($text)"
      fi
      if in_list "$folder" $os_free_folders && [[ $header =~ ^($os_headers)$ ]]; then
        report "$file:$lineno: $folder/ reaches the host system only through the platform ($text)"
      fi
    fi
  done < <(grep -rnE --include='*.h' --include='*.cpp' --include='*.inc' '^[[:space:]]*#[[:space:]]*include' "$path" || true)
done <<<"$rules"

[ $status -eq 0 ] && echo "check-layers: every include keeps to its layer"
exit $status
