#!/usr/bin/env bash
# Installs what Cantivo needs, checks that includes follow the layer order, builds it and runs
# every test: once in a plain build (warnings are errors; the benchmarks are built too and each
# runs a few iterations, failing on any error) and once with AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
bash "$root/scripts/install-deps.sh"

/usr/bin/python3 "$root/scripts/check_layers.py" "$root"

bash "$root/scripts/build.sh" "$root/build" -DCANTIVO_WERROR=ON -DCANTIVO_BENCH=ON
(cd "$root/build" && ctest --output-on-failure --parallel "$jobs" --timeout 300)

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
bash "$root/scripts/build.sh" "$root/build-asan" -DCANTIVO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
(cd "$root/build-asan" && ctest --output-on-failure --parallel "$jobs" --timeout 600)
