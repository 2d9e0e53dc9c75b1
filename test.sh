#!/usr/bin/env bash
# Builds everything and runs every test: once under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the threaded suites again under
# ThreadSanitizer. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
jobs=${JOBS:-$(nproc)}

cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DTAMBRO_SANITIZE=address,undefined -DTAMBRO_BENCH=ON >/dev/null
cmake --build build/asan -j "$jobs"
(cd build/asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j "$jobs" --timeout 300)

cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=Debug -DTAMBRO_SANITIZE=thread >/dev/null
cmake --build build/tsan -j "$jobs" --target tambro_tests
(cd build/tsan && TSAN_OPTIONS=halt_on_error=1 \
  ctest --output-on-failure -j "$jobs" --timeout 300 -R Threaded)
echo "All tests passed."
