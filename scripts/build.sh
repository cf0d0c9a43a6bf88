#!/usr/bin/env bash
# Configures and builds tamblo into build/ (or $BUILD_DIR), with any extra CMake arguments given.
# BUILD_TARGETS="tamblo fz1-sim" builds only those targets (and what they need); all by default.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${BUILD_DIR:-build}"
cmake -S . -B "$build_dir" -G Ninja "$@" >/dev/null
# shellcheck disable=SC2086 # a list of target names
cmake --build "$build_dir" -- -j"${TAMBLO_JOBS:-$(nproc)}" ${BUILD_TARGETS:-}
