#!/usr/bin/env bash
# scripts/check-layers.sh fails on each planted forbidden include, naming the file and line, and
# passes the allowed ones.
set -euo pipefail
check=$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-layers.sh
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# folder/file, then the line planted in it, then whether the check must fail (1) or pass (0).
cases='
src/platform/planted.h|#include "display/driver.h"|1
src/display/planted.cpp|#include "frame/main_loop.h"|1
src/story/planted.cpp|#include <SDL.h>|1
src/music/planted.cpp|#include <fstream>|1
src/program/planted.h|  #  include "story/world.h"|1
src/host/planted.cpp|#include "program/program.h"|1
kit/planted.cpp|#include "story/world.h"|1
headless/planted.cpp|#include <emscripten.h>|1
headless/planted.cpp|#include "launcher/story_source.h"|1
launcher/planted.cpp|#include "app/sdl_host.h"|1
launcher/planted.cpp|#include <SDL.h>|1
desktop/planted.cpp|#include <SDL.h>|1
app/planted.cpp|#include "headless/runner.h"|1
app/planted.cpp|#include "launcher/run_plan.h"|0
src/frame/planted.cpp|#include "frame/main_loop.h"|0
src/story/planted.cpp|#include "program/program.h"|0
app/planted.cpp|#include <SDL.h>|0
src/platform/planted.cpp|#include <filesystem>|0
'
failures=0
while IFS='|' read -r file line expected; do
  [ -n "$file" ] || continue
  root=$tmp/case
  rm -rf "$root"
  mkdir -p "$root/$(dirname "$file")"
  printf '#pragma once\n%s\n' "$line" >"$root/$file"
  set +e
  output=$("$check" "$root" 2>&1)
  status=$?
  set -e
  if [ "$expected" = 1 ]; then
    if [ $status -ne 1 ] || ! grep -qF "$file:2:" <<<"$output"; then
      echo "FAIL: '$line' in $file was not reported (status $status): $output"
      failures=1
    fi
  elif [ $status -ne 0 ]; then
    echo "FAIL: '$line' in $file is allowed but was reported: $output"
    failures=1
  fi
done <<<"$cases"
[ $failures -eq 0 ] && echo "check_layers_test: every planted include judged as its rule says"
exit $failures
