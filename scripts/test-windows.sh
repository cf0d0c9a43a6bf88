#!/usr/bin/env bash
# Runs the Windows build's tests under wine64 (what scripts/build-windows.sh made in
# build-windows/): every test program that needs no JACK, ALSA or Qt through CTest, tamblo.exe
# against the Linux build (build/) byte for byte where that is there, the GUI on a virtual screen,
# and the installer, silently installed, run and uninstalled. Wine keeps its state in
# build-windows/wine (the GUI's in build-windows/wine-gui).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-windows
jobs=${TAMBLO_JOBS:-$(nproc)}
version=$(sed -n 's/^project(tamblo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -x "$out/tamblo/cli/tamblo.exe" ] || { echo "test-windows: run scripts/build-windows.sh first" >&2; exit 1; }

# sox makes the audio files that both builds read; its MP3 writer is a package of its own. xvfb-run
# gives wine's console a display.
missing=()
for p in sox libsox-fmt-mp3 xvfb xauth; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

export WINEPREFIX=$out/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
# A wineserver and wine's own services started from inside ctest keep its pipes open, and ctest
# waits for them for ever: both are started here first, and stopped at the end.
# (One that is running already for this prefix is used as it is.)
"$wineserver" -p 2>/dev/null || true
trap '"$wineserver" -k 2>/dev/null || true' EXIT
"$wine" "$out/tamblo/cli/tamblo.exe" --version </dev/null >/dev/null

passed=0
failed=0
check() {  # check NAME COMMAND...: one check of this script, counted
  local name=$1
  shift
  if "$@" >"$out/check.log" 2>&1; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "test-windows: FAILED: $name" >&2
    sed 's/^/    /' "$out/check.log" >&2
  fi
}

start=$(date +%s)
ctest_status=0
# Every test runs once; only one labelled shared-machine is run again, alone, and said.
"$root/scripts/run-ctest.sh" "$out/tamblo" --output-on-failure -j"$jobs" --timeout 300 ||
  ctest_status=$?
tests_done=$(date +%s)

# The same input gives the same bytes and the same exit status as on Linux.
linux=$root/build/cli/tamblo
work=$out/compare
rm -rf "$work"
mkdir -p "$work/linux" "$work/windows"
exe() { (cd "$work/windows" && "$wine" "$out/tamblo/cli/tamblo.exe" "$@" </dev/null); }
lin() { (cd "$work/linux" && "$linux" "$@" </dev/null); }
same_file() {  # same_file NAME: the file both builds wrote under NAME
  cmp "$work/linux/$1" "$work/windows/$1"
}
# The resampler's filter is worked out with the C library's sin() and exp(), whose last bit
# differs between glibc and mingw-w64: a sample here and there then dithers to the next value.
# So a resampled voice must have the same header block and no sample more than 1 apart, in at
# most 1 of 500 samples.
close_voice() {  # close_voice NAME
  local a=$work/linux/$1 b=$work/windows/$1
  [ "$(stat -c %s "$a")" -eq "$(stat -c %s "$b")" ] || { echo "sizes differ"; return 1; }
  cmp -n 1024 "$a" "$b" || return 1
  paste <(od -An -v -j 1024 -t d2 -w2 "$a") <(od -An -v -j 1024 -t d2 -w2 "$b") | awk '
    { n++; d = $1 - $2; if (d < 0) d = -d; if (d > 1) far++; if (d) apart++ }
    END { printf "%d of %d samples apart, %d by more than 1\n", apart, n, far
          exit !(far == 0 && apart * 500 <= n) }'
}
same_run() {  # same_run ARGS...: the same exit status and the same output on stdout
  local linux_status=0 windows_status=0
  lin "$@" >"$work/linux.out" 2>/dev/null || linux_status=$?
  exe "$@" 2>/dev/null | tr -d '\r' >"$work/windows.out" || windows_status=${PIPESTATUS[0]}
  [ "$linux_status" -eq "$windows_status" ] || { echo "exit $linux_status vs $windows_status: $*"; return 1; }
  diff "$work/linux.out" "$work/windows.out"
}
if [ -x "$linux" ]; then
  for kind in voice:fzv bank:fzb full:fzf effect:fze; do
    name=${kind%%:*}.${kind##*:}
    same_run --yes --simulator --sim-dump "${kind%%:*}" get "$name" >/dev/null || true
    check "get ${kind%%:*}: the same bytes" same_file "$name"
    check "info $name: the same text" same_run info "$name"
  done
  # libpng and zlib are built from the same sources as the Linux build's: the same bytes.
  check "info --picture" same_run info voice.fzv --picture voice.png
  check "info --picture: the same bytes" same_file voice.png
  check "info --picture: compressed, a tenth of its 480000 bytes of pixels or less" \
    test "$(stat -c %s "$work/windows/voice.png")" -lt 48000
  check "info --picture: a PNG of 800 x 200" sh -c \
    "file '$work/windows/voice.png' | grep -q 'PNG image data, 800 x 200, 8-bit/color RGB'"
  check "get into a WAV file" same_run --yes --simulator get voice.wav
  check "get into a WAV file: the same bytes" same_file voice.wav
  check "convert .fzv to WAV" same_run convert voice.fzv from-voice.wav
  check "convert .fzv to WAV: the same bytes" same_file from-voice.wav
  check "convert WAV to .fzv" same_run convert from-voice.wav back.fzv
  check "convert WAV to .fzv: the same bytes" same_file back.fzv
  # Audio files of every kind the Windows build reads, made by sox: resampled and dithered alike.
  for format in wav aiff flac ogg mp3; do
    bits=(-b 16)
    [ "$format" = ogg ] || [ "$format" = mp3 ] && bits=()
    sox -n -r 44100 -c 2 "${bits[@]}" "$work/linux/tone.$format" synth 0.5 sine 440 sine 660
    cp "$work/linux/tone.$format" "$work/windows/tone.$format"
    check "convert --resample of $format" same_run convert --resample tone.$format tone-$format.fzv
    check "convert --resample of $format: the same header, samples within 1" \
      close_voice tone-$format.fzv
  done
  check "send --resample of flac" same_run --yes --simulator send --resample tone.flac
  # What goes over the cable, less the times: the log of a Send of a dump file and of a WAV file.
  for file in voice.fzv bank.fzb from-voice.wav; do
    check "send $file" same_run --yes --simulator --log "send-$file.log" send "$file"
    for side in linux windows; do
      sed -E 's/^[^+]*\+[0-9.]+ s  //' "$work/$side/send-$file.log" | tr -d '\r' >"$work/$side/send-$file.bytes"
    done
    check "send $file: the same messages" same_file "send-$file.bytes"
  done
  name="Gr$(printf '\303\274\303\237')e-$(printf '\345\243\260').fzv"
  check "get into a non-ASCII name" same_run --yes --simulator get "$name"
  check "get into a non-ASCII name: the same bytes" same_file "$name"
  check "--help" same_run --help
  check "devices of the simulated sampler" same_run --simulator devices
  check "the exit status of bad usage" same_run gte x.fzv
  check "the exit status of a missing file" same_run info missing.fzv
  check "the exit status of a refused Get" same_run --yes --simulator --sim-dump bank get bank.wav
  # No audio device under wine: play says so and fails, at once.
  no_output() {
    local status=0
    (cd "$work/windows" && timeout 60 "$wine" "$out/tamblo/cli/tamblo.exe" play voice.fzv \
      </dev/null >"$work/play.out" 2>&1) || status=$?
    [ "$status" -eq 1 ] || { echo "exit $status"; cat "$work/play.out"; return 1; }
    grep -q 'There is no audio output device to play on.' "$work/play.out"
  }
  check "play with no audio device says so, exit 1" no_output
  check "--log" exe --yes --simulator --log log.txt get logged.fzv
  check "--log names the messages" grep -q 'F0 44 02 00 70' "$work/windows/log.txt"
  # A folder that takes no file (a read-only disk: root may write anywhere else) is refused
  # before the sampler is asked for anything: a probe file is made in it, not its attributes read.
  if [ "$(id -u)" -eq 0 ] && mkdir -p "$work/windows/ro" &&
    mount -t tmpfs -o ro,size=64k tamblo-ro "$work/windows/ro" 2>/dev/null; then
    refused_get() {
      local status=0
      exe --yes --simulator get ro/x.fzv >"$work/ro.out" 2>"$work/ro.err" || status=$?
      [ "$status" -eq 1 ] || { echo "exit $status"; return 1; }
      printf 'File error\ntamblo: "ro/x.fzv": Permission denied\n' | diff - <(tr -d '\r' <"$work/ro.err") &&
        [ ! -s "$work/ro.out" ] && [ -z "$(ls -A "$work/windows/ro")" ]
    }
    check "get into a folder that takes no file: refused before the prompt" refused_get
    umount "$work/windows/ro"
  fi
  check "an argument that starts with / is a path" sh -c \
    "cd '$work/windows' && '$wine' '$out/tamblo/cli/tamblo.exe' info '$work/windows/voice.fzv' </dev/null | tr -d '\r' | grep -q '^kind: *voice dump file'"
else
  echo "test-windows: no Linux build in build/: the byte-for-byte comparison is left out" >&2
fi
compare_done=$(date +%s)

# The GUI on a virtual screen (Xvfb): its window, About, and a Get by the keyboard alone whose
# file holds the Linux build's bytes.
check "the GUI: its window, About, Ctrl+S, a Get and a Send by the keyboard, a file opened, MIDI Drivers, Play without a device, the box for a missing MIDI device" scripts/windows/gui-smoke.sh
# The options of a run, given to tamblo.exe, taken by the GUI (--sim-dump, --in, --out, --log).
check "the GUI takes --simulator, --sim-dump, --in, --out and --log from tamblo.exe" scripts/windows/gui-run.sh
# tamblo.exe's text on a console, which wine gives a screen only on a display: the same lines in
# the same order as in files (its test under CTest has no display and is skipped there).
console_lines() {
  xvfb-run -a "$wine" "$out/tamblo/tests/windows/windows_console_tests.exe" \
    --gtest_filter='ConsoleOutputOnWindows.*' </dev/null >"$out/console-lines.log" 2>&1 || true
  cat "$out/console-lines.log"
  grep -q '^\[       OK \] ConsoleOutputOnWindows\.' "$out/console-lines.log"
}
check "tamblo.exe on a console: the same lines, in the same order, as in files" console_lines
check "the GUI's open file: offered to the next Send, dropped by Ctrl+N, an Open that fails, a start on a missing document" scripts/windows/gui-document.sh
check "the GUI: a paced Get goes on with the quit question open; the progress window's close cancels it" scripts/windows/gui-thread.sh
gui_done=$(date +%s)

# Paths over MAX_PATH: the file layer takes them behind the \\?\ prefix (windows_cli_tests runs
# a Get, info, convert and a Send on a path of 300 characters), and both programs' manifests say
# so to a system that has long paths turned on.
for program in tamblo.exe tamblo-gui.exe; do
  check "$program's manifest is long-path aware" sh -c \
    "wrestool -x --raw -t 24 '$out/$program' | grep -q '<longPathAware[^>]*>true</longPathAware>'"
done

# The installer: silently into Program Files, the installed program runs from its Start-menu
# prompt, the dump files open in the GUI, and it all goes again, leaving another program's
# entries under an extension as they were.
setup=$out/tamblo-$version-setup.exe
installed="$WINEPREFIX/drive_c/Program Files/tamblo"
start_menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/tamblo"
classes='HKLM\Software\Classes'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\tamblo'
reg_query() {  # reg_query KEY [NAME]: the value's line of `reg query` (the default without NAME)
  local found=0
  if [ $# -eq 2 ]; then
    "$wine" reg query "$1" /v "$2" >"$out/reg.out" 2>/dev/null </dev/null || found=$?
  else
    "$wine" reg query "$1" /ve >"$out/reg.out" 2>/dev/null </dev/null || found=$?
  fi
  [ "$found" -eq 0 ] || return 1
  tr -d '\r' <"$out/reg.out" | grep REG_
}
reg_is() {  # reg_is KEY NAME|"" TEXT: the value's line ends in TEXT
  local line
  if [ -n "$2" ]; then line=$(reg_query "$1" "$2"); else line=$(reg_query "$1"); fi || {
    echo "no value ${2:-(default)} under $1"
    return 1
  }
  case $line in *"$3") ;; *) echo "$1 ${2:-(default)}: $line, not $3"; return 1 ;; esac
}
no_value() {  # no_value KEY [NAME]
  if reg_query "$@" >/dev/null; then echo "still there: $* ($(tr -d '\r' <"$out/reg.out"))"; return 1; fi
}
no_key() {  # no_key KEY
  if "$wine" reg query "$1" >/dev/null 2>&1 </dev/null; then echo "still there: $1"; return 1; fi
}
# The Start-menu prompt's command, as cmd.exe /k runs it, in a batch file of its own, and then
# what a user types at that prompt: `tamblo` must be found on its PATH.
prompt_runs_tamblo() {
  local arguments
  arguments=$(python3 scripts/windows/shortcut_arguments.py "$start_menu/tamblo.lnk")
  case $arguments in "/k "*) ;; *) echo "not a prompt that stays: $arguments"; return 1 ;; esac
  # Run from a folder without tamblo.exe, which cmd.exe would find there first.
  mkdir -p "$out/start-menu"
  printf '%s && tamblo --version\r\n' "@${arguments#/k }" >"$out/start-menu/shortcut.bat"
  local status=0
  (cd "$out/start-menu" && "$wine" cmd.exe /c shortcut.bat >output.txt 2>&1 </dev/null) ||
    status=$?
  [ "$status" -eq 0 ] || { echo "exit $status: $arguments"; cat "$out/start-menu/output.txt"; return 1; }
  grep -q '^Usage: tamblo' "$out/start-menu/output.txt" && grep -q "^tamblo $version" "$out/start-menu/output.txt" ||
    { cat "$out/start-menu/output.txt"; return 1; }
}
same_icon() {  # same_icon EXE ICO: the program file carries the icon's pictures
  rm -rf "$out/icons" && mkdir -p "$out/icons/exe" "$out/icons/ico"
  wrestool -x -t 14 "$1" >"$out/icons/exe.ico" && [ -s "$out/icons/exe.ico" ] || return 1
  icotool -x -o "$out/icons/exe" "$out/icons/exe.ico" && icotool -x -o "$out/icons/ico" "$2" &&
    (cd "$out/icons/exe" && for f in *; do mv "$f" "${f#exe}"; done) &&
    (cd "$out/icons/ico" && for f in *; do mv "$f" "${f#"$(basename "$2" .ico)"}"; done) &&
    diff -r "$out/icons/exe" "$out/icons/ico"
}
windows_readme() {  # windows_readme FILE: the README for Windows, every line ended by CRLF
  head -1 "$1" | grep -q "^tamblo for Windows"$'\r'"\$" || { head -1 "$1"; return 1; }
  if grep -q "[^"$'\r'"]\$" "$1"; then echo "a line without CR"; return 1; fi
}
installed_size_is_told() {  # EstimatedSize: about what the program's files take
  local line kb
  line=$(reg_query "$uninstall_key" EstimatedSize) || { echo "no EstimatedSize"; return 1; }
  kb=$(($(echo "$line" | awk '{ print $3 }')))
  local files
  files=$(du -sk "$installed" | awk '{ print $1 }')
  echo "EstimatedSize $kb KB, the folder $files KB"
  [ "$kb" -gt $((files / 2)) ] && [ "$kb" -lt $((files * 2)) ]
}
# What an earlier run left goes first; then another program takes .fzv before tamblo comes.
for ext in fzf fzv fzb fze; do
  "$wine" reg delete "$classes\\.$ext" /f >/dev/null 2>&1 </dev/null || true
