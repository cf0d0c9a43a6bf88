#!/usr/bin/env bash
# Installs what building and testing tamblo needs on Debian 12, when it is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libcli11-dev libsqlite3-dev
  qt6-base-dev librtmidi-dev librtaudio-dev libasound2-dev jackd2 libjack-jackd2-dev
  xvfb xauth sox libsox-fmt-base libsndfile1-dev libsoxr-dev libpng-dev sndfile-programs valgrind
  openbox  # a window manager on the virtual display, so screenshots show the window frames
  # installing: icons rendered from the SVG, compressed manual pages, the .deb and its checks
  librsvg2-bin gzip man-db dpkg-dev fakeroot file desktop-file-utils appstream lintian
  shared-mime-info bash-completion zsh
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
# jackd2 asks whether to enable realtime priority; answer for it.
echo "jackd2 jackd/tweak_rt_limits boolean false" | $sudo debconf-set-selections
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
