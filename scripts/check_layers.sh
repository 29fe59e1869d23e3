#!/usr/bin/env bash
# Fails when a source file includes a header of a layer above its own, or a
# header in another folder's internal/, or when a file outside sys/ includes
# a POSIX header: sys/ is the program's one way to the system. The layers, lowest first; a folder
# may include its own headers and those of the layers below.
# Usage: scripts/check_layers.sh [SOURCE_DIR]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
# Each layer has a rank of its own: the shortest ways lie below the colony,
# whose local search takes them; the colony's core lies below the readers
# (it never reads a file); the classic ant's record, and the classic record's
# functions over it, lie above the driver, which never calls them.
declare -A rank=([matrix]=0 [stack]=1 [sys]=2 [network]=3 [paths]=4 [colony]=5 [formats]=6
    [answers]=7 [output]=8 [replay]=9 [cli]=10 [driver]=11 [fourmi]=12 [graphe]=13 [study]=14
    [python]=15 [.]=16)
status=0
for folder in "${!rank[@]}"; do
    if [[ $folder != . && ! -d $folder ]]; then
        continue
    fi
    if [[ $folder == . ]]; then
        files=$(ls ./*.cpp ./*.h 2>/dev/null || true)
    else
        files=$(find "$folder" -name '*.cpp' -o -name '*.h')
    fi
    for file in $files; do
        while IFS= read -r included; do
            target=${included%%/*}
            [[ $included == */* ]] || target=.
            if [[ -z ${rank[$target]+set} ]]; then
                continue  # not one of the layers (a generated file, a library)
            fi
            if ((rank[$target] > rank[$folder])); then
                echo "$file: includes $included, of a layer above its own" >&2
                status=1
            fi
            if [[ $included == */internal/* && $target != "$folder" ]]; then
                echo "$file: includes $included, private to $target/" >&2
                status=1
            fi
        done < <(sed -n 's/^#include "\(.*\)"/\1/p' "$file")
        if [[ $folder != sys ]]; then
            while IFS= read -r posix; do
                echo "$file: includes <$posix>: POSIX calls live in sys/" >&2
                status=1
            done < <(sed -n 's/^#include <\(csignal\|unistd\.h\|fcntl\.h\|signal\.h\|dirent\.h\|poll\.h\|pthread\.h\|termios\.h\|dlfcn\.h\|spawn\.h\|sys\/[a-z_]*\.h\)>.*/\1/p' "$file")
        fi
    done
done
exit $status
