#!/usr/bin/env bash
# The Windows GUI's transfer off its GUI thread (tests/windows/gui_thread_win.cpp) on a virtual
# screen under wine: a paced Get goes on while the quit question is open, and the progress
# window's close cancels it. Run by scripts/test-windows.sh; exits 0 when every check passed.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
out=$root/build-windows
. scripts/windows/on-screen.sh
on_screen_start "$out"
trap on_screen_stop EXIT

work=$out/gui-thread
rm -rf "$work"
mkdir -p "$work"
winpath() { "$on_screen_wine" winepath -w "$1" 2>/dev/null | tr -d '\r'; }
on_screen "$(winpath "$out/tamblo/tests/windows/gui_thread_win.exe")" \
  "$(winpath "$out/tamblo/cli/tamblo-gui.exe")" "$(winpath "$work")" >/dev/null 2>&1 &
runner=$!
for _ in $(seq 1200); do
  tail -n 1 "$work/thread.log" 2>/dev/null | grep -qE '^(passed|failed)' && break
  sleep 0.1
done
wait "$runner" 2>/dev/null || true
tr -d '\r' <"$work/thread.log" 2>/dev/null | sed 's/^/gui-thread: /' || echo "gui-thread: no log" >&2
tail -n 1 "$work/thread.log" 2>/dev/null | grep -q '^passed'
