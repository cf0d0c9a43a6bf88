#!/usr/bin/env bash
# The options of a run in the Windows GUI (tests/windows/gui_run_win.cpp) on a virtual screen
# under wine: tamblo.exe passes --simulator, --sim-dump, --in, --out and --log on to
# tamblo-gui.exe, which takes each; a device that names none and a log that is there end its
# start in a box. Run by scripts/test-windows.sh; exits 0 when every check passed.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
out=$root/build-windows
. scripts/windows/on-screen.sh
on_screen_start "$out"
trap on_screen_stop EXIT

work=$out/gui-run
rm -rf "$work"
mkdir -p "$work"
winpath() { "$on_screen_wine" winepath -w "$1" 2>/dev/null | tr -d '\r'; }
on_screen "$(winpath "$out/tamblo/tests/windows/gui_run_win.exe")" \
  "$(winpath "$out/tamblo/cli/tamblo-gui.exe")" "$(winpath "$work")" >/dev/null 2>&1 &
runner=$!
for _ in $(seq 1200); do
  tail -n 1 "$work/run.txt" 2>/dev/null | grep -qE '^(passed|failed)' && break
  sleep 0.1
done
wait "$runner" 2>/dev/null || true
tr -d '\r' <"$work/run.txt" 2>/dev/null | sed 's/^/gui-run: /' || echo "gui-run: no log" >&2
tail -n 1 "$work/run.txt" 2>/dev/null | grep -q '^passed'
