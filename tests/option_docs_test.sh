#!/usr/bin/env bash
# Every option each program's --help lists, and every value its --format takes, is in its manual
# page, in its part of the README and in its bash completion: the usage text comes from the
# program's option table, so what the table holds is what the documents must tell.
set -u
bin=$1
root=$2
failures=0
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }

# The text of a manual page as it reads: no font changes, no escaped dashes.
manual() { sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\e/\\/g' "$1"; }
# The README's part on a program, from its heading to the next of its level.
readme_part() { awk -v heading="$1" '/^## /{on = index($0, heading) == 4} on' "$root/README.md"; }
# Whether the text holds the option as a word of its own: -o is not --output's -o.
holds() { grep -qE -- "(^|[^A-Za-z0-9-])$2([^A-Za-z0-9-]|\$)" <<< "$1"; }

checked=0
while read -r program heading; do
    help=$("$bin/$program" --help) || { fail "$program --help"; continue; }
    # The names in the left column of the option lines.
    options=$(sed -n 's/^  \(-[^ ].*\)/\1/p' <<< "$help" | sed 's/   */\t/' | cut -f1 |
              grep -oE -- '-{1,2}[A-Za-z][A-Za-z-]*' | sort -u)
    [ -n "$options" ] || fail "$program --help lists no option"
    page=$(manual "$root/docs/man/$program.1")
    part=$(readme_part "$heading")
    [ -n "$part" ] || fail "the README has no part '## $heading'"
    completion=$(cat "$root/data/$program.bash-completion")
    for option in $options; do
        holds "$page" "$option" || fail "$program $option is not in docs/man/$program.1"
        holds "$part" "$option" || fail "$program $option is not in the README's '$heading'"
        holds "$completion" "$option" || fail "$program $option is not in its bash completion"
        checked=$((checked + 1))
    done
    grep -q -- '--format' <<< "$help" || continue
    # The values the program takes, as it names them when refusing another.
    refusal=$("$bin/$program" --format '?' x 2>&1 > /dev/null)
    values=$(sed -n "s/.*--format takes \(.*\), not '?'.*/\1/p" <<< "$refusal" |
             sed 's/,\? or /, /; s/, / /g')
    [ -n "$values" ] || fail "$program --format ? names no value: $refusal"
    # Where --format is written, its values are: on its line, or the completion's next.
    page_line=$(grep -- '--format [a-z]' <<< "$page" | head -1)
    part_line=$(grep -- '--format [a-z]' <<< "$part" | head -1)
    completed=$(grep -A1 -- '--format)' <<< "$completion")
    for value in $values; do
        holds "$page_line" "$value" || fail "$program --format $value is not in docs/man/$program.1"
        holds "$part_line" "$value" || fail "$program --format $value is not in the README's '$heading'"
        holds "$completed" "$value" || fail "$program --format $value is not in its completion"
        checked=$((checked + 1))
    done
done << 'END'
ombrix Using the viewer
ombrix-render ombrix-render
ombrix-check ombrix-check
ombrix-diff ombrix-diff
ombrix-lsp ombrix-lsp
END
echo "$checked names checked, $failures missing"
[ "$failures" -eq 0 ]
