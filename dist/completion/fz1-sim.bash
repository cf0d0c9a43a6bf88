# bash completion for fz1-sim, the simulated sampler on JACK MIDI ports. Every option that
# fz1-sim --help prints is listed here: the tests compare the two.

_fz1_sim() {
  local cur prev words cword
  _init_completion || return

  case $prev in
    --load)
      _filedir '@(fzf|fzv|fzb|fze)'
      return
      ;;
    --save-received)
      _filedir -d
      return
      ;;
    --make)
      COMPREPLY=($(compgen -W "voice bank full effect" -- "$cur"))
      return
      ;;
    --dump)
      COMPREPLY=($(compgen -W "voice bank full effect" -- "$cur"))
      _filedir '@(fzf|fzv|fzb|fze)'
      return
      ;;
    --fault)
      COMPREPLY=($(compgen -W "none missing-ack wrong-checksum wrong-end-byte stray-bytes
        command-73 unknown-command other-manufacturer silence" -- "$cur"))
      return
      ;;
    --name | --server | --voice-blocks | --get-after-ms | --get-when-waiting | --connect-delay-ms | \
      --after-failure-ms | --fault-at | --fault-dump | --stray-count)
      return
      ;;
  esac

  COMPREPLY=($(compgen -W "--name --server --load --make --dump --voice-blocks --get-after-ms
    --get-when-waiting --get-on-connect --connect-delay-ms --after-failure-ms --save-received
    --paced --fault --fault-at --fault-dump --stray-count --once --help -h --version -V" -- "$cur"))
}
complete -F _fz1_sim fz1-sim
