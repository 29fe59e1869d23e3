#!/usr/bin/env bash
# The man page as help2man made it: each section once, the sections a
# command's page has, every input format and output file named, and the
# examples of what the program does beyond one run.
set -u
page=$1
fail() { echo "man_page: $*" >&2; exit 1; }
sections=$(grep '^\.SH' "$page")
[ "$(printf '%s\n' "$sections" | wc -l)" -eq "$(printf '%s\n' "$sections" | sort -u | wc -l)" ] ||
    fail "a section comes twice: $sections"
for section in '"EXIT STATUS"' ENVIRONMENT '"SEE ALSO"' '"REPORTING BUGS"' EXAMPLES FILES; do
    grep -qx "\.SH $section" "$page" || fail "no $section section"
done
for word in DIMACS GraphML html trace DISPLAY 'study s.json' '\\-\\-plan' '\\-\\-merge' \
    '\\-\\-changes' 'parallel (1)'; do
    grep -q -- "$word" "$page" || fail "'$word' is not in the page"
done
grep -q 'study.json' "$page" && fail "an example writes study.json, the name of a study's input"
exit 0
