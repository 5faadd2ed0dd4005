#!/usr/bin/env bash
# Configures and builds one build tree: scripts/build.sh DIR [cmake options...] [-- TARGET...]
# A Release build unless the options name a build type (said each time, so that a tree first
# configured with another type becomes a Release build too). With targets after --, builds only
# those (./play builds what playing needs, pp_play). Ninja is the generator; ccache compiles
# when it is installed.
set -euo pipefail
dir=$1; shift
options=()
targets=()
while [ $# -gt 0 ]; do
  if [ "$1" = -- ]; then
    shift
    targets=("$@")
    break
  fi
  options+=("$1")
  shift
done
cd "$(dirname "$0")/.."
case " ${options[*]} " in
  *" -DCMAKE_BUILD_TYPE="*) ;;
  *) options=(-DCMAKE_BUILD_TYPE=Release "${options[@]}") ;;
esac
if [ -z "${CMAKE_CXX_COMPILER_LAUNCHER:-}" ] && command -v ccache >/dev/null; then
  options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$dir" -G Ninja "${options[@]}" >/dev/null
if [ ${#targets[@]} -gt 0 ]; then
  cmake --build "$dir" --target "${targets[@]}"
else
  cmake --build "$dir"
fi
