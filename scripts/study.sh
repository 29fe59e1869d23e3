#!/usr/bin/env bash
# The methods compared on benchmark graphs made with fixed seeds: every
# method (and mmas+ls: MAX-MIN with --local-search and 5 ants an iteration),
# TRIALS trials of WALKS walks each (defaults 50 and 20000), with --exact. Prints a Markdown table: found, optimal, mean gap, the median walks
# to the optimum, and the wall time of the trials.
# Usage: scripts/study.sh COLONY [TRIALS] [WALKS]
set -euo pipefail
colony="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
trials="${2:-50}"
walks="${3:-20000}"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

# Random geometric graph: N points in the unit square, both ways between any
# two closer than R, lengths 1 + 100 * distance rounded; from point 0 to the
# point farthest from it.
geometric() {
    awk -v n="$1" -v r="$2" -v seed="$3" 'BEGIN {
        srand(seed)
        for (i = 0; i < n; i++) { x[i] = rand(); y[i] = rand() }
        far = 0
        for (i = 1; i < n; i++) if ((x[i]-x[0])^2 + (y[i]-y[0])^2 > (x[far]-x[0])^2 + (y[far]-y[0])^2) far = i
        printf "%d 0 %d\n", n, far
        for (i = 0; i < n; i++) for (j = 0; j < n; j++) {
            d = sqrt((x[i]-x[j])^2 + (y[i]-y[j])^2)
            if (i != j && d < r) printf "%d %d %d\n", i, j, 1 + int(100 * d + 0.5)
        }
    }'
}
# W x W grid, both ways between neighbours, lengths 1 to 9; corner to corner.
grid() {
    awk -v w="$1" -v seed="$2" 'BEGIN {
        srand(seed)
        printf "%d 0 %d\n", w * w, w * w - 1
        for (r = 0; r < w; r++) for (c = 0; c < w; c++) {
            v = r * w + c
            if (c + 1 < w) { printf "%d %d %d\n", v, v + 1, 1 + int(rand() * 9); printf "%d %d %d\n", v + 1, v, 1 + int(rand() * 9) }
            if (r + 1 < w) { printf "%d %d %d\n", v, v + w, 1 + int(rand() * 9); printf "%d %d %d\n", v + w, v, 1 + int(rand() * 9) }
        }
    }'
}
# L layers of W nodes, every node of a layer to every node of the next,
# lengths 1 to 20; node 0 before the first layer, the food after the last.
layered() {
    awk -v l="$1" -v w="$2" -v seed="$3" 'BEGIN {
        srand(seed)
        n = l * w + 2
        printf "%d 0 %d\n", n, n - 1
        for (k = 0; k < w; k++) printf "0 %d %d\n", 1 + k, 1 + int(rand() * 20)
        for (layer = 0; layer + 1 < l; layer++) for (a = 0; a < w; a++) for (b = 0; b < w; b++)
            printf "%d %d %d\n", 1 + layer * w + a, 1 + (layer + 1) * w + b, 1 + int(rand() * 20)
        for (k = 0; k < w; k++) printf "%d %d %d\n", 1 + (l - 1) * w + k, n - 1, 1 + int(rand() * 20)
    }'
}
# N nodes, 3 random edges each of length 5 to 20 and a chain 0 1 ... N-1 of
# the same lengths, and a planted route of 10 edges of length 1 through random nodes.
planted() {
    awk -v n="$1" -v seed="$2" 'BEGIN {
        srand(seed)
        printf "%d 0 %d\n", n, n - 1
        at = 0
        for (k = 0; k < 9; k++) { next_node = 1 + int(rand() * (n - 2)); printf "%d %d 1\n", at, next_node; at = next_node }
        printf "%d %d 1\n", at, n - 1
        for (v = 0; v < n; v++) {
            if (v + 1 < n) printf "%d %d %d\n", v, v + 1, 5 + int(rand() * 16)
            for (k = 0; k < 3; k++) printf "%d %d %d\n", v, int(rand() * n), 5 + int(rand() * 16)
        }
    }'
}
# The complete graph of N nodes, lengths 1 to 100.
complete() {
    awk -v n="$1" -v seed="$2" 'BEGIN {
        srand(seed)
        printf "%d 0 %d\n", n, n - 1
        for (a = 0; a < n; a++) for (b = 0; b < n; b++) if (a != b) printf "%d %d %d\n", a, b, 1 + int(rand() * 100)
    }'
}

geometric 200 0.15 1 > "$dir/geometric200.csv"
grid 20 2 > "$dir/grid20x20.csv"
grid 50 3 > "$dir/grid50x50.csv"
layered 10 10 4 > "$dir/layered10x10.csv"
planted 1000 5 > "$dir/planted1000.csv"
complete 100 6 > "$dir/complete100.csv"
planted 10000 7 > "$dir/planted10000.csv"

echo "| Graph | Nodes | Method | Found | Optimal | Mean gap | Median walks to the optimum | Time |"
echo "|---|---|---|---|---|---|---|---|"
for graph in geometric200 grid20x20 layered10x10 planted1000 complete100 grid50x50 planted10000; do
    nodes=$(head -1 "$dir/$graph.csv" | cut -d' ' -f1)
    for method in classic as mmas acs mmas+ls; do
        extra=()
        case "$method" in
            classic | as) rate=0.5 ;;
            mmas) rate=0.02 ;;
            acs) rate=0.1 ;;
            mmas+ls) rate=0.02 extra=(--local-search --colony-size 5) ;;
        esac
        start=$(date +%s%N)
        out=$("$colony" --method "${method%+ls}" "${extra[@]}" --trials "$trials" -n "$walks" \
            -r "$rate" -s 1 --exact "$dir/$graph.csv" 2> /dev/null | tail -3 || true)
        end=$(date +%s%N)
        awk -v g="$graph" -v n="$nodes" -v m="$method" -v t="$trials" \
            -v s="$(( (end - start) / 1000000 ))" -v out="$out" 'BEGIN {
            split(out, line, "\n")
            found = line[1]; sub(/^found in /, "", found); sub(/ of .*/, "", found)
            optimal = line[2]; sub(/.*found by /, "", optimal); sub(/ of .*/, "", optimal)
            gap = "-"; if (line[2] ~ /mean gap/) { gap = line[2]; sub(/.*mean gap /, "", gap) }
            walks = "-"; if (line[3] ~ /median of/) { walks = line[3]; sub(/.*median of /, "", walks); sub(/ walks/, "", walks) }
            walked = line[3]; sub(/.*the optimum in /, "", walked); sub(/,.*/, "", walked)
            printf "| %s | %s | %s | %d %% | %d %% (walked %d %%) | %s | %s | %.1f s |\n", g, n, m,
                100 * found / t, 100 * optimal / t, 100 * walked / t, gap, walks, s / 1000
        }'
    done
done
