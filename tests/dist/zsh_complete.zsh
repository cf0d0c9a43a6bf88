# zsh -f zsh_complete.zsh FPATH_DIR LINE: prints, one a line, what completing LINE offers, as an
# interactive zsh with compinit and the completion functions in FPATH_DIR would. A pseudo-terminal
# runs that zsh; compadd is wrapped to print what it adds.
zmodload zsh/zpty
zpty shell zsh -f -i
zpty -w shell "PROMPT= RPROMPT= ; fpath=($1 \$fpath); autoload -Uz compinit; compinit -u -D"
zpty -w shell 'compadd() {
  if [[ ${@[1,(i)(-|--)]} == *-(O|A|D)\ * ]]; then builtin compadd "$@"; return; fi
  local -a added; builtin compadd -A added "$@"; builtin compadd "$@"; local status_=$?
  local word; for word in $added; do print -r -- "OFF""ERED:$word"; done
  return status_
}'
zpty -w shell 'finish() { print -r -- "END-OF""-LIST"; zle kill-whole-line; }; zle -N finish'
zpty -w shell 'bindkey "^I" complete-word; bindkey "^X" finish; zstyle ":completion:*" menu no'
zpty -n -w shell "$2"$'\t\x18'
zpty -r -m shell out '*END-OF-LIST*' || exit 1
# What was offered, and any complaint of the shell's while completing (as ERROR: lines).
print -r -- "$out" | tr -d '\r' | sed -n -e 's/.*OFFERED:\(.*\)$/\1/p' \
  -e 's/^.*\(\(command not found\|parse error\|bad pattern\|_arguments:\|invalid\).*\)$/ERROR:\1/p' |
  sort -u
zpty -d shell
