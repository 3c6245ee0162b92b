# Bash completion for the programs of the 8-bit kit. This one file serves
# every program: it is installed once under each program's name, where
# bash-completion loads it when that program is first completed, and
# registers the completion for the name it is installed under.

_kit_programs()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    # options: every option; values: those whose value is the next word and
    # no file name; directories: those whose next word is a directory.
    local options= values= directories=
    case ${1##*/} in
        romdis)   options='-s -l -o -t -m' ;;
        quorel)   options='-l -o -s -x -q -d -g -a -p -w -z -f -ff' ;;
        quolink)  options='-i -b -m -y -a -g -f' values='-a -g -f' ;;
        zlister)  options='-s -o -l' values='-s -o -l' ;;
        diskpull) options='-r -d' directories='-d' ;;
        nsfwave)  options='-f -t -n -o' values='-f -t -n' ;;
        nsflog)   options='-s -t -n -o' values='-s -t -n' ;;
        bincut)   options='-o -s -l' values='-s -l' ;;
    esac
    if [[ -n $prev && " $values " == *" $prev "* ]]; then
        COMPREPLY=()
    elif [[ -n $prev && " $directories " == *" $prev "* ]]; then
        mapfile -t COMPREPLY < <(compgen -d -- "$cur")
    elif [[ $cur == -* && -n $options ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
    else
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
    fi
}
complete -o filenames -F _kit_programs "${BASH_SOURCE[0]##*/}"
