#!/bin/bash
# The completion script parses, and completes options and unit names without
# the bash-completion package's helpers.
# Usage: check_completion.sh quendra-convert.bash-completion
set -eu
bash -n "$1"
source "$1"

complete_words() {  # the words typed so far, the last being completed
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _quendra_convert
    echo "${COMPREPLY[*]}"
}

fail() { echo "$1" >&2; exit 1; }

[[ $(complete -p quendra-convert) == *"-F _quendra_convert quendra-convert" ]] ||
    fail "not registered for quendra-convert"
[[ $(complete_words quendra-convert -u "") == "s ms us ns auto" ]] || fail "units after -u"
[[ $(complete_words quendra-convert --unit m) == "ms" ]] || fail "units after --unit"
[[ $(complete_words quendra-convert --re) == "--reverse" ]] || fail "--reverse"
[[ $(complete_words quendra-convert --v) == "--verbose --version" ]] || fail "--v..."
[[ $(complete_words quendra-convert -o "") == "" ]] || fail "no words for an offset"
[[ $(complete_words quendra-convert 17) == "" ]] || fail "no words for an operand"
echo "completion ok"
