#!/usr/bin/env bash
# The first ./play on a fresh clone: the build of what playing needs (pp_play), timed from an
# empty build tree, with ccache off (a fresh machine has nothing cached) and again with it on
# and warm, beside the whole build that ./test makes.
#   bench/first-play.sh [JOBS]     (default: every core)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git clone -q . "$work/clone"
seconds() {
  local t0 t1
  t0=$(date +%s%N)
  "$@" >/dev/null
  t1=$(date +%s%N)
  awk -v ns=$((t1 - t0)) 'BEGIN { printf "%.1f", ns / 1e9 }'
}
steps() { wc -l <"$1/.ninja_log" | awk '{ print $1 - 1 }'; }
export CMAKE_BUILD_PARALLEL_LEVEL=$jobs
# The clone and its build trees lie in one temporary folder: ccache hashes paths below it as
# relative, so the warm run finds what the first one cached.
export CCACHE_BASEDIR=$work
cd "$work/clone"
t=$(CCACHE_DISABLE=1 seconds scripts/build.sh "$work/play" -- pp_play)
echo "first ./play build, $jobs jobs, no ccache: $t s ($(steps "$work/play") steps)"
if command -v ccache >/dev/null; then
  t=$(seconds scripts/build.sh "$work/play-warm" -- pp_play)
  echo "the same with ccache warm: $t s"
fi
t=$(CCACHE_DISABLE=1 seconds scripts/build.sh "$work/all")
echo "everything ./test builds, no ccache: $t s ($(steps "$work/all") steps)"
echo "(load average during the runs: $(cut -d' ' -f1-3 /proc/loadavg))"
