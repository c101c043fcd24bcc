# fish completion for quorvex-cli: its commands, options and their values, and pilot files.
set -l commands show report set
complete -c quorvex-cli -f
complete -c quorvex-cli -n "not __fish_seen_subcommand_from $commands" -a show -d "Show each pilot's name and rating"
complete -c quorvex-cli -n "not __fish_seen_subcommand_from $commands" -a report -d "List the score and best time of each mission"
complete -c quorvex-cli -n "not __fish_seen_subcommand_from $commands" -a set -d "Write a new name or rating into a pilot file"
complete -c quorvex-cli -n "not __fish_seen_subcommand_from $commands" -l version -d "Show the version"
complete -c quorvex-cli -s h -l help -d "Show the help"
complete -c quorvex-cli -n "__fish_seen_subcommand_from show" -l format -x -a "text json"
complete -c quorvex-cli -n "__fish_seen_subcommand_from report" -l format -x -a "text txt csv json"
complete -c quorvex-cli -n "__fish_seen_subcommand_from show report" -l output -r -F
complete -c quorvex-cli -n "__fish_seen_subcommand_from report" -l category -x -a "rebel-training rebel-melee rebel-combat imperial-training imperial-melee imperial-combat all"
complete -c quorvex-cli -n "__fish_seen_subcommand_from report" -l custom-only -d "Leave out the game's own missions"
complete -c quorvex-cli -n "__fish_seen_subcommand_from report" -l skip-empty -d "Leave out missions with 0 score and 0 time"
complete -c quorvex-cli -n "__fish_seen_subcommand_from set" -l name -x
complete -c quorvex-cli -n "__fish_seen_subcommand_from set" -l rating -x -a "'Target Drone' 'Ground Crew' Trainee 'Flight Cadet' 'Officer 4th Class' 'Officer 3rd Class' 'Officer 2nd Class' 'Officer 1st Class' 'Veteran 4th Grade' 'Veteran 3rd Grade' 'Veteran 2nd Grade' 'Veteran 1st Grade' 'Ace 4th Level' 'Ace 3rd Level' 'Ace 2nd Level' 'Ace 1st Level' 'Top Ace 4th Order' 'Top Ace 3rd Order' 'Top Ace 2nd Order' 'Top Ace 1st Order' 'Jedi 4th Degree' 'Jedi 3rd Degree' 'Jedi 2nd Degree' 'Jedi 1st Degree' 'Jedi Master'"
# Pilot files in any letter case, and folders.
complete -c quorvex-cli -n "__fish_seen_subcommand_from $commands" -a "(__fish_complete_suffix .plt; __fish_complete_suffix .PLT)"
