# bash completion for quorvex-cli: its commands, options and their values, and pilot files.
_quorvex_cli() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]} command="" word
  for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
    case $word in show | report | set) command=$word; break ;; esac
  done
  COMPREPLY=()
  case $prev in
    --format)
      if [[ $command == report ]]; then
        COMPREPLY=($(compgen -W "text txt csv json" -- "$cur"))
      else
        COMPREPLY=($(compgen -W "text json" -- "$cur"))
      fi
      return ;;
    --category)
      COMPREPLY=($(compgen -W "rebel-training rebel-melee rebel-combat imperial-training
        imperial-melee imperial-combat all" -- "$cur"))
      return ;;
    --rating)
      local IFS=$'\n' name
      for name in "Target Drone" "Ground Crew" "Trainee" "Flight Cadet" "Officer 4th Class" \
        "Officer 3rd Class" "Officer 2nd Class" "Officer 1st Class" "Veteran 4th Grade" \
        "Veteran 3rd Grade" "Veteran 2nd Grade" "Veteran 1st Grade" "Ace 4th Level" \
        "Ace 3rd Level" "Ace 2nd Level" "Ace 1st Level" "Top Ace 4th Order" \
        "Top Ace 3rd Order" "Top Ace 2nd Order" "Top Ace 1st Order" "Jedi 4th Degree" \
        "Jedi 3rd Degree" "Jedi 2nd Degree" "Jedi 1st Degree" "Jedi Master"; do
        [[ ${name,,} == "${cur,,}"* ]] && COMPREPLY+=("$(printf '%q' "$name")")
      done
      return ;;
    --output)
      COMPREPLY=($(compgen -f -- "$cur"))
      return ;;
    --name)
      return ;;
  esac
  if [[ -z $command ]]; then
    COMPREPLY=($(compgen -W "show report set --help --version -h" -- "$cur"))
    return
  fi
  if [[ $cur == -* ]]; then
    case $command in
      show) COMPREPLY=($(compgen -W "--format --output --help" -- "$cur")) ;;
      report) COMPREPLY=($(compgen -W "--category --custom-only --skip-empty --format --output
        --help" -- "$cur")) ;;
      set) COMPREPLY=($(compgen -W "--name --rating --help" -- "$cur")) ;;
    esac
    return
  fi
  # Pilot files, .plt in any letter case, and the folders that may hold them.
  local IFS=$'\n' file
  for file in $(compgen -f -- "$cur"); do
    if [[ -d $file ]]; then
      COMPREPLY+=("$file/")
    elif [[ ${file,,} == *.plt ]]; then
      COMPREPLY+=("$file")
    fi
  done
  compopt -o nospace 2>/dev/null
  [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} != */ ]] && compopt +o nospace 2>/dev/null
  return 0
}
complete -F _quorvex_cli quorvex-cli
