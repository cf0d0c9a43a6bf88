#!/usr/bin/env bash
# Shows that the build keeps the rooms apart: in a scratch copy of the source tree, configured as
# the program is, a source of a room that includes a header of a room it does not stand on (a front
# end's, the application layer's, a sibling's) fails to build, and the same source unchanged, or
# with an include of a room below it, builds; a room's CMakeLists.txt that names a room above it
# fails to configure. Also finds includes that climb out of a room's folder by a relative path,
# which no include root can stop. Prints each try and what came of it.
# Usage: scripts/check-walls.sh [CMAKE ARGS...]; SCRATCH=DIR keeps the copy there (default: a
# temporary folder, removed afterwards).
set -euo pipefail
cd "$(dirname "$0")/.."

rooms="platform transfer files midi settings audio sim session library playback picture cli app win32"
failed=0

# An include that leaves its own folder by ".." reaches any room, whatever the include roots.
# shellcheck disable=SC2086 # the list of rooms
climbing=$(grep -rnE '^\s*#\s*include\s*["<]\.\./' $rooms --include='*.cpp' --include='*.h' || true)
if [ -n "$climbing" ]; then
  echo "check-walls: includes that leave their room's folder by a relative path:"
  echo "$climbing"
  failed=1
else
  echo "check-walls: no include leaves its room's folder by a relative path"
fi

scratch=${SCRATCH:-$(mktemp -d "${TMPDIR:-/tmp}/tamblo-walls.XXXXXX")}
if [ -z "${SCRATCH:-}" ]; then
  trap 'rm -rf "$scratch"' EXIT
fi
mkdir -p "$scratch/src"
# The tree as it stands (uncommitted changes and new files too), without any build.
git ls-files -z --cached --others --exclude-standard --deduplicate |
  while IFS= read -r -d '' path; do
    if [ -f "$path" ]; then printf '%s\0' "$path"; fi
  done | xargs -0 cp --parents -t "$scratch/src"
echo "check-walls: configuring a scratch copy in $scratch"
options=("$@")
cmake -S "$scratch/src" -B "$scratch/build" -G Ninja -DTAMBLO_WERROR=ON -DTAMBLO_TESTS=OFF "$@" \
  >"$scratch/configure.log" 2>&1 || {
  cat "$scratch/configure.log"
  exit 1
}

# try ROOM_SOURCE TARGET LINE EXPECT: builds the object of ROOM_SOURCE (in the library TARGET)
# with LINE put before its first line; EXPECT is "builds" or "fails".
try() {
  local source=$1 target=$2 line=$3 expect=$4
  local object="${source%%/*}/CMakeFiles/$target.dir/${source#*/}.o"
  local file="$scratch/src/$source"
  cp "$file" "$file.orig"
  if [ -n "$line" ]; then
    { echo "$line"; cat "$file.orig"; } >"$file"
  fi
  local got=fails
  if ninja -C "$scratch/build" "$object" >"$scratch/try.log" 2>&1; then
    got=builds
  elif ! grep -q "No such file or directory" "$scratch/try.log"; then
    # It must fail for want of the header, not for anything else.
    got="fails for another reason"
  fi
  mv "$file.orig" "$file"
  local what=${line:-(unchanged)}
  if [ "$got" = "$expect" ]; then
    echo "check-walls: ok: $source with $what $got"
    if [ "$got" = fails ]; then
      grep -m1 -E 'fatal error|error:' "$scratch/try.log" | sed 's/^/    as it should: /' || true
    fi
  else
    echo "check-walls: WRONG: $source with $what $got (expected: $expect)"
    tail -20 "$scratch/try.log"
    failed=1
  fi
}

# A file of files/ (the dump files), which stands on transfer/ and platform/ only.
try files/file_kind.cpp tamblo_files "" builds
try files/file_kind.cpp tamblo_files '#include "transfer/dump_header.h"' builds
try files/file_kind.cpp tamblo_files '#include "app/tamblo_doc.h"' fails
try files/file_kind.cpp tamblo_files '#include "win32/tambloapp.h"' fails
try files/file_kind.cpp tamblo_files '#include "cli/global_options.h"' fails
try files/file_kind.cpp tamblo_files '#include "session/exit_status.h"' fails
try files/file_kind.cpp tamblo_files '#include "midi/midi_port.h"' fails
# transfer/ names no implementer: neither the application layer nor an endpoint's room.
try transfer/progress_text.cpp tamblo_transfer "" builds
try transfer/progress_text.cpp tamblo_transfer '#include "session/start_transfer.h"' fails
try transfer/progress_text.cpp tamblo_transfer '#include "files/file_endpoint.h"' fails
# The platform stands on nothing of ours.
try platform/clock/clock.cpp tamblo_platform "" builds
try platform/clock/clock.cpp tamblo_platform '#include "transfer/dump_header.h"' fails
# The application layer sees the rooms below it, not the front ends.
try session/transfer_commands.cpp tamblo_session '#include "files/file_endpoint.h"' builds
try session/transfer_commands.cpp tamblo_session '#include "cli/global_options.h"' fails

# A dependency widened to let such an include through is refused when the build is configured:
# files/ naming the application layer, and the application layer naming a front end.
# widen ROOM_CMAKELISTS LINE: configures the copy with LINE added to ROOM_CMAKELISTS.
widen() {
  local lists=$1 line=$2
  local file="$scratch/src/$lists"
  cp "$file" "$file.orig"
  echo "$line" >>"$file"
  if cmake -S "$scratch/src" -B "$scratch/widened" -G Ninja -DTAMBLO_TESTS=OFF "${options[@]}" \
    >"$scratch/widen.log" 2>&1; then
    echo "check-walls: WRONG: $lists with $line configures (expected: refused)"
    failed=1
  elif grep -q "may not stand on" "$scratch/widen.log"; then
    echo "check-walls: ok: $lists with $line is refused"
    grep -m1 -A2 "may not stand on" "$scratch/widen.log" | sed "s/^ */    as it should: /"
  else
    echo "check-walls: WRONG: $lists with $line fails to configure for another reason"
    tail -20 "$scratch/widen.log"
    failed=1
  fi
  mv "$file.orig" "$file"
  rm -rf "$scratch/widened"
}
widen files/CMakeLists.txt 'target_link_libraries(tamblo_files PRIVATE tamblo_session)'
widen session/CMakeLists.txt 'target_link_libraries(tamblo_session PRIVATE tamblo_cli)'
widen transfer/CMakeLists.txt 'target_link_libraries(tamblo_transfer PRIVATE tamblo_files)'

if [ "$failed" != 0 ]; then
  echo "check-walls: the walls do not hold"
  exit 1
fi
echo "check-walls: the walls hold"
