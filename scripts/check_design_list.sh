#!/usr/bin/env bash
# Fails when docs/design.md's list of files and the source tree differ: every
# source file of a layer (its .cpp, .h, .js and .css), main.cpp, the Python
# module's and the tools' must be named there, and every file named there
# must exist. In the list a name without a folder is in the folder of the
# name before it ("replay/trace.cpp, frames.cpp"), and "internal/x.h" in the
# layer of the name before it.
# Usage: scripts/check_design_list.sh [SOURCE_DIR]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
listed=$(sed -n '/^## Files$/,/^## /p' docs/design.md | awk '
    {
        line = $0
        first = (line ~ /^    [^ ]/)  # an entry, not a description going on
        while (match(line, /[A-Za-z0-9_.\/]+\.(cpp|h|js|css|py)([^A-Za-z0-9_]|$)/)) {
            name = substr(line, RSTART, RLENGTH)
            sub(/[^A-Za-z0-9_]$/, "", name)
            line = substr(line, RSTART + length(name))
            if (name ~ /^internal\//) { name = layer "/" name }
            else if (name !~ /\// && !first) { name = folder "/" name }
            first = 0
            n = split(name, parts, "/")
            folder = n > 1 ? substr(name, 1, length(name) - length(parts[n]) - 1) : "."
            layer = parts[1]
            print name
        }
    }' | sort -u)
layers="matrix stack fourmi sys network paths formats colony answers output replay graphe cli driver study"
tree=$( (for l in $layers; do [[ -d $l ]] && find "$l" -name '*.cpp' -o -name '*.h' -o -name '*.js' -o -name '*.css'; done
    ls main.cpp python/module.cpp python/colony/__init__.py tools/*.cpp 2>/dev/null || true) |
    sort -u)
status=0
while IFS= read -r file; do
    [[ -n $file ]] && { echo "docs/design.md does not list $file" >&2; status=1; }
done < <(comm -13 <(echo "$listed") <(echo "$tree"))
while IFS= read -r file; do
    [[ -n $file && ! -e $file ]] && { echo "docs/design.md lists $file, which is not in the tree" >&2; status=1; }
done < <(comm -23 <(echo "$listed") <(echo "$tree"))
exit $status
