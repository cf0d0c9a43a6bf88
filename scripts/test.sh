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
fi

# Tests that need a display use Qt's offscreen platform.
export QT_QPA_PLATFORM=offscreen
# A test that fails is run once more, and fails the run only if it fails again: the tests over
# JACK share the machine with every other test, and a server that is starved for seconds now and
# then drops a client. The first failure's output is printed all the same.
tests=(ctest --test-dir "$BUILD_DIR" --output-on-failure -j"${TAMBLO_JOBS:-$(nproc)}" --timeout 600
  --repeat until-pass:2)

# JACK lists its running servers in a registry in /dev/shm with room for eight. A server that
# was killed outright (kill -9, a crash) keeps its place there until a server of the same name
# starts, which with the tests' unique names never happens (the JACK fixture frees such places
# when it finds the registry full). Where we may, the tests get a /dev/shm of their own as well:
# nothing an earlier run left there can stop this one, and nothing of this run outlives it.
if [ "$(id -u)" -eq 0 ] && unshare --mount --propagation private true 2>/dev/null; then
  exec unshare --mount --propagation private \
    bash -c 'mount -t tmpfs -o mode=1777 tamblo-test-shm /dev/shm && exec "$@"' bash "${tests[@]}"
fi
"${tests[@]}"
