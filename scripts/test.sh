#!/usr/bin/env bash
# Installs what is missing, builds and runs every test. --sanitize builds into build-asan/ with
# AddressSanitizer and UndefinedBehaviorSanitizer. Either way a warning in our code fails the build.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

if [ "${1:-}" = "--sanitize" ]; then
  export BUILD_DIR=build-asan
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt"
  ./scripts/build.sh -DTAMBLO_WERROR=ON -DTAMBLO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
else
  export BUILD_DIR=build
  ./scripts/build.sh -DTAMBLO_WERROR=ON
  # The rooms' walls: an include of a room a source does not stand on fails to build.
  ./scripts/check-walls.sh
fi

# Tests that need a display use Qt's offscreen platform.
export QT_QPA_PLATFORM=offscreen
# Every test runs once: a failure fails the run. Only a test labelled shared-machine is run once
# more, alone, and the run says so (scripts/run-ctest.sh).
# The JACK tests give themselves a /dev/shm of their own (tests/e2e/jack_fixture.cpp): neither
# JACK's list of running servers there nor a lock that another process left in libjack's database
# can stop or hang them.
exec ./scripts/run-ctest.sh "$BUILD_DIR" --output-on-failure -j"${TAMBLO_JOBS:-$(nproc)}" --timeout 600