done
"$wine" reg add "$classes\\.fzv" /ve /d Other.Sampler /f >/dev/null 2>&1 </dev/null
"$wine" reg add "$classes\\.fzv" /v "Content Type" /d audio/x-other /f >/dev/null 2>&1 </dev/null
check "the installer has the program's icon" same_icon "$setup" "$out/tamblo/win32/art/tamblo.ico"
check "the installer installs silently" "$wine" "$setup" /S
# Installed again over itself, as an update is: the default kept from before must stay the other
# program's, not become tamblo's own.
check "the installer installs over itself" "$wine" "$setup" /S
check "the installed program runs" "$wine" "$installed/tamblo.exe" --version
check "the Start-menu entry is there" test -f "$start_menu/tamblo.lnk"
check "the Start-menu prompt runs tamblo from its PATH" prompt_runs_tamblo
check "the GUI is installed" test -f "$installed/tamblo-gui.exe"
check "the GUI's Start-menu entry is there" test -f "$start_menu/tamblo GUI.lnk"
check "the uninstaller's Start-menu entry is there" test -f "$start_menu/Uninstall tamblo.lnk"
check "the README is Windows' one, with CRLF" windows_readme "$installed/README.txt"
for ext in fzf fzv fzb fze; do
  check ".$ext files open in the GUI" reg_is "$classes\\.$ext" "" Tamblo.Document
