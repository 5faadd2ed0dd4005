#!/usr/bin/env bash
# Draws the include graph between the tree's folders, as docs/architecture.md shows it:
# docs/architecture.dot (Graphviz source) and docs/architecture.svg. An arrow from A to B means
# files of A include headers of B; its label is how many such includes there are. Arrows into or
# out of the engine's box stand for all its folders together.
# Usage: scripts/update-architecture-graph.sh
set -euo pipefail
cd "$(dirname "$0")/.."
command -v dot >/dev/null || scripts/install-deps.sh graphviz

# The folders drawn, by layer, each layer a box of its own.
declare -A layer_of=(
  [format]=ground [program]=ground
  [platform]=platform
  [frame]=engine [story]=engine [pictures]=engine [display]=engine [interaction]=engine
  [music]=engine
  [host]=host
  [kit]=kit
  [slots]=services [command_line]=services [version]=services [demo]=services
  [headless]=runner [launcher]=launcher
  [desktop]=front [app]=front [web]=front
)
declare -A layer_label=(
  [ground]="ground: data formats, program state" [platform]="the emulated PC"
  [engine]="the engine" [host]="host: pixels, sound, keys" [kit]="the kit"
  [services]="shared by the front ends" [runner]="the headless runner"
  [launcher]="the launcher" [front]="front ends"
)

path_of() {
  if [ -d "src/$1" ]; then echo "src/$1"; else echo "$1"; fi
}

edges=$(for folder in "${!layer_of[@]}"; do
  path=$(path_of "$folder")
  [ -d "$path" ] || continue
  grep -rhoE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]+/' "$path" |
    sed -E 's/.*"([^"/]+)\/$/\1/' |
    while read -r target; do
      [ "$target" != "$folder" ] && [ -n "${layer_of[$target]:-}" ] && echo "$folder $target"
    done
done | sort | uniq -c | sort -k2,3)

{
  echo '// Made by scripts/update-architecture-graph.sh; do not edit.'
  echo 'digraph includes {'
  echo '  rankdir=BT; compound=true; node [shape=box, fontname="sans-serif", fontsize=11];'
  echo '  edge [fontname="sans-serif", fontsize=9, color="#555555"];'
  for layer in front launcher runner services kit host engine platform ground; do
    echo "  subgraph cluster_$layer {"
    echo "    label=\"${layer_label[$layer]}\"; fontname=\"sans-serif\"; fontsize=10; color=\"#999999\";"
    for folder in $(printf '%s\n' "${!layer_of[@]}" | sort); do
      [ "${layer_of[$folder]}" = "$layer" ] || continue
      [ -d "$(path_of "$folder")" ] && echo "    \"$folder\";"
    done
    echo '  }'
  done
  # Within the engine folder to folder; across its border one arrow per other folder and way.
  declare -A across=()
  while read -r count from to; do
    [ -n "$count" ] || continue
    if [ "${layer_of[$from]}" = engine ] && [ "${layer_of[$to]}" = engine ]; then
      echo "  \"$from\" -> \"$to\" [label=\"$count\"];"
    elif [ "${layer_of[$from]}" = engine ]; then
      across["out $to"]=$(( ${across["out $to"]:-0} + count ))
    elif [ "${layer_of[$to]}" = engine ]; then
      across["in $from"]=$(( ${across["in $from"]:-0} + count ))
    else
      echo "  \"$from\" -> \"$to\" [label=\"$count\"];"
    fi
  done <<<"$edges"
  for key in $(printf '%s\n' "${!across[@]}" | sed 's/ /:/' | sort); do
    way=${key%%:*}
    other=${key#*:}
    if [ "$way" = out ]; then
      echo "  \"story\" -> \"$other\" [ltail=cluster_engine, label=\"${across["out $other"]}\"];"
    else
      echo "  \"$other\" -> \"frame\" [lhead=cluster_engine, label=\"${across["in $other"]}\"];"
    fi
  done
  echo '}'
} >docs/architecture.dot
dot -Tsvg docs/architecture.dot -o docs/architecture.svg
echo "wrote docs/architecture.dot and docs/architecture.svg"
