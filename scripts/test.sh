#!/usr/bin/env bash
# Installs what Cantivo needs, checks that includes follow the layer order, builds it and runs
# every test: once in a plain build (warnings are errors; the benchmarks are built too and each
# runs a few iterations, failing on any error) and once with AddressSanitizer and
# UndefinedBehaviorSanitizer. Each test program runs as a few whole processes (gtest shards), and
# both builds keep only line tables as debug information, so the whole run fits a small machine.
# In both builds the test programs compile as unity builds (several sources of a target in one
# compiler run, the few whose own helpers clash compiled alone) and without optimization; the
# plain build optimizes the program's own libraries. The sanitizer build is not optimized and
# compiles the libraries as a unity build too: it compiles in about half the time, and its tests
# still run in a few minutes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
# Tests wait on files and sockets as much as on the processor.
test_jobs=$((2 * jobs))
bash "$root/scripts/install-deps.sh"

/usr/bin/python3 "$root/scripts/check_layers.py" "$root"

bash "$root/scripts/build.sh" "$root/build" -DCANTIVO_WERROR=ON -DCANTIVO_BENCH=ON -DCANTIVO_TEST_WHOLE=ON \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
(cd "$root/build" && ctest --output-on-failure --parallel "$test_jobs" --timeout 1800)

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
bash "$root/scripts/build.sh" "$root/build-asan" -DCANTIVO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DCANTIVO_TEST_WHOLE=ON -DCMAKE_UNITY_BUILD=ON \
  "-DCMAKE_CXX_FLAGS_DEBUG=-O0 -g1" "-DCMAKE_C_FLAGS_DEBUG=-O0 -g1"
(cd "$root/build-asan" && ctest --output-on-failure --parallel "$test_jobs" --timeout 1800)
