#!/usr/bin/env bash
# Cross-builds tamblo for 64-bit Windows on Debian: installs what is missing (apt-get), builds the
# audio libraries from Debian's source packages (cached in build-windows/deps), a static
# tamblo.exe and the tests into build-windows/, and the installer
# build-windows/tamblo-VERSION-setup.exe with NSIS. scripts/test-windows.sh runs the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-windows
jobs=${TAMBLO_JOBS:-$(nproc)}

packages=(
  cmake ninja-build pkg-config make dpkg-dev xz-utils bzip2
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools
  googletest libcli11-dev nsis wine64
  librsvg2-bin icoutils python3
  tcl gcc  # SQLite makes its one-file source with host tools
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

start=$(date +%s)
TAMBLO_JOBS=$jobs scripts/windows/build-libraries.sh "$out"
libraries=$(date +%s)

prefix=$out/deps/prefix
cmake -S . -B "$out/tamblo" -G Ninja --toolchain "$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAMBLO_WINDOWS_PREFIX="$prefix" \
  -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/lib/wine/wine64 >/dev/null
nice cmake --build "$out/tamblo" -- -j"$jobs"
cp "$out/tamblo/cli/tamblo.exe" "$out/tamblo.exe"
x86_64-w64-mingw32-strip "$out/tamblo.exe"
cp "$out/tamblo/cli/tamblo-gui.exe" "$out/tamblo-gui.exe"
x86_64-w64-mingw32-strip "$out/tamblo-gui.exe"
program=$(date +%s)

version=$(sed -n 's/^project(tamblo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
# The README for Windows users as Windows' editors show it: CRLF line ends.
sed 's/$/\r/' dist/windows/README.txt >"$out/README.txt"
makensis -V2 -DVERSION="$version" -DEXE="$out/tamblo.exe" -DGUI_EXE="$out/tamblo-gui.exe" \
  -DREADME="$out/README.txt" -DICON="$out/tamblo/win32/art/tamblo.ico" \
  -DOUTFILE="$out/tamblo-$version-setup.exe" dist/windows/tamblo.nsi
done_at=$(date +%s)

echo "build-windows: libraries $((libraries - start)) s, program and tests $((program - libraries)) s," \
  "installer $((done_at - program)) s"
echo "build-windows: $out/tamblo.exe, $out/tamblo-gui.exe, $out/tamblo-$version-setup.exe"
