# The common start of a desktop check (sourced, not run, after `cd` to the tree and setting
# $build): skip and fail messages named for the check, then desktop_check_start, which installs
# and looks for the X tools, builds what playing needs, makes the scratch folder $work (kept at
# exit with KEEP_WORK=1), ends every pid in $pids at exit and starts the display.
. scripts/lib-desktop.sh

check_name=$(basename "$0" .sh)
skip() {
  echo "$check_name: SKIPPED: $*" >&2
  exit 0
}
fail() {
  echo "$check_name: FAILED: $*" >&2
  exit 1
}

desktop_check_cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"
}

#   desktop_check_start "PACKAGES" "TOOLS" PROGRAM [MORE_TARGETS...]
desktop_check_start() {
  local packages=$1 tools=$2 program=$3 tool
  shift 3
  # shellcheck disable=SC2086
  scripts/install-deps.sh $packages || skip "the X test tools ($packages) could not be installed"
  for tool in $tools; do
    command -v "$tool" >/dev/null || skip "$tool is missing"
  done
  cmake --build "$build" --target pp_play "$@" | tail -1
  [ -x "$build/$program" ] || skip "this build has no $program"
  work=$(mktemp -d)
  pids=()
  trap desktop_check_cleanup EXIT
  start_x || skip "Xvfb does not start here: $(tail -1 "$work/xvfb.log")"
}
