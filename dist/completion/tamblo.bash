# bash completion for tamblo: its commands, its options, and the files each command takes,
# chosen by their extension. Every option that tamblo --help prints is listed here: the tests
# compare the two.

_tamblo() {
  local cur prev words cword
  _init_completion || return

  local commands="get send devices info convert"
  local options="--in --out --yes -y --simulator --sim-dump --sim-paced --force -f --log
    --help -h --version -V"
  local dumps='fzf|fzv|fzb|fze'

  case $prev in
    --in | --out | --choose-in | --choose-out)
      return # a device index or a part of its name: tamblo devices lists them
      ;;
    --log)
      _filedir
      return
      ;;
    --picture)
      _filedir png
      return
      ;;
    --sim-dump)
      COMPREPLY=($(compgen -W "voice bank full effect" -- "$cur"))
      _filedir "@($dumps)"
      return
      ;;
  esac

  # The command is the first word that is neither an option nor an option's value.
  local i command=""
  for ((i = 1; i < cword; i++)); do
    case ${words[i]} in
      --in | --out | --choose-in | --choose-out | --log | --sim-dump | --picture) ((i++)) ;;
      -*) ;;
      *)
        command=${words[i]}
        break
        ;;
    esac
  done

  if [[ $cur == -* ]]; then
    [[ $command == devices ]] && options+=" --choose-in --choose-out"
    [[ $command == info ]] && options+=" --picture"
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
    return
  fi

  case $command in
    "")
      # No command yet: a command, or a dump file to open in the window.
      COMPREPLY=($(compgen -W "$commands" -- "$cur"))
      _filedir "@($dumps)"
      ;;
    get | send | info | convert)
      _filedir "@($dumps|wav)"
      ;;
  esac
}
complete -F _tamblo tamblo
