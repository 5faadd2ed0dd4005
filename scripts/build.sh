#!/usr/bin/env bash
# Configures and builds one build tree: scripts/build.sh DIR [cmake options...]
# A Release build unless the options name a build type (said each time, so that a tree first
# configured with another type becomes a Release build too).
set -euo pipefail
dir=$1; shift
cd "$(dirname "$0")/.."
case " $* " in
  *" -DCMAKE_BUILD_TYPE="*) ;;
  *) set -- -DCMAKE_BUILD_TYPE=Release "$@" ;;
esac
cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
cmake --build "$dir"
