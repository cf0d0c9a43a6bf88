#!/usr/bin/env bash
# Takes pictures of the main window and of each dialog on a virtual X display with a window
# manager, into out/screenshots/ (or the folder given). They are for looking at, not for the
# repository. Among them: the view after a Get into a WAV file, a file opened and the Send's open
# dialog that starts at it, the audio question of a Send (a mono and a stereo file), the view of a
# file sent as it is at a rate the sampler does not play and of the voice made of one; a message
# box with the line under it, the Send prompt with its time on the wire and the question before a
# Send of hours; the Transfer menu and "Receive Into Library..." at work (a dump arriving, the wait
# for the next, the summary and the view after it). sox makes the WAV files.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-out/screenshots}"
build_dir="${BUILD_DIR:-build}"
./scripts/install-deps.sh
./scripts/build.sh >/dev/null
cmake --build "$build_dir" --target tamblo_screenshots tamblo_library_screenshots >/dev/null
mkdir -p "$out"
unset QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 1024x768x24" sh -c '
  openbox >/dev/null 2>&1 &
  wm=$!
  sleep 1
  "$0" "$1" && "$2" "$1"
  status=$?
  kill $wm
  exit $status' "$build_dir/tests/app/tamblo_screenshots" "$out" \
  "$build_dir/tests/app/tamblo_library_screenshots"
