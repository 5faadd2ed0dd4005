#!/usr/bin/env bash
# Fails when a file includes across a forbidden boundary. The layering (docs/architecture.md):
# the ground folders format/, durable/ (writing and reading files safely) and program/ below
# everything, the platform below the engine, the host above the platform, the headless runner
# above the host, the launcher above it, the front ends on top (the desktop's SDL side in app/,
# its parts without SDL in desktop/, neither reaching the headless runner), the kit beside the
# engine, nothing of SDL below app/ and nothing of emscripten outside web/.
# Usage: scripts/check-layers.sh [ROOT]   (ROOT: the tree to check, this repository by default)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

# A folder (under src/ or at the top), then the folders its files may include from, by the first
# part of the quoted path. Folders not listed (tests, fuzz, bench, tools) may include anything.
# The engine's folders may include one another, but only frame/ includes frame/: the frame calls
# the rest of the engine, never the other way round.
engine='story pictures display interaction music program format platform'
rules="
format       format
durable      durable
program      program format platform
platform     platform durable
frame        frame $engine
story        $engine
pictures     $engine
display      $engine
interaction  $engine
music        $engine
host         host platform format durable
slots        slots $engine host durable
command_line command_line
version      version
kit          kit format host command_line version durable
demo         demo platform
headless     headless frame $engine host command_line durable
launcher     launcher headless frame $engine host kit command_line version demo durable
desktop      desktop launcher $engine host slots durable
app          app desktop launcher frame $engine host slots command_line durable
web          web frame $engine host kit slots command_line version demo durable
"
# System headers only these folders may include, as a pattern on the name inside <>.
sdl_folders='app'
emscripten_folders='web'
# Engine and platform code reaches files, time and the terminal through the platform's DOS and
# BIOS services only; the platform itself is the one place that touches the host's.
os_headers='filesystem|fstream|iostream|cstdio|chrono|thread|unistd\.h|fcntl\.h|sys/.*'
os_free_folders="frame story pictures display interaction music program format"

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
