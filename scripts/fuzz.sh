#!/usr/bin/env bash
# Builds the fuzz targets with clang (build tree build-fuzz, or $PP_FUZZ_BUILD) and runs each for
# the given number of seconds (default 60), starting from the committed seeds in fuzz/corpus/.
# New corpus entries stay in the build tree; a crashing or hanging input is written to
# <build tree>/artifacts/ and the script ends with status 1 after running every target.
#   scripts/fuzz.sh [seconds] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
build=${PP_FUZZ_BUILD:-build-fuzz}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPP_FUZZ=ON \
  -DPP_BUILD_DESKTOP=OFF -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" --target fuzz

# The largest input each target reads: the file the engine reads at most, its header and the
# target's trailer.
declare -A max_len=(
  [picture_bank_fuzz]=33100 [text_file_fuzz]=8100 [input_script_fuzz]=4096
  [world_file_fuzz]=2100 [tune_file_fuzz]=900 [floppy_image_fuzz]=16400 [po_file_fuzz]=16384
)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(picture_bank_fuzz text_file_fuzz input_script_fuzz \
  world_file_fuzz tune_file_fuzz floppy_image_fuzz po_file_fuzz)

failed=()
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  artifacts="$build/artifacts/$target"
  mkdir -p "$corpus" "$artifacts"
  echo "== $target: ${seconds}s" >&2
  # -close_fd_mask: the engine's console output would drown the fuzzer's report.
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$build/fuzz/$target" "$corpus" "fuzz/corpus/$target" -max_total_time="$seconds" \
    -max_len="${max_len[$target]:-4096}" -timeout=30 -close_fd_mask=1 \
    -artifact_prefix="$artifacts/" -print_final_stats=1 2>"$build/$target.log"; then
    failed+=("$target")
    tail -n 60 "$build/$target.log" >&2
  fi
  grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|stat::peak_rss_mb)' \
    "$build/$target.log" >&2 || true
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: ${failed[*]} found a fault; the inputs are in $build/artifacts/" >&2
  exit 1
fi
echo "fuzz: no faults in ${targets[*]}" >&2
