#!/usr/bin/env bash
# Times whole runs of the program on a 2001-node graph (4 edges per node) with
# one ant, where printing the two 2001 x 2001 matrices is most of the output,
# and gives the time per printed cell beside the run without the matrices and
# beside the literal run (bench/literal.cpp) when LITERAL is given.
# Usage: scripts/whole_run_bench.sh COLONY [RUNS] [LITERAL]
set -euo pipefail
colony="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
runs="${2:-5}"
literal="${3:-}"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
"$(dirname "$0")/graph.sh" sparse 2001 2000 > "$dir/graphe.csv"
median_ms() {  # the median wall time of RUNS runs of the program with the arguments given
    local times=()
    for _ in $(seq "$runs"); do
        local start end
        start=$(date +%s%N)
        (cd "$dir" && "$colony" -n 1 -r 0.5 -s 1 --no-draw "$@" > /dev/null 2>&1)
        end=$(date +%s%N)
        times+=($(( (end - start) / 1000 )))
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END { printf "%.1f", t[int((NR + 1) / 2)] / 1000 }'
}
with=$(median_ms)
without=$(median_ms --no-matrices)
if [ -n "$literal" ]; then
    literal="$(cd "$(dirname "$literal")" && pwd)/$(basename "$literal")"
    times=()
    for _ in $(seq "$runs"); do
        start=$(date +%s%N)
        (cd "$dir" && printf '1\n0.5\n' | "$literal" > /dev/null 2>&1)
        end=$(date +%s%N)
        times+=($(( (end - start) / 1000 )))
    done
    lit=$(printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END { printf "%.1f", t[int((NR + 1) / 2)] / 1000 }')
    awk -v a="$with" -v l="$lit" 'BEGIN { printf "the literal run: %.1f ms; the program takes %.3f of its time\n", l, a / l }'
fi
cells=$(( 2 * 2001 * 2001 ))
awk -v a="$with" -v b="$without" -v c="$cells" 'BEGIN {
    printf "whole run, 2001-node graph, 1 ant: %.1f ms; without the matrices %.1f ms\n", a, b
    printf "printing: %.2f ns per cell over %d cells (the whole run: %.1f ns per cell)\n", (a - b) * 1e6 / c, c, a * 1e6 / c
}'
