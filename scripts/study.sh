#!/usr/bin/env bash
# The methods compared on benchmark graphs made with fixed seeds: every
# method, and mmas+ls (MAX-MIN with --local-search and 5 ants an iteration),
# mmas+goal+ls (the same under --heuristic goal) and acs+goal, TRIALS trials
# of WALKS walks each (defaults 50 and 20000), with --exact. Prints a
# Markdown table: found, optimal, mean gap, the median walks to the optimum,
# and the wall time of the trials. Far pairs on graphs with positions:
# scripts/study_far.sh.
# Usage: scripts/study.sh COLONY [TRIALS] [WALKS]
set -euo pipefail
colony="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
trials="${2:-50}"
walks="${3:-20000}"
here="$(cd "$(dirname "$0")" && pwd)"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

# The graphs, by scripts/graph.sh.
"$here/graph.sh" geometric 200 0.15 1 > "$dir/geometric200.csv"
"$here/graph.sh" grid 20 2 > "$dir/grid20x20.csv"
"$here/graph.sh" grid 50 3 > "$dir/grid50x50.csv"
"$here/graph.sh" layered 10 10 4 > "$dir/layered10x10.csv"
"$here/graph.sh" planted 1000 5 > "$dir/planted1000.csv"
"$here/graph.sh" complete 100 6 100 > "$dir/complete100.csv"
"$here/graph.sh" planted 10000 7 > "$dir/planted10000.csv"

echo "| Graph | Nodes | Method | Found | Optimal | Mean gap | Median walks to the optimum | Time |"
echo "|---|---|---|---|---|---|---|---|"
for graph in geometric200 grid20x20 layered10x10 planted1000 complete100 grid50x50 planted10000; do
    nodes=$(head -1 "$dir/$graph.csv" | cut -d' ' -f1)
    for method in classic as eas ras mmas acs mmas+ls mmas+goal+ls acs+goal; do
        extra=()
        case "$method" in
            classic | as | eas) rate=0.5 ;;
            mmas) rate=0.02 ;;
            ras | acs) rate=0.1 ;;
            mmas+ls) rate=0.02 extra=(--local-search --colony-size 5) ;;
            mmas+goal+ls) rate=0.02 extra=(--heuristic goal --local-search --colony-size 5) ;;
            acs+goal) rate=0.1 extra=(--heuristic goal) ;;
        esac
        start=$(date +%s%N)
        out=$("$colony" --method "${method%%+*}" "${extra[@]}" --trials "$trials" -n "$walks" \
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
