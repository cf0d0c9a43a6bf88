# bash completion for tamblo: its commands, its options, and the files each command takes,
# chosen by their extension. Every option that tamblo --help prints is listed here: the tests
# compare the two.

_tamblo() {
  local cur prev words cword
  _init_completion || return

  local commands="get send devices info convert archive library play"
  local options="--in --out --yes -y --simulator --sim-dump --sim-paced --force -f --log
    --help -h --version -V"
  local dumps='fzf|fzv|fzb|fze'
  local audio='wav|aif|aiff|flac|ogg|mp3'

  case $prev in
    --in | --out | --choose-in | --choose-out | --audio-out | --choose-audio)
      return # a device index or a part of its name: tamblo devices (--audio) lists them
      ;;
    --from)
      return # seconds
      ;;
    --log)
      _filedir
      return
      ;;
    --picture)
      _filedir png
      return
      ;;
    --into)
      _filedir -d
      return
      ;;
    --count | --idle)
      return # a number
      ;;
    --channel)
      COMPREPLY=($(compgen -W "mix left right" -- "$cur"))
      return
      ;;
    --library)
      _filedir sqlite
      return
      ;;
    --kind)
      COMPREPLY=($(compgen -W "voice bank full effect wav" -- "$cur"))
      return
      ;;
    --tag)
      return
      ;;
    --sim-dump)
      COMPREPLY=($(compgen -W "voice bank full effect cut" -- "$cur"))
      _filedir "@($dumps)"
      return
      ;;
  esac

  # The command is the first word that is neither an option nor an option's value.
  local i command=""
  for ((i = 1; i < cword; i++)); do
    case ${words[i]} in
      --in | --out | --choose-in | --choose-out | --log | --sim-dump | --channel | --picture | --into | \
        --count | --idle | --audio-out | --choose-audio | --from) ((i++)) ;;
      -*) ;;
      *)
        command=${words[i]}
        break
        ;;
    esac
  done
  # library's own command follows it the same way.
  local action=""
  if [[ $command == library ]]; then
    for ((i++; i < cword; i++)); do
      case ${words[i]} in
        --library | --kind | --tag) ((i++)) ;;
        -*) ;;
        *)
          action=${words[i]}
          break
          ;;
      esac
    done
  fi

  if [[ $cur == -* ]]; then
    [[ $command == devices ]] && options+=" --choose-in --choose-out --audio --choose-audio"
    [[ $command == play ]] && options+=" --from --audio-out"
    [[ $command == info ]] && options+=" --picture"
    [[ $command == library || $command == archive ]] && options+=" --library"
    [[ $action == list || $action == search || $action == show ]] && options+=" --json"
    [[ $action == search ]] && options+=" --kind --tag"
    [[ $command == convert ]] && options+=" --into"
    [[ $command == archive ]] && options+=" --count --idle --keep-duplicates"
    [[ $command == send || $command == convert ]] &&
      options+=" --resample --resample=36000 --resample=18000 --resample=9000 --channel --normalize"
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
    return
  fi

  case $command in
    "")
      # No command yet: a command, or a dump file to open in the window.
      COMPREPLY=($(compgen -W "$commands" -- "$cur"))
      _filedir "@($dumps)"
      ;;
    get)
      _filedir "@($dumps|wav)"
      ;;
    send | info | convert | play)
      _filedir "@($dumps|$audio)"
      ;;
    library)
      case $action in
        "") COMPREPLY=($(compgen -W "scan list search show tag untag note check dupes" -- "$cur")) ;;
        scan) _filedir -d ;;
        show | tag | untag | note) _filedir "@($dumps|wav)" ;;
      esac
      ;;
    archive)
      _filedir -d
      ;;
  esac
}
complete -F _tamblo tamblo