done
check "the default .fzv had is kept" reg_is "$classes\\.fzv" tamblo.previous Other.Sampler
check "another program's value under .fzv stays" reg_is "$classes\\.fzv" "Content Type" audio/x-other
check "the GUI opens them" reg_is "$classes\\Tamblo.Document\\shell\\open\\command" "" \
  'tamblo-gui.exe" -- "%1"'
check "Apps & features: the icon" reg_is "$uninstall_key" DisplayIcon 'tamblo\tamblo-gui.exe,0'
check "Apps & features: the publisher" reg_is "$uninstall_key" Publisher "The tamblo developers"
check "Apps & features: the size, in KB" installed_size_is_told
check "the uninstaller is there" test -f "$installed/uninstall.exe"
check "the uninstaller removes it silently" "$wine" "$installed/uninstall.exe" /S
# The uninstaller copies itself away and goes on from there: the folder, which it removes last,
# is waited for.
for _ in $(seq 300); do [ -e "$installed" ] || break; sleep 0.1; done
check "the program's folder is gone after uninstalling" test ! -e "$installed"
check "the Start-menu folder is gone after uninstalling" test ! -e "$start_menu"
check "the other program's default for .fzv is back" reg_is "$classes\\.fzv" "" Other.Sampler
check "the other program's value under .fzv stays" reg_is "$classes\\.fzv" "Content Type" audio/x-other
check "the kept default is let go" no_value "$classes\\.fzv" tamblo.previous
check "tamblo is no longer offered for .fzv" no_value "$classes\\.fzv\\OpenWithProgids" Tamblo.Document
for ext in fzf fzb fze; do
  check ".$ext, tamblo's alone, is gone" no_key "$classes\\.$ext"
done
check "the dump files' type is gone" no_key "$classes\\Tamblo.Document"
check "the entry in Apps & features is gone" no_key "$uninstall_key"
installer_done=$(date +%s)

echo "test-windows: ctest $((tests_done - start)) s, comparison with Linux $((compare_done - tests_done)) s," \
  "GUI $((gui_done - compare_done)) s, installer $((installer_done - gui_done)) s"
echo "test-windows: $passed passed, $failed failed (beside ctest's tests)"
[ "$ctest_status" -eq 0 ] && [ "$failed" -eq 0 ]
