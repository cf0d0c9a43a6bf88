#!/usr/bin/env bash
# The Windows GUI and the file it has open (tests/windows/gui_document_win.cpp) on a virtual
# screen under wine: a file named on the command line offered to the next Send, the status bar
# after Ctrl+N and after an Open that fails, and a document that cannot be opened ending the
# start. Run by scripts/test-windows.sh; exits 0 when every check passed.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
out=$root/build-windows
. scripts/windows/on-screen.sh
on_screen_start "$out"
trap on_screen_stop EXIT

on_screen_check gui-document document.log
