#!/usr/bin/env bash
# The smoke test of the Windows GUI (tests/windows/gui_smoke_win.cpp) on a virtual screen under
# wine: the main window, About, a keyboard-driven Get from the simulated sampler, whose file must
# hold the bytes of the Linux build's `tamblo get --simulator` (build/), and a Send of a WAV file
# through the audio question and the Send prompt. Run by scripts/test-windows.sh; exits 0 when
# every check passed.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
out=$root/build-windows
. scripts/windows/on-screen.sh
on_screen_start "$out"
trap on_screen_stop EXIT

work=$out/gui-smoke
status=0
on_screen_check gui-smoke smoke.log voice.fzv || status=1
linux=$root/build/cli/tamblo
if [ -x "$linux" ]; then
  mkdir -p "$work/linux"
  (cd "$work/linux" && "$linux" --yes --simulator get voice.fzv </dev/null >/dev/null 2>&1) || true
  if cmp "$work/linux/voice.fzv" "$work/voice.fzv"; then
    echo "gui-smoke: ok: the Get wrote the Linux build's bytes"
  else
    echo "gui-smoke: FAILED: the Get's file differs from the Linux build's"
    status=1
  fi
fi
exit $status
