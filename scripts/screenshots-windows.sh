#!/usr/bin/env bash
# Takes pictures of every window of the Windows GUI (tamblo-gui.exe under wine, on a virtual
# desktop of 1024 x 768 pixels on a private X server) into out/screenshots-windows/ (or the
# folder given): the main window, the Transfer menu, About, MIDI Drivers, a Get's prompt, file
# dialog and progress window, and the view after it; Receive Into Library... (its folder dialog,
# the progress window during a dump and while it waits, the summary, the view after it); the view
# while it plays; the toolbar docked on each side and floating; the box a Get shows without a MIDI
# device. For looking at, not for the repository.
# Needs scripts/build-windows.sh to have run.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out_dir=$(realpath -m "${1:-out/screenshots-windows}")
build=$root/build-windows
[ -x "$build/tamblo/tests/windows/gui_shots_win.exe" ] ||
  { echo "screenshots-windows: run scripts/build-windows.sh first" >&2; exit 1; }
. scripts/windows/on-screen.sh
# A sound device for the view while it plays: ALSA's null device, through wine's ALSA driver.
alsa_conf=$build/gui-shots-alsa.conf
printf '</usr/share/alsa/alsa.conf>\npcm.!default {\n  type null\n}\n' >"$alsa_conf"
export ALSA_CONFIG_PATH=$alsa_conf
on_screen_start "$build"
trap on_screen_stop EXIT

work=$build/gui-shots
rm -rf "$work"
mkdir -p "$work" "$out_dir"
winpath() { "$on_screen_wine" winepath -w "$1" 2>/dev/null | tr -d '\r'; }
on_screen "$(winpath "$build/tamblo/tests/windows/gui_shots_win.exe")" \
  "$(winpath "$build/tamblo/cli/tamblo-gui.exe")" "$(winpath "$work")" >/dev/null 2>&1 &
# Each window asks for its picture (NAME.want) and waits for it (NAME.done).
for _ in $(seq 3000); do
  for want in "$work"/*.want; do
    [ -e "$want" ] || continue
    name=$(basename "$want" .want)
    rm -f "$want"
    if [ "$name" = finished ]; then
      touch "$work/$name.done"
      echo "screenshots-windows: $(ls "$out_dir" | wc -l) pictures in $out_dir"
      exit 0
    fi
    on_screen_shot "$out_dir/$name.png"
    echo "screenshots-windows: $out_dir/$name.png"
    touch "$work/$name.done"
  done
  sleep 0.1
done
echo "screenshots-windows: the GUI did not get through its windows" >&2
exit 1
