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

on_screen_check gui-thread thread.log
