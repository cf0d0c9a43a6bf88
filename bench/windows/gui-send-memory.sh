#!/usr/bin/env bash
# Runs bench/windows/gui_send_memory_win.cpp: the Win32 GUI (build-windows/, made by
# scripts/build-windows.sh) under wine on a virtual screen, sent a 16.9 MB voice ten times by the
# keyboard; prints its working set after each Send and whether the tenth ends within 10 MB of the
# first.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=$PWD/build-windows
. scripts/windows/on-screen.sh
on_screen_start "$out"
trap on_screen_stop EXIT
work=$out/gui-send-memory
rm -rf "$work"
mkdir -p "$work"
winpath() { "$on_screen_wine" winepath -w "$1" 2>/dev/null | tr -d '\r'; }
on_screen "$(winpath "$out/tamblo/bench/windows/gui_send_memory_win.exe")" \
  "$(winpath "$out/tamblo/cli/tamblo-gui.exe")" "$(winpath "$work")" "${1:-10}" >/dev/null 2>&1 &
runner=$!
for _ in $(seq 6000); do
  grep -qE '^(Win32 GUI|failed)' "$work/gui-send-memory.log" 2>/dev/null && break
  sleep 0.1
done
wait "$runner" 2>/dev/null || true
tr -d '\r' <"$work/gui-send-memory.log" 2>/dev/null || { echo "gui-send-memory: no log" >&2; exit 1; }
tr -d '\r' <"$work/gui-send-memory.log" | grep -q ' met$'
