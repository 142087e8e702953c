#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is needed, builds every test and runs them:
#   build-test/  AddressSanitizer + UndefinedBehaviorSanitizer, all tests; the benchmarks are
#                built too (never run here: they are timed by hand in a Release build)
#   build-tsan/  ThreadSanitizer, the concurrency tests only
#   build-fuzz/  clang + libFuzzer, every fuzz target for a few seconds
# FUZZ_SECONDS (default 5) sets the time per fuzz target; 0 skips fuzzing.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DHIBIKI_SANITIZE=address -DHIBIKI_WERROR=ON -DHIBIKI_BUILD_BENCHMARKS=ON >/dev/null
cmake --build build-test -j "$jobs"

cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DHIBIKI_SANITIZE=thread -DHIBIKI_WERROR=ON -DHIBIKI_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-tsan -j "$jobs" --target concurrency_tests

if [ "${FUZZ_SECONDS:-5}" != "0" ]; then
  bash scripts/fuzz.sh "${FUZZ_SECONDS:-5}"
fi

if ctest --test-dir build-tsan -N -L concurrency | grep -q 'Total Tests: [1-9]'; then
  ctest --test-dir build-tsan -L concurrency -j "$jobs" --output-on-failure
fi
ctest --test-dir build-test -j "$jobs" --output-on-failure
