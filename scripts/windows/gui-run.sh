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

on_screen_check gui-run run.txt
