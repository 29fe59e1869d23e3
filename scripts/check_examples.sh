#!/usr/bin/env bash
# Runs every example of the given Markdown files and compares what it prints
# with what the file shows, so that no example goes stale. An example is an
# indented code block whose first line is "$ COMMAND"; the lines after it are
# what COMMAND prints on standard output. Each runs in a scratch directory
# that holds examples/graphe.csv as graphe.csv, and the folder examples/,
# with COLONY as `colony` first on PATH and a stand-in viewer. Trailing blanks
# and trailing empty lines are not compared; "seconds":N becomes "seconds":S.
# With COLONY_PYTHON (an interpreter) and PYTHONPATH where the built module
# is, that interpreter is `python3` on PATH; without, the examples that run
# python3 are skipped, and said to be.
# Usage: scripts/check_examples.sh COLONY FILE...
set -euo pipefail
colony="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
shift
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin"
ln -s "$colony" "$work/bin/colony"
printf '#!/bin/sh\nexit 0\n' > "$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
if [ -n "${COLONY_PYTHON:-}" ]; then
    ln -s "$COLONY_PYTHON" "$work/bin/python3"
fi
skipped=0
normalise() {
    sed -E 's/"seconds":[-+0-9.eE]+/"seconds":S/g; s/[ \t]+$//' | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'
}
checked=0
failed=0
run_example() {  # FILE LINE COMMAND EXPECTED_FILE
    if [[ -z ${COLONY_PYTHON:-} && "$3" == python3* ]]; then
        skipped=$((skipped + 1))
        return
    fi
    local dir="$work/run"
    rm -rf "$dir"
    mkdir -p "$dir"
    cp -r "$root/examples" "$dir/examples"
    cp "$root/examples/graphe.csv" "$dir/graphe.csv"
    (cd "$dir" && PATH="$work/bin:$PATH" bash -c "$3" < /dev/null 2> /dev/null || true) |
        normalise > "$work/actual"
    normalise < "$4" > "$work/expected"
    checked=$((checked + 1))
    if ! cmp -s "$work/expected" "$work/actual"; then
        failed=$((failed + 1))
        echo "$1:$2: the example '$3' prints something else:"
        diff "$work/expected" "$work/actual" | sed 's/^/    /' || true
    fi
}
for file in "$@"; do
    command=""
    start=0
    number=0
    : > "$work/block"
    while IFS= read -r line || [ -n "$line" ]; do
        number=$((number + 1))
        if [ -n "$command" ]; then
            if [[ "$line" == "    "* && "$line" != "    \$ "* ]]; then
                printf '%s\n' "${line:4}" >> "$work/block"
                continue
            fi
            if [ -z "$line" ]; then
                printf '\n' >> "$work/block"
                continue
            fi
            run_example "$file" "$start" "$command" "$work/block"
            command=""
            : > "$work/block"
        fi
        if [[ "$line" == "    \$ "* ]]; then
            command="${line:6}"
            start=$number
        fi
    done < "$file"
    if [ -n "$command" ]; then
        run_example "$file" "$start" "$command" "$work/block"
    fi
done
note=""
if ((skipped > 0)); then
    note=" ($skipped skipped: no COLONY_PYTHON)"
fi
echo "$checked examples checked, $failed differ$note"
[ "$failed" -eq 0 ] && [ "$checked" -gt 0 ]
