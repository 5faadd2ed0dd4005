#!/usr/bin/env bash
# The headless runner's figures, as a user meets them (the whole process, median of 11 runs):
#   start      panelplay --version
#   walkthrough the demo's walkthrough with its snapshots, machine seconds per wall second; the
#              save and snapshot folders on a tmpfs (/dev/shm), where a file's fsync costs
#              nothing, and on the disk under the build tree
#   memory     the walkthrough's peak resident size
#   bench/headless-figures.sh [BUILD_DIR]     (default: build)
set -euo pipefail
# EPOCHREALTIME's decimal point is the locale's.
export LC_ALL=C
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target panelplay pp_bench | tail -1
script=tests/demo/walkthrough.txt
# The machine time the walkthrough plays, as the runner's clock counts it in the benchmark.
machine_s=$(TMPDIR=/dev/shm "$build/bench/pp_bench" --benchmark_filter=BM_DemoWalkthrough \
  --benchmark_min_time=0.01 2>/dev/null | sed -n 's/.*machine_s=\([0-9.]*\).*/\1/p' | head -1)
runs=11
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# Wall seconds of one run of "$@", read from bash's own clock: a `date` on each side would add
# two process starts (about a millisecond) to what is measured.
wall() {
  local t0 t1
  t0=$EPOCHREALTIME
  "$@" >/dev/null 2>&1
  t1=$EPOCHREALTIME
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f\n", b - a }'
}

# Twenty starts timed together, so the shell's own time between them hardly counts.
start_all=$(wall sh -c "for i in \$(seq 20); do '$build/panelplay' --version; done")
echo "start (--version): $(awk -v t="$start_all" 'BEGIN { printf "%.1f", t * 1000 / 20 }') ms each"

for place in /dev/shm "$build"; do
  [ -d "$place" ] && [ -w "$place" ] || continue
  work=$(mktemp -d -p "$place" pp-headless-figures.XXXXXX)
  : >"$work/times"
  for _ in $(seq $runs); do
    rm -rf "$work/save" "$work/snaps"
    wall "$build/panelplay" --headless --input "$script" --save-dir "$work/save" \
      --snapshots "$work/snaps" >>"$work/times"
  done
  t=$(median <"$work/times")
  echo "walkthrough, folders in $place: median $t s for $machine_s s of machine time:" \
    "$(awk -v m="$machine_s" -v t="$t" 'BEGIN { printf "%.0f", m / t }') times real time" \
    "($(du -sb "$work/snaps" | awk '{ printf "%.0f", $1 / 1024 }') KB of snapshots)"
  rm -rf "$work"
done
work=$(mktemp -d)
peak=$(/usr/bin/time -f %M "$build/panelplay" --headless --input "$script" --save-dir "$work/save" \
  --snapshots "$work/snaps" 2>&1 >/dev/null | tail -1)
echo "walkthrough peak memory: $(awk -v k="$peak" 'BEGIN { printf "%.1f", k / 1024 }') MB"
rm -rf "$work"
