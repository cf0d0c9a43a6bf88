#!/usr/bin/env bash
# Checks of the installed tree and of the .deb, one CASE a run (the CTest test's name says which):
#   dist_check.sh install | package | CASE
# install and package lay out what the other cases look at; every failure says what is wrong.
# Set by CTest: TAMBLO_SOURCE_DIR, TAMBLO_BUILD_DIR, TAMBLO_CHECK_DIR, TAMBLO_APP_ID,
# TAMBLO_VERSION, TAMBLO_PRIVATE_DIR (the private folder, below the prefix).
set -euo pipefail

build="$TAMBLO_BUILD_DIR"
prefix="$TAMBLO_CHECK_DIR/prefix"
package_dir="$TAMBLO_CHECK_DIR/package"
id="$TAMBLO_APP_ID"
share="$prefix/share"

fail() {
  echo "FAILED: $*" >&2
  exit 1
}
work="$(mktemp -d "${TMPDIR:-/tmp}/tamblo-dist-check.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# Every option word in a --help text: -x and --word, also --word[=VALUE] and -x,--word.
options_in() {
  grep -oE '(^|[^A-Za-z0-9_-])--?[A-Za-z][A-Za-z0-9-]*' | sed -E 's/^[^-]*//' | sort -u
}
# The commands listed under "Subcommands:" in a --help text.
commands_in() {
  sed -n '/^Subcommands:/,/^$/p' | sed -nE 's/^  ([a-z][a-z0-9-]*)( .*)?$/\1/p'
}
# Whether the text on stdin has WORD standing alone (not inside a longer option or word).
has_word() {
  grep -qE -- "(^|[^A-Za-z0-9_-])$1([^A-Za-z0-9_-]|\$)"
}
# A manual page's source with the escapes that can stand inside an option taken out.
man_source() {
  zcat "$1" | sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\f(..//g' -e 's/\\&//g'
}
# Each WORD of the list must be in each of the files (a man page is read as its source); what
# is missing is added to $missing.
missing=""
require_words() {
  local what="$1" words="$2" file
  shift 2
  for file in "$@"; do
    local text
    if [[ $file == *.gz ]]; then text="$(man_source "$file")"; else text="$(cat "$file")"; fi
    for word in $words; do
      has_word "$word" <<<"$text" || missing+="  $what: $word is not in ${file#"$prefix"/}"$'\n'
    done
  done
}

# What bash offers on completing LINE (the last word, empty when LINE ends in a space), through
# the function that `complete -p` names once bash-completion has found the installed script;
# what it says on stderr meanwhile comes as ERROR: lines.
bash_complete() {
  local line="$1" command words
  read -r -a words <<<"$line"
  [[ $line != *" " ]] || words+=("")
  command="${words[0]}"
  (
    export XDG_DATA_DIRS="$share" BASH_COMPLETION_USER_DIR="$work/no-user-completions"
    # shellcheck disable=SC1091
    source /usr/share/bash-completion/bash_completion
    __load_completion "$command" || fail "bash-completion found no completion for $command"
    registered="$(complete -p "$command")" || fail "complete -p $command: nothing"
    function="$(sed -nE 's/.* -F ([^ ]+) .*/\1/p' <<<"$registered")"
    [ -n "$function" ] || fail "complete -p $command: no function in '$registered'"
    COMP_WORDS=("${words[@]}")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="$line"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    "$function" "$command" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" \
      2>"$work/bash.err"
    { printf '%s\n' "${COMPREPLY[@]}"; sed 's/^/ERROR:/' "$work/bash.err"; } | sort -u
  )
}
zsh_complete() {
  timeout 30 zsh -f "$TAMBLO_SOURCE_DIR/tests/dist/zsh_complete.zsh" "$share/zsh/vendor-completions" "$1"
}

# The same cases for both shells, in a folder of files of each kind:
# line typed | what must be offered | what must not.
completion_cases=(
  "tamblo |get send devices info convert archive a.fzv b.fzb sub|d.txt"
  "tamblo archive --|--count --idle --keep-duplicates --sim-dump|--resample"
  "tamblo convert --i|--into|--idle"
  "fz1-sim --du|--dump|--make"
  "tamblo --s|--simulator --sim-dump --sim-paced|--in"
  "tamblo send |a.fzv b.fzb c.wav sub|d.txt get"
  "tamblo --in 2 get |a.fzv c.wav|d.txt send"
  "tamblo convert a.fzv |b.fzb c.wav|d.txt"
  "tamblo info --|--help --yes|"
  "tamblo --sim-dump |voice bank full effect a.fzv|c.wav d.txt"
  "tamblo --log |d.txt c.wav|"
  "fz1-sim --fault m|missing-ack|none"
  "fz1-sim --c|--connect-delay-ms|--once"
  "fz1-sim --load |a.fzv|c.wav d.txt"
  "fz1-sim --ver|--version|"
)
check_completion() {
  local shell="$1" entry line wanted unwanted offered word failed=""
  mkdir -p "$work/files/sub" "$work/no-user-completions"
  touch "$work/files/"{a.fzv,b.fzb,c.wav,d.txt}
  cd "$work/files"
  for entry in "${completion_cases[@]}"; do
    IFS='|' read -r line wanted unwanted <<<"$entry"
    offered="$("${shell}_complete" "$line")"
    local before="$failed"
    if grep -q '^ERROR:' <<<"$offered"; then
      failed+="  '$line' makes $shell complain: $(grep '^ERROR:' <<<"$offered" | head -n 3)"$'\n'
    fi
    for word in $wanted; do
      grep -qx -- "$word" <<<"$offered" || failed+="  '$line' does not offer $word"$'\n'
    done
    for word in $unwanted; do
      ! grep -qx -- "$word" <<<"$offered" || failed+="  '$line' offers $word"$'\n'
    done
    [ "$failed" = "$before" ] || failed+="    (it offers: $(tr '\n' ' ' <<<"$offered"))"$'\n'
  done
  [ -z "$failed" ] || fail "$shell completion:"$'\n'"$failed"
}

# The tamblo below PREFIX finds its module (devices loads it) and the window's program (which
# then says that there is no display, where a tamblo without it would say it has no GUI).
check_private_folder() {
  local tamblo="$1/bin/tamblo"
  XDG_CONFIG_HOME="$work/config" "$tamblo" devices >"$work/devices.out" 2>&1 </dev/null ||
    { cat "$work/devices.out" >&2; fail "$tamblo devices"; }
  local status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$tamblo" >"$work/gui.out" 2>&1 </dev/null ||
    status=$?
  [ "$status" = 1 ] && grep -q 'display' "$work/gui.out" ||
    { cat "$work/gui.out" >&2; fail "$tamblo without a command ends with $status, not 1 for want of a display"; }
}

case "$1" in
  install)
    rm -rf "$prefix"
    cmake --install "$build" --prefix "$prefix" >/dev/null
    ;;

  package)
    rm -rf "$package_dir"
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$package_dir" >"$TAMBLO_CHECK_DIR/cpack.log" 2>&1 ||
      { cat "$TAMBLO_CHECK_DIR/cpack.log" >&2; fail "cpack -G DEB"; }
    ;;

  installed-files)
    expected=(
      bin/tamblo bin/fz1-sim "$TAMBLO_PRIVATE_DIR/tamblo-gui" "$TAMBLO_PRIVATE_DIR/tamblo-system.so"
      "$TAMBLO_PRIVATE_DIR/tamblo-midi.so" "$TAMBLO_PRIVATE_DIR/tamblo-audio.so"
      "$TAMBLO_PRIVATE_DIR/tamblo-playback.so"
      "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml"
      "share/mime/packages/$id.xml" "share/icons/hicolor/scalable/apps/$id.svg"
      share/man/man1/tamblo.1.gz share/man/man1/fz1-sim.1.gz
      share/bash-completion/completions/tamblo share/bash-completion/completions/fz1-sim
      share/zsh/vendor-completions/_tamblo share/zsh/vendor-completions/_fz1-sim
      share/doc/tamblo/copyright share/doc/tamblo/changelog.gz
    )
    missing=""
    for file in "${expected[@]}"; do
      [ -f "$prefix/$file" ] || missing+=" $file"
    done
    [ -z "$missing" ] || fail "not installed:$missing"
    for program in bin/tamblo bin/fz1-sim "$TAMBLO_PRIVATE_DIR/tamblo-gui"; do
      [ -x "$prefix/$program" ] || fail "$program is not executable"
    done
    ;;

  icons)
    for size in 16 32 48 64 128 256; do
      png="$share/icons/hicolor/${size}x${size}/apps/$id.png"
      [ -f "$png" ] || fail "no ${size}x${size} icon: $png"
      file -b "$png" | grep -q "PNG image data, $size x $size," ||
        fail "${size}x${size} icon is not a PNG of that size: $(file -b "$png")"
    done
    grep -qx "Icon=$id" "$share/applications/$id.desktop" || fail "the desktop entry names another icon"
    ;;

  desktop-entry)
    entry="$share/applications/$id.desktop"
    desktop-file-validate "$entry" || fail "desktop-file-validate $entry"
    for key in Name GenericName Comment Icon; do
      grep -qE "^$key=.+" "$entry" || fail "the desktop entry has no $key"
    done
    grep -qE '^Exec=tamblo .*%f' "$entry" || fail "the desktop entry does not start tamblo with %f"
    grep -qx 'Categories=AudioVideo;Audio;Midi;' "$entry" || fail "the desktop entry's categories"
    ;;

  appstream)
    metainfo="$share/metainfo/$id.metainfo.xml"
    appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate --no-net $metainfo"
    for element in description screenshot release launchable; do
      grep -q "<$element[ >]" "$metainfo" || fail "the AppStream file has no <$element>"
    done
    newest="$(grep -m1 -oE '<release version="[^"]+"' "$metainfo" | sed -E 's/.*"(.*)"/\1/')"
    [ "$newest" = "$TAMBLO_VERSION" ] ||
      fail "the newest release in the AppStream file is $newest, the program is $TAMBLO_VERSION"
    ;;

  mime-types)
    # What the desktop would make of them: update-mime-database on a copy of the tree.
    cp -r "$share/mime" "$work/mime"
    XDG_DATA_DIRS="$work" update-mime-database "$work/mime" 2>&1 | tee "$work/mime.log"
    [ ! -s "$work/mime.log" ] || fail "update-mime-database complained"
    entry="$share/applications/$id.desktop"
    for pair in fzf:full fzv:voice fzb:bank fze:effect; do
      extension="${pair%%:*}"
      type="application/x-fz1-${pair#*:}-dump"
      grep -q ":$type:\*\.$extension$" "$work/mime/globs2" || fail "*.$extension is not $type"
      grep -q "^MimeType=.*$type;" "$entry" || fail "the desktop entry does not open $type"
    done
    ;;

  run-installed)
    [ "$("$prefix/bin/tamblo" --version)" = "tamblo $TAMBLO_VERSION" ] ||
      fail "P/bin/tamblo --version says: $("$prefix/bin/tamblo" --version)"
    mkdir -p "$work/run" && cd "$work/run"
    "$prefix/bin/tamblo" --simulator --yes get voice.fzv >get.out 2>&1 </dev/null ||
      { cat get.out >&2; fail "P/bin/tamblo --simulator --yes get voice.fzv"; }
    "$prefix/bin/tamblo" info voice.fzv >info.out 2>&1 </dev/null ||
      { cat info.out >&2; fail "P/bin/tamblo info voice.fzv"; }
    grep -q '^kind: *voice dump file' info.out || { cat info.out >&2; fail "info does not see a voice"; }
    "$prefix/bin/fz1-sim" --help >/dev/null || fail "P/bin/fz1-sim --help"
    check_private_folder "$prefix"
    ;;

  man-pages)
    for page in tamblo fz1-sim; do
      file="$share/man/man1/$page.1.gz"
      MANWIDTH=80 man --warnings -l -P cat "$file" >"$work/$page.txt" 2>"$work/$page.err" ||
        { cat "$work/$page.err" >&2; fail "man -l $file"; }
      [ ! -s "$work/$page.err" ] || { cat "$work/$page.err" >&2; fail "man -l $file warns"; }
      for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" EXAMPLES; do
        grep -qx "$section" "$work/$page.txt" || fail "$page.1 has no $section section"
      done
      grep -q "$TAMBLO_VERSION" "$work/$page.txt" || fail "$page.1 does not give the version"
    done
    grep -q 'tamblo/tamblo.ini' "$work/tamblo.txt" || fail "tamblo.1 does not name the profile file"
    for status in 0 1 2; do
      sed -n '/^EXIT STATUS/,/^[A-Z]/p' "$work/tamblo.txt" | grep -qE "^ +$status +[A-Z]" || fail "tamblo.1 does not explain exit status $status"
    done
    ;;

  options-documented)
    # Every command and option that the programs' --help texts print, generically, so that a new
    # option is caught until its manual page and completions tell of it too.
    tamblo="$prefix/bin/tamblo"
    help="$("$tamblo" --help)"
    commands="$(commands_in <<<"$help")"
    [ -n "$commands" ] || fail "found no commands in tamblo --help:"$'\n'"$help"
    options="$(options_in <<<"$help")"
    for command in $commands; do
      options+=$'\n'"$("$tamblo" "$command" --help | options_in)"
    done
    options="$(sort -u <<<"$options")"
    tamblo_docs=("$share/man/man1/tamblo.1.gz" "$share/bash-completion/completions/tamblo"
      "$share/zsh/vendor-completions/_tamblo")
    require_words "tamblo's commands" "$commands" "${tamblo_docs[@]}"
    require_words "tamblo's options" "$options" "${tamblo_docs[@]}"
    sim_options="$("$prefix/bin/fz1-sim" --help | options_in)"
    require_words "fz1-sim's options" "$sim_options" "$share/man/man1/fz1-sim.1.gz" \
      "$share/bash-completion/completions/fz1-sim" "$share/zsh/vendor-completions/_fz1-sim"
    [ -z "$missing" ] || fail "undocumented (add them to dist/man/*.1.in and dist/completion/*):"$'\n'"$missing"
    ;;

  bash-completion)
    check_completion bash
    ;;

  zsh-completion)
    for function in _tamblo _fz1-sim; do
      zsh -n "$share/zsh/vendor-completions/$function" || fail "zsh -n $function"
    done
    check_completion zsh
    ;;

  lintian)
    deb="$(find "$package_dir" -maxdepth 1 -name 'tamblo_*.deb' | head -n 1)"
    [ -n "$deb" ] || fail "cpack made no .deb in $package_dir"
    lintian --no-tag-display-limit "$deb" >"$work/lintian.out" 2>&1 || true
    cat "$work/lintian.out"
    ! grep -q '^E: ' "$work/lintian.out" || fail "lintian reports errors on $(basename "$deb")"
    fields="$(dpkg-deb --field "$deb")"
    grep -qx 'Section: sound' <<<"$fields" || fail "the package's section is not sound"
    grep -qE '^Maintainer: .+ <.+@.+>$' <<<"$fields" || fail "the package has no maintainer"
    # shlibdeps: the libraries the programs link to are dependencies.
    for library in libqt6core6 librtmidi6 libc6; do
      grep -qE "^Depends: .*$library" <<<"$fields" || fail "the package does not depend on $library"
    done
    [ "$(grep -c '^ ' <<<"$fields")" -ge 5 ] || fail "the package's description is too short"
    ;;

  package-contents)
    # The package holds what the install lays out, below /usr, and its programs run.
    deb="$(find "$package_dir" -maxdepth 1 -name 'tamblo_*.deb' | head -n 1)"
    [ -n "$deb" ] || fail "cpack made no .deb in $package_dir"
    dpkg-deb -x "$deb" "$work/root"
    (cd "$prefix" && find . -type f | sort) >"$work/installed"
    (cd "$work/root/usr" && find . -type f | sort) >"$work/packaged"
    diff "$work/installed" "$work/packaged" >&2 ||
      fail "the package and the install differ (< only installed, > only packaged)"
    version="$("$work/root/usr/bin/tamblo" --version)" || fail "the packaged tamblo does not run"
    [ "$version" = "tamblo $TAMBLO_VERSION" ] || fail "the packaged tamblo says: $version"
    check_private_folder "$work/root/usr"
    ;;

  *)
    fail "no such check: $1"
    ;;
esac
