#!/usr/bin/env bash
# CI: a short fuzzing run of every fuzz target (20 s each). Installs clang and its fuzzer
# runtime when it can; skips, saying why, when they can't be had.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! scripts/install-deps.sh clang libclang-rt-14-dev; then
  echo "ci-fuzz: skipped: clang and libclang-rt-14-dev could not be installed" >&2
  exit 0
fi
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' \
  >"$probe/probe.cpp"
if ! clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null; then
  echo "ci-fuzz: skipped: clang++ cannot link libFuzzer programs here" >&2
  exit 0
fi
scripts/fuzz.sh "${PP_CI_FUZZ_SECONDS:-20}"
