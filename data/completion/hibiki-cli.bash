# SPDX-License-Identifier: GPL-3.0-or-later
# bash completion for hibiki-cli
_hibiki_cli() {
  local cur prev words cword
  _init_completion -n : || return
  local commands="info render play list skin-preview help"
  local command="" i
  for ((i = 1; i < cword; i++)); do
    case ${words[i]} in
      --home|--service) ((i++)) ;;
      -*) ;;
      *) command=${words[i]}; break ;;
    esac
  done
  case $prev in
    --home|-d) _filedir -d; return ;;
    --service) return ;;
    --format) COMPREPLY=($(compgen -W "wav mp3 flac opus" -- "$cur")); return ;;
    --dsp) COMPREPLY=($(compgen -W "enhancer lv2:" -- "$cur")); return ;;
    -o) _filedir; return ;;
    --device) COMPREPLY=($(compgen -W "null stream pro" -- "$cur")); return ;;
    --output)
      # Output names hold blanks and colons: each is offered whole, quoted.
      local IFS=$'\n' name
      COMPREPLY=()
      while read -r name; do
        name=$(printf '%q' "$name")
        [[ $name == "$cur"* ]] && COMPREPLY+=("$name")
      done < <(hibiki-cli play --device-list 2>/dev/null)
      __ltrim_colon_completions "$cur" 2>/dev/null
      return ;;
    --mdx-driver) COMPREPLY=($(compgen -W "kagura mxdrvg" -- "$cur")); return ;;
    --rate) COMPREPLY=($(compgen -W "32000 44100 48000 55467 62500 96000" -- "$cur")); return ;;
    --loops|--volume|--head-ms|--tail-ms|--max-seconds|--seconds|--jobs) return ;;
  esac
  if [[ -z $command ]]; then
    COMPREPLY=($(compgen -W "$commands --home --service --help --version" -- "$cur"))
    return
  fi
  local options=""
  case $command in
    info) options="--json --loudness --mdx-driver" ;;
    render) options="-o -d --format --rate --loops --no-fade --volume --head-ms --tail-ms --max-seconds --stems --jobs --mdx-driver --dsp" ;;
    play) options="--device --device-list --output --rate --seconds --loops --mdx-driver --dsp" ;;
    list) options="--json" ;;
    skin-preview) options="-o" ;;
  esac
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$options --help" -- "$cur"))
  elif [[ $command == list ]]; then
    _filedir
  else
    _filedir
  fi
} && complete -F _hibiki_cli hibiki-cli
