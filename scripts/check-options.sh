#!/usr/bin/env bash
# Builds the program as the configure options combine (the Qt GUI off, the system's MIDI off,
# both off), each into a build folder of its own, build-options/<combination>, and runs the tests of
# what such a build changes: the command line (which then has no GUI to start, or no ALSA and JACK,
# or neither) and, where the GUI is built, the GUI's. The full build with every option on is
# scripts/test.sh's.
# Usage: scripts/check-options.sh [COMBINATION...] (gui-off, system-midi-off, both-off; all three
# by default). TAMBLO_JOBS as for scripts/test.sh; OPTIONS_TARGETS=all builds everything.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${TAMBLO_JOBS:-$(nproc)}

combinations=("$@")
if [ ${#combinations[@]} = 0 ]; then
  combinations=(gui-off system-midi-off both-off)
fi

mkdir -p build-options
export QT_QPA_PLATFORM=offscreen
for combination in "${combinations[@]}"; do
  case $combination in
    gui-off) options=(-DTAMBLO_GUI=OFF) ;;
    system-midi-off) options=(-DTAMBLO_SYSTEM_MIDI=OFF) ;;
    both-off) options=(-DTAMBLO_GUI=OFF -DTAMBLO_SYSTEM_MIDI=OFF) ;;
    *)
      echo "check-options: no combination $combination (gui-off, system-midi-off, both-off)" >&2
      exit 2
      ;;
  esac
  dir=build-options/$combination
  started=$(date +%s)
  echo "check-options: $combination (${options[*]}) into $dir"
  cmake -S . -B "$dir" -G Ninja -DTAMBLO_WERROR=ON "${options[@]}" >"$dir.configure.log" 2>&1 || {
    cat "$dir.configure.log"
    exit 1
  }
  # The programs (with the modules they load), and the test programs of the command line and the
  # GUI; OPTIONS_TARGETS=all builds the benchmarks and every other test too.
  targets=(tamblo cli_unit_tests cli_tests cli_file_fault_tests cli_archive_tests settings_tests)
  if [[ $combination != *gui-off* && $combination != both-off ]]; then
    targets+=(tamblo-gui gui_tests)
  fi
  if [ "${OPTIONS_TARGETS:-}" = all ]; then
    targets=(all)
  fi
  cmake --build "$dir" -- -j"$jobs" "${targets[@]}"
  # The tests of the programs built; those of programs not built are left out.
  ./scripts/run-ctest.sh "$dir" --output-on-failure -j"$jobs" --timeout 600 -E '_NOT_BUILT$'
  echo "check-options: $combination passed in $(($(date +%s) - started)) s"
done
