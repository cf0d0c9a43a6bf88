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
rm -rf "$work"
mkdir -p "$work"
winpath() { "$on_screen_wine" winepath -w "$1" 2>/dev/null | tr -d '\r'; }
on_screen "$(winpath "$out/tamblo/tests/windows/gui_smoke_win.exe")" \
  "$(winpath "$out/tamblo/cli/tamblo-gui.exe")" "$(winpath "$work")" voice.fzv >/dev/null 2>&1 &
runner=$!
for _ in $(seq 1200); do
  tail -n 1 "$work/smoke.log" 2>/dev/null | grep -qE '^(passed|failed)' && break
  sleep 0.1
done
wait "$runner" 2>/dev/null || true
tr -d '\r' <"$work/smoke.log" 2>/dev/null | sed 's/^/gui-smoke: /' || echo "gui-smoke: no log" >&2
status=0
tail -n 1 "$work/smoke.log" 2>/dev/null | grep -q '^passed' || status=1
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
