#!/usr/bin/env bash
# Cross-builds the libraries of tamblo.exe (the audio ones: libogg, libFLAC, libvorbis, libopus,
# mpg123, LAME, libsndfile, soxr; SQLite for the library's catalogue; zlib and libpng for
# pictures; RtAudio for the audio output) as static mingw-w64 libraries, from Debian's own source packages.
# Usage: build-libraries.sh BUILD_DIR. Everything lands under BUILD_DIR/deps: the sources that
# `apt-get source` fetched, each library's build, and the prefix they install into. A library
# that is built already (its stamp is there) is not built again, so a second run takes seconds.
# The machine's apt configuration is left alone: the deb-src lines are in a sources list of our
# own, with its own lists and cache.
set -euo pipefail

build_dir=$(realpath -m "$1")
deps=$build_dir/deps
prefix=$deps/prefix
toolchain=$(realpath "$(dirname "$0")/../../cmake/mingw-w64-x86_64.cmake")
jobs=${TAMBLO_JOBS:-6}
mkdir -p "$deps/apt/lists/partial" "$deps/apt/cache/archives/partial" "$deps/src" "$prefix"

# The source packages, in the order they build (each needs the ones before it). One added at the
# end is fetched and built into the prefix that is there, beside the others.
packages=(libogg flac libvorbis opus mpg123 lame libsndfile libsoxr sqlite3 zlib libpng1.6 rtaudio)

apt_options=(-o "Dir::Etc::SourceList=$deps/apt/sources.list" -o "Dir::Etc::SourceParts=/dev/null"
  -o "Dir::State::Lists=$deps/apt/lists" -o "Dir::Cache=$deps/apt/cache"
  -o "Dir::State::status=/var/lib/dpkg/status" -o "APT::Sandbox::User=root")

fetch_sources() {
  local missing=()
  for package in "${packages[@]}"; do
    [[ -f $deps/src/$package.stamp ]] || missing+=("$package")
  done
  [[ ${#missing[@]} -gt 0 ]] || return 0
  if [[ ! -f $deps/apt/sources.list ]]; then
    # The suites of the machine's own release, as source lines.
    local codename
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    cat >"$deps/apt/sources.list" <<LIST
deb-src http://deb.debian.org/debian $codename main
deb-src http://deb.debian.org/debian $codename-updates main
deb-src http://deb.debian.org/debian-security $codename-security main
LIST
  fi
  apt-get "${apt_options[@]}" -q update >/dev/null
  (cd "$deps/src" && apt-get "${apt_options[@]}" -q --download-only source "${missing[@]}" \
    >/dev/null 2>&1 || true)
  for package in "${missing[@]}"; do
    local dsc
    dsc=$(ls "$deps/src/${package}"_*.dsc 2>/dev/null | sort -V | tail -1)
    [[ -n $dsc ]] || { echo "build-libraries: no source package for $package" >&2; exit 1; }
    # The signature files of some upstream tarballs are missing on the mirror: the .dsc's
    # checksums, which apt has checked against the signed lists, are what counts.
    (cd "$deps/src" && rm -rf "$package.src" && dpkg-source -q -x --no-check "$dsc" "$package.src" \
      >/dev/null)
    touch "$deps/src/$package.stamp"
  done
}

# Built with Debian's own optimisation (-O2, no build type of the library's), so that the
# floating-point work (resampling, decoding) rounds as the Linux build's libraries do.
c_flags="-O2"

cmake_library() {
  local package=$1 source=$2
  shift 2
  cmake -S "$source" -B "$deps/build/$package" -G Ninja --toolchain "$toolchain" \
    -DCMAKE_BUILD_TYPE=None -DCMAKE_C_FLAGS="$c_flags" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DTAMBLO_WINDOWS_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF \
    -DCMAKE_POLICY_DEFAULT_CMP0074=NEW "$@" >"$deps/build/$package.log" 2>&1
  nice cmake --build "$deps/build/$package" -j "$jobs" >>"$deps/build/$package.log" 2>&1
  cmake --install "$deps/build/$package" >>"$deps/build/$package.log" 2>&1
}

autotools_library() {
  local package=$1 source=$2
  shift 2
  mkdir -p "$deps/build/$package"
  (cd "$deps/build/$package" &&
    "$source/configure" --host=x86_64-w64-mingw32 --prefix="$prefix" --disable-shared \
      --enable-static CC=x86_64-w64-mingw32-gcc-posix CFLAGS="$c_flags" "$@" &&
    nice make -j "$jobs" && make install) >"$deps/build/$package.log" 2>&1
}

# SQLite's own build makes its one-file source (the amalgamation) with host tools (tclsh, the
# host compiler); that file is then cross-compiled alone, with a pkg-config file beside it.
sqlite_library() {
  local source=$1 build=$deps/build/sqlite3
  mkdir -p "$build"
  (cd "$build" && "$source/configure" --disable-tcl --disable-readline >/dev/null &&
    make sqlite3.c sqlite3.h &&
    x86_64-w64-mingw32-gcc-posix $c_flags -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION \
      -DSQLITE_DQS=0 -c sqlite3.c -o sqlite3.o &&
    rm -f libsqlite3.a && x86_64-w64-mingw32-ar rcs libsqlite3.a sqlite3.o &&
    install -m 644 sqlite3.h "$prefix/include/") >"$deps/build/sqlite3.log" 2>&1 || return 1
  install -m 644 "$build/libsqlite3.a" "$prefix/lib/"
  mkdir -p "$prefix/lib/pkgconfig"
  cat >"$prefix/lib/pkgconfig/sqlite3.pc" <<PC
prefix=$prefix
Name: SQLite
Description: SQL database engine
Version: $(sed -n 's/^#define SQLITE_VERSION *"\(.*\)"/\1/p' "$build/sqlite3.h")
Libs: -L\${prefix}/lib -lsqlite3
Cflags: -I\${prefix}/include
PC
}

build_library() {
  local package=$1 source=$deps/src/$1.src
  case $package in
    libogg) cmake_library "$package" "$source" -DINSTALL_DOCS=OFF ;;
    flac) cmake_library "$package" "$source" -DBUILD_CXXLIBS=OFF -DBUILD_PROGRAMS=OFF \
      -DBUILD_EXAMPLES=OFF -DBUILD_DOCS=OFF -DINSTALL_MANPAGES=OFF -DWITH_OGG=ON \
      -DWITH_STACK_PROTECTOR=OFF -DWITH_FORTIFY_SOURCE=OFF ;;
    libvorbis) cmake_library "$package" "$source" ;;
    # Its release tarball lacks a file that its CMake build includes. Its checked string
    # functions (_FORTIFY_SOURCE) would bring in the compiler's libssp, whose start-up code loads
    # the system's crypto DLLs into every command for its canary: no fortifying, no stack
    # protector.
    opus) autotools_library "$package" "$source" --disable-doc --disable-extra-programs \
      --disable-stack-protector CFLAGS="$c_flags -D_FORTIFY_SOURCE=0" ;;
    mpg123) cmake_library "$package" "$source/ports/cmake" -DBUILD_PROGRAMS=OFF \
      -DBUILD_LIBOUT123=OFF ;;
    lame) autotools_library "$package" "$source" --disable-frontend --disable-decoder \
      --disable-gtktest ;;
    libsndfile) cmake_library "$package" "$source" -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF \
      -DENABLE_EXTERNAL_LIBS=ON -DENABLE_MPEG=ON -DINSTALL_MANPAGES=OFF -DENABLE_CPACK=OFF \
      -DINSTALL_PKGCONFIG_MODULE=ON -DCMAKE_C_FLAGS="$c_flags -DFLAC__NO_DLL" ;;
    libsoxr) cmake_library "$package" "$source" -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF \
      -DWITH_OPENMP=OFF -DWITH_LSR_BINDINGS=OFF ;;
    sqlite3) sqlite_library "$source" ;;
    zlib) zlib_library "$package" "$source" ;;
    libpng1.6) autotools_library "$package" "$source" CPPFLAGS="-I$prefix/include" \
      LDFLAGS="-L$prefix/lib" --without-binconfigs ;;
    # Playback through WASAPI, or DirectSound where WASAPI finds no device.
    rtaudio) cmake_library "$package" "$source" -DRTAUDIO_API_WASAPI=ON -DRTAUDIO_API_DS=ON \
      -DRTAUDIO_API_ASIO=OFF -DRTAUDIO_API_JACK=OFF -DRTAUDIO_BUILD_TESTING=OFF \
      -DRTAUDIO_BUILD_STATIC_LIBS=ON ;;
  esac
}

