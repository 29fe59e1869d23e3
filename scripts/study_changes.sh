#!/usr/bin/env bash
# A network that changes under the colony: on road-like graphs with
# positions (scripts/graph.sh road), a far pair's optimal path loses three
# of its roads (both directions) at CLOSE walks, and gets them back at OPEN
# walks (defaults 5000 and 15000, of WALKS = 20000), TRIALS trials (default
# 10) of every method, plain and with --heuristic goal --local-search, each
# keeping its trails and with --restart-on-change. --stop-at-optimum ends a
# trial once the last epoch's optimum is found. Prints a Markdown table: the
# share of trials that reached each epoch's optimum (before the closing,
# after it, after the reopening) and the median walks they took from the
# change.
#
# Usage: scripts/study_changes.sh COLONY [TRIALS] [WALKS] [SIZES] [SEED]
#   SIZES: "small" (default: road 60 x 60 and 100 x 100) or "large" (road
#   316 x 316, about 100,000 nodes: the goal and the local search alone);
#   SEED: the first graph's seed (default 31), the next graph's SEED + 1
set -euo pipefail
colony="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
trials="${2:-10}"
walks="${3:-20000}"
sizes="${4:-small}"
seed="${5:-31}"
close=$((walks / 4))
open=$((walks * 3 / 4))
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

if [ "$sizes" = large ]; then
    "$here/graph.sh" road 316 "$seed" "$dir/road100k.co" > "$dir/road100k.gr"
    graphs=(road100k)
    configs=("mmas goal" "acs goal" "ras goal")
else
    "$here/graph.sh" road 60 "$seed" "$dir/road3600.co" > "$dir/road3600.gr"
    "$here/graph.sh" road 100 $((seed + 1)) "$dir/road10k.co" > "$dir/road10k.gr"
    graphs=(road3600 road10k)
    configs=()
    for method in as eas ras mmas acs; do
        configs+=("$method length" "$method goal")
    done
fi

echo "| Graph | Nodes | Hops | Method | Heuristic, LS | Trails | Optimal before | Recovered after the closing | Median walks | Recovered after the reopening | Median walks |"
echo "|---|---|---|---|---|---|---|---|---|---|---|"
for graph in "${graphs[@]}"; do
    file="$dir/$graph.gr"
    co="$dir/$graph.co"
    nodes=$(awk '$1 == "p" { print $3; exit }' "$file")
    from=$(nearest "$co" 0.03 0.03)
    to=$(nearest "$co" 0.97 0.97)
    base=("$file" --coordinates "$co" --from "$from" --to "$to" --no-draw)
    # The optimal path's nodes, and three of its roads: at a quarter, half
    # and three quarters of the way, closed both ways and reopened.
    path=$("$colony" "${base[@]}" --method mmas -n 1 -s 1 --exact --json |
        grep -o '"exact":{[^}]*}' | grep -o '"names":\[[^]]*\]' | tr -cd '0-9,' | tr ',' ' ')
    read -r -a hops_nodes <<< "$path"
    hops=$((${#hops_nodes[@]} - 1))
    : > "$dir/changes.txt"
    for at in $((hops / 4)) $((hops / 2)) $((hops * 3 / 4)); do
        u=${hops_nodes[$at]}
        v=${hops_nodes[$((at + 1))]}
        awk -v u="$u" -v v="$v" -v c="$close" -v o="$open" '
            $1 == "a" && (($2 == u && $3 == v) || ($2 == v && $3 == u)) {
                closed = closed c " " $2 " " $3 " closed\n"
                opened = opened o " " $2 " " $3 " " $4 "\n"
            }
            END { printf "%s", closed > "/dev/stderr"; printf "%s", opened }' "$file" \
            2>> "$dir/closed.txt" >> "$dir/opened.txt"
    done
    cat "$dir/closed.txt" "$dir/opened.txt" > "$dir/changes.txt"
    rm -f "$dir/closed.txt" "$dir/opened.txt"
    for config in "${configs[@]}"; do
        read -r method heuristic <<< "$config"
        args=(--method "$method" -n "$walks" --trials "$trials" -s 1 --stop-at-optimum
            --changes "$dir/changes.txt")
        label="length"
        if [ "$heuristic" = goal ]; then
            args+=(--heuristic goal --local-search)
            label="goal, ls"
        fi
        for trails in kept restarted; do
            extra=()
            [ "$trails" = restarted ] && extra=(--restart-on-change)
            out=$("$colony" "${base[@]}" "${args[@]}" "${extra[@]}" | tail -3)
            awk -v g="$graph" -v n="$nodes" -v h="$hops" -v m="$method" -v he="$label" \
                -v tr="$trails" -v t="$trials" -v out="$out" 'BEGIN {
                split(out, line, "\n")
                # an ant walked a path in T of T trials, the optimum in K, ...
                before = line[1]; sub(/.*the optimum in /, "", before); sub(/[,].*/, "", before)
                for (k = 2; k <= 3; ++k) {
                    share[k] = line[k]; sub(/.*recovered in /, "", share[k]); sub(/ of .*/, "", share[k])
                    median[k] = "-"
                    if (line[k] ~ /median of/) {
                        median[k] = line[k]; sub(/.*median of /, "", median[k]); sub(/ walks.*/, "", median[k])
                    }
                }
                printf "| %s | %s | %s | %s | %s | %s | %d %% | %d %% | %s | %d %% | %s |\n", g, n, h, m,
                    he, tr, 100 * before / t, 100 * share[2] / t, median[2], 100 * share[3] / t,
                    median[3]
            }'
        done
    done
done
