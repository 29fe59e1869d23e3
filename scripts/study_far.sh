#!/usr/bin/env bash
# Far pairs on graphs with positions: road-like graphs (scripts/graph.sh road)
# and random geometric graphs (scripts/graph.sh points), every variant with
# and without --heuristic goal and --local-search, TRIALS trials of WALKS walks
# (defaults 10 and 20000) with --stop-at-optimum, so that the seconds to the
# optimum are the trials' own. Prints a Markdown table: the pair's hops, the
# optimal share, the mean gap, the median walks and seconds to the optimum,
# the goal's preprocessing (seconds and MiB, apart from the colony's), and the
# final entropy of seed 1's trace (a run without the stop).
#
# Usage: scripts/study_far.sh COLONY [TRIALS] [WALKS] [SIZES]
#   SIZES: "small" (default: road 60 x 60 and 100 x 100, points 10,000) or
#   "large" (road 316 x 316 and 1000 x 1000, points 1,000,000: minutes to
#   make, 2,000 walks and 3 trials unless given, goal runs only)
set -euo pipefail
colony="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
sizes="${4:-small}"
if [ "$sizes" = large ]; then
    trials="${2:-3}"
    walks="${3:-2000}"
else
    trials="${2:-10}"
    walks="${3:-20000}"
fi
here="$(cd "$(dirname "$0")" && pwd)"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

# The node nearest the point (FX, FY) of the square a coordinate file spans.
nearest() {
    awk -v fx="$2" -v fy="$3" '
        $1 == "v" { x[$2] = $3; y[$2] = $4; if ($3 > mx) mx = $3; if ($4 > my) my = $4 }
        END {
            best = -1
            for (v in x) {
                d = (x[v] - fx * mx) ^ 2 + (y[v] - fy * my) ^ 2
                if (best < 0 || d < bd || (d == bd && v + 0 < best + 0)) { best = v; bd = d }
            }
            print best
        }' "$1"
}

# The graphs, and two far pairs in each: corner to corner and side to side.
graphs=()
if [ "$sizes" = large ]; then
    "$here/graph.sh" road 316 11 "$dir/road100k.co" > "$dir/road100k.gr"
    "$here/graph.sh" road 1000 12 "$dir/road1m.co" > "$dir/road1m.gr"
    "$here/graph.sh" points 1000000 6 13 "$dir/points1m.co" > "$dir/points1m.gr"
    graphs=(road100k road1m points1m)
else
    "$here/graph.sh" road 60 21 "$dir/road3600.co" > "$dir/road3600.gr"
    "$here/graph.sh" road 100 22 "$dir/road10k.co" > "$dir/road10k.gr"
    "$here/graph.sh" points 10000 6 23 "$dir/points10k.co" > "$dir/points10k.gr"
    graphs=(road3600 road10k points10k)
fi

configs=()
for method in as eas ras mmas acs; do
    for heuristic in length goal; do
        [ "$sizes" = large ] && [ "$heuristic" = length ] && continue
        configs+=("$method $heuristic -" "$method $heuristic ls")
    done
done

echo "| Graph | Nodes | Pair (hops) | Method | Heuristic | LS | Optimal | Mean gap | Median walks to the optimum | Median seconds to it | Goal's preprocessing | Final entropy |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|"
for graph in "${graphs[@]}"; do
    file="$dir/$graph.gr"
    co="$dir/$graph.co"
    nodes=$(awk '$1 == "p" { print $3; exit }' "$file")
    for pair in "0.03 0.03 0.97 0.97" "0.03 0.5 0.97 0.5"; do
        read -r fx fy tx ty <<< "$pair"
        from=$(nearest "$co" "$fx" "$fy")
        to=$(nearest "$co" "$tx" "$ty")
        base=("$file" --coordinates "$co" --from "$from" --to "$to" --no-draw)
        hops=$("$colony" "${base[@]}" --method mmas -n 1 -s 1 --exact --json |
            grep -o '"exact":{[^}]*}' | grep -o '"nodes":\[[^]]*\]' | tr -cd ',' | wc -c)
        for config in "${configs[@]}"; do
            read -r method heuristic ls <<< "$config"
            args=(--method "$method" --heuristic "$heuristic" -n "$walks")
            [ "$ls" = ls ] && args+=(--local-search)
            out=$("$colony" "${base[@]}" "${args[@]}" --trials "$trials" -s 1 --stop-at-optimum |
                grep -E '^(the optimum|an ant walked)')
            prep="-"
            if [ "$heuristic" = goal ]; then
                prep=$("$colony" "${base[@]}" --method "$method" --heuristic goal -n 1 -s 1 --json |
                    grep -o '"goal_bounds":{[^}]*}' |
                    awk '{ match($0, /"bytes":[0-9]+/); b = substr($0, RSTART + 8, RLENGTH - 8)
                           match($0, /"seconds":[0-9.e-]+/); s = substr($0, RSTART + 10, RLENGTH - 10)
                           printf "%.3g s, %.3g MiB", s, b / 1048576 }')
            fi
            "$colony" "${base[@]}" "${args[@]}" -s 1 --trace "$dir/trace.jsonl" --json > /dev/null
            entropy=$(tail -1 "$dir/trace.jsonl" | grep -o '"entropy":[0-9.e-]*' | cut -d: -f2)
            awk -v g="$graph" -v n="$nodes" -v h="$hops" -v m="$method" -v he="$heuristic" \
                -v ls="$ls" -v t="$trials" -v out="$out" -v prep="$prep" -v e="$entropy" 'BEGIN {
                split(out, line, "\n")
                optimal = line[1]; sub(/.*found by /, "", optimal); sub(/ of .*/, "", optimal)
                gap = "-"; if (line[1] ~ /mean gap/) { gap = line[1]; sub(/.*mean gap /, "", gap) }
                walks = "-"; seconds = "-"
                if (line[2] ~ /median of/) {
                    walks = line[2]; sub(/.*median of /, "", walks); sub(/ walks.*/, "", walks)
                    seconds = line[2]; sub(/.* and /, "", seconds); sub(/ seconds/, "", seconds)
                }
                printf "| %s | %s | %s | %s | %s | %s | %d %% | %s | %s | %s | %s | %.3f |\n", g, n,
                    h, m, he, ls, 100 * optimal / t, gap, walks, seconds, prep, e
            }'
        done
    done
done