# zlib's own configure knows mingw by the host's name; it builds in a copy of the source, the
# static library alone.
zlib_library() {
  local package=$1 source=$2
  rm -rf "$deps/build/$package" && cp -a "$source" "$deps/build/$package"
  (cd "$deps/build/$package" &&
    CHOST=x86_64-w64-mingw32 CC=x86_64-w64-mingw32-gcc-posix CFLAGS="$c_flags" \
      ./configure --static --prefix="$prefix" &&
    nice make -j "$jobs" libz.a && make install) >"$deps/build/$package.log" 2>&1
}

fetch_sources
mkdir -p "$deps/build"
# A library whose recipe changed has a stamp of a new name, so that a cached build makes it again.
declare -A recipe=([opus]=-unfortified)
for package in "${packages[@]}"; do
  stamp=$deps/build/$package${recipe[$package]:-}.stamp
  [[ -f $stamp ]] && continue
  echo "build-libraries: $package"
  # From nothing: objects of an earlier recipe would otherwise count as up to date.
  rm -rf "${deps:?}/build/$package"
  if ! build_library "$package"; then
    echo "build-libraries: $package failed; its log: $deps/build/$package.log" >&2
    tail -20 "$deps/build/$package.log" >&2
    exit 1
  fi
  touch "$stamp"
done

# CLI11 is headers only, the same for every system: Debian's copy, beside the libraries.
if [[ ! -d $prefix/include/CLI ]]; then
  cp -r /usr/include/CLI "$prefix/include/CLI"
fi

# soxr installs no pkg-config file of its own in a static build; tamblo finds it by one.
if [[ ! -f $prefix/lib/pkgconfig/soxr.pc ]]; then
  cat >"$prefix/lib/pkgconfig/soxr.pc" <<PC
prefix=$prefix
Name: soxr
Description: High quality, one-dimensional sample-rate conversion library
Version: 0.1.3
Libs: -L\${prefix}/lib -lsoxr
Cflags: -I\${prefix}/include
PC
fi
