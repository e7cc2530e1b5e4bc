#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PALIX developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The bash completion of palix, in bash with bash-completion loaded as an
# interactive shell has it: the function is what `complete -p palix` names,
# and each command line below completes to the words listed.
#
#   completion_test.sh <completion file>
set -uo pipefail
completion=$(realpath "$1")
[ -f /usr/share/bash-completion/bash_completion ] || { echo "FAIL: bash-completion is not installed" >&2; exit 1; }
# shellcheck disable=SC1091
source /usr/share/bash-completion/bash_completion
# shellcheck disable=SC1090
source "$completion"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

[ "$(complete -p palix)" = "complete -F _palix palix" ] || fail "complete -p palix gives: $(complete -p palix)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir sub "my folder"
touch a.def B.DEF c.kortb d.bmp "my tb.def" -- "-x.def"

# complete LINE: what the function offers for the last word of LINE (a
# trailing blank: an empty word), one per line, sorted.
complete_line() {
    local line=$1
    read -ra COMP_WORDS <<<"$line"
    [[ $line == *' ' ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$line
    COMP_POINT=${#line}
    COMPREPLY=()
    _palix palix "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 2>/dev/null
    printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort
}

expect() { # expect LINE WORD... (no WORD: nothing offered)
    local line=$1
    shift
    local want got
    want=$( (($#)) && printf '%s\n' "$@" | LC_ALL=C sort)
    got=$(complete_line "$line" | sed '/^$/d')
    [ "$got" = "$want" ] || fail "'$line' offered [$(tr '\n' ' ' <<<"$got")], expected [$*]"
}

expect "palix " -x.def B.DEF a.def c.kortb "my folder" "my tb.def" sub
expect "palix my" "my folder" "my tb.def"
expect "palix --im" --import
expect "palix --re" --repair --repair-with --restore
expect "palix -" --check --explain --export --format --help --history --import --json --merge --quiet --repair \
    --repair-with --restore --version
expect "palix --check --format " json sarif text
expect "palix --check --format json " -x.def B.DEF a.def "my folder" "my tb.def" sub
expect "palix --import " c.kortb "my folder" sub
expect "palix --import c.kortb " "my folder" sub
expect "palix --import c.kortb sub "
expect "palix --export " -x.def B.DEF a.def "my folder" "my tb.def" sub
expect "palix --export a.def " c.kortb "my folder" sub
expect "palix --check " -x.def B.DEF a.def "my folder" "my tb.def" sub
expect "palix --check sub " -x.def B.DEF a.def "my folder" "my tb.def" sub
expect "palix --check --repair-with " grow-strip make-strip recover-save renumber set-num
expect "palix --check --repair-with set-num,re" set-num,recover-save set-num,renumber
expect "palix --check --repair-with set-num " -x.def B.DEF a.def "my folder" "my tb.def" sub
expect "palix --check --repair-with=se" set-num
expect "palix --merge a.def B.DEF my" "my folder" "my tb.def"
expect "palix --merge a.def a.def a.def a.def "
expect "palix --history " -x.def B.DEF a.def "my folder" "my tb.def" sub
expect "palix --restore a.def "
expect "palix a.def "
expect "palix -- -" -x.def
expect "palix --version "

if [ "$failures" -gt 0 ]; then
    echo "$failures completion checks failed" >&2
    exit 1
fi
echo "completion: all checks passed"
