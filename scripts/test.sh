#!/usr/bin/env bash
# Installs what is missing, builds the debug build with AddressSanitizer and
# UndefinedBehaviorSanitizer and the release build, and runs every test in both.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
# Checkouts in different folders share compiles through ccache when paths are relative.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
# The debug build's compiles would otherwise hash the folder they ran in, and no two
# checkouts would share one.
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
# System libraries' own leaks (D-Bus through SDL, Mesa) are suppressed; ours still fail.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tools/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

for preset in dev release; do
  echo "== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: tests"
  ctest --preset "$preset" -j "$jobs"
done
