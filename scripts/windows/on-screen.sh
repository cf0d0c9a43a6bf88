# Sourced by the scripts that show the Windows GUI: a private X server (Xvfb) and a wine prefix of
# its own (build-windows/wine-gui), in which wine draws its windows' frames on a virtual desktop
# of 1024 x 768 pixels. on_screen_start starts both; on_screen_stop ends them; on_screen PROGRAM
# ARGS... runs a Windows program on that desktop.
on_screen_start() {
  local out=$1
  for p in xvfb x11-apps imagemagick; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || {
      local sudo=""
      [ "$(id -u)" -ne 0 ] && sudo="sudo"
      DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends \
        xvfb x11-apps imagemagick >/dev/null
      break
    }
  done
  export WINEPREFIX=$out/wine-gui WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  on_screen_wine=/usr/lib/wine/wine64
  on_screen_wineserver=/usr/lib/wine/wineserver
  # Xvfb picks a free display and names it on the descriptor given.
  exec {on_screen_fd}< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null & echo "pid $!")
  read -r _ on_screen_xvfb <&"$on_screen_fd"
  read -r on_screen_display <&"$on_screen_fd"
  export DISPLAY=:$on_screen_display
  "$on_screen_wineserver" -p 2>/dev/null || true
  # A first run makes the prefix.
  "$on_screen_wine" cmd /c exit </dev/null >/dev/null 2>&1 || true
}

on_screen() {
  "$on_screen_wine" explorer /desktop=tamblo,1024x768 "$@"
}

on_screen_stop() {
  "$on_screen_wineserver" -k 2>/dev/null || true
  [ -n "${on_screen_xvfb:-}" ] && kill "$on_screen_xvfb" 2>/dev/null || true
}

# The Windows path of a path here.
on_screen_winpath() {
  "$on_screen_wine" winepath -w "$1" 2>/dev/null | tr -d '\r'
}

# on_screen_check NAME LOG [ARGS...]: runs the check program NAME_win.exe of the Windows tests
# (NAME with its "gui-" as "gui_") on the desktop, given tamblo-gui.exe, a fresh work folder
# ($out/NAME) and ARGS; waits until it writes "passed" or "failed" as the last line of LOG in
# that folder, and prints LOG with NAME in front of each line. Succeeds when the check passed.
on_screen_check() {
  local name=$1 log=$2
  shift 2
  local work=$out/$name
  rm -rf "$work"
  mkdir -p "$work"
  on_screen "$(on_screen_winpath "$out/tamblo/tests/windows/${name//-/_}_win.exe")" \
    "$(on_screen_winpath "$out/tamblo/cli/tamblo-gui.exe")" "$(on_screen_winpath "$work")" "$@" \
    >/dev/null 2>&1 &
  local runner=$!
  for _ in $(seq 1200); do
    tail -n 1 "$work/$log" 2>/dev/null | grep -qE '^(passed|failed)' && break
    sleep 0.1
  done
  wait "$runner" 2>/dev/null || true
  tr -d '\r' <"$work/$log" 2>/dev/null | sed "s/^/$name: /" || echo "$name: no log" >&2
  tail -n 1 "$work/$log" 2>/dev/null | grep -q '^passed'
}

# on_screen_shot FILE.png: the whole screen as it stands. ImageMagick reads it through the
# server with the popups drawn in; a dump of the root window by xwd left menus and boxes black.
on_screen_shot() {
  /usr/bin/import -display "$DISPLAY" -window root "$1"
}
