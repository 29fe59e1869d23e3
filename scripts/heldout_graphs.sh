#!/usr/bin/env bash
# Makes the graphs of studies/heldout.json in studies/graphs/heldout/: the
# families of studies/learning.json and two more (Barabási–Albert with 2
# edges a node, Watts–Strogatz with a tenth rewired), each on the generator
# seeds 100 to 109, which no tuning and no figure of the project used before
# it, and two far pairs of each by the pair rule (scripts/graph.sh pairs,
# its seed the graph's). With --study, prints the study's graphs instead, as
# studies/heldout.json lists them, each pair named with its hops and the
# hops of its optimum (by the colony's --exact).
# Usage: scripts/heldout_graphs.sh COLONY [--study]
set -euo pipefail
colony="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
study="${2:-}"
here="$(cd "$(dirname "$0")" && pwd)"
out="$here/../studies/graphs/heldout"
mkdir -p "$out"
export COLONY_DELAUNAY="${COLONY_DELAUNAY:-$(dirname "$colony")/colony_delaunay}"

# make FAMILY SEED: the graph's file in $out, its name on standard output.
make_graph() {
    local family=$1 seed=$2
    case "$family" in
    ba3) "$here/graph.sh" ba 5000 3 "$seed" > "$out/ba3-$seed.csv"; echo "ba3-$seed.csv" ;;
    ba2) "$here/graph.sh" ba 5000 2 "$seed" > "$out/ba2-$seed.csv"; echo "ba2-$seed.csv" ;;
    ws05) "$here/graph.sh" ws 5000 6 0.05 "$seed" > "$out/ws05-$seed.csv"; echo "ws05-$seed.csv" ;;
    ws10) "$here/graph.sh" ws 5000 6 0.1 "$seed" > "$out/ws10-$seed.csv"; echo "ws10-$seed.csv" ;;
    holes) "$here/graph.sh" holes 70 0.1 "$seed" > "$out/holes-$seed.csv"; echo "holes-$seed.csv" ;;
    road)
        "$here/graph.sh" road 70 "$seed" "$out/road-$seed.co" > "$out/road-$seed.gr"
        echo "road-$seed.gr"
        ;;
    delaunay)
        "$here/graph.sh" delaunay 5000 "$seed" "$out/delaunay-$seed.co" > "$out/delaunay-$seed.gr"
        echo "delaunay-$seed.gr"
        ;;
    esac
}

declare -A title=([ba3]="scale-free m=3" [ba2]="scale-free m=2" [ws05]="small-world p=0.05"
    [ws10]="small-world p=0.1" [holes]="grid with holes 70x70" [road]="road-like 4900"
    [delaunay]="planar road-like 5000")
entries=()
for family in ba3 ba2 ws05 ws10 holes road delaunay; do
    for seed in $(seq 100 109); do
        file=$(make_graph "$family" "$seed")
        [ -n "$study" ] || continue
        co=""
        [ "${file##*.}" = gr ] && co="${file%.gr}.co"
        while read -r from to hops; do
            args=("$out/$file" --from "$from" --to "$to")
            [ -z "$co" ] || args+=(--coordinates "$out/$co")
            optimum=$("$colony" "${args[@]}" --no-draw --method lrta -n 0 -s 1 --exact --json |
                python3 -c 'import json, sys; print(len(json.load(sys.stdin)["exact"]["nodes"]) - 1)')
            entry="{\"name\": \"${title[$family]} seed $seed $from-$to ($hops hops, optimum $optimum)\", \"file\": \"graphs/heldout/$file\""
            [ -z "$co" ] || entry+=", \"coordinates\": \"graphs/heldout/$co\""
            entries+=("$entry, \"from\": $from, \"to\": $to}")
        done < <("$here/graph.sh" pairs "$out/$file" 2 "$seed")
    done
done
if [ -n "$study" ]; then
    printf '%s\n' "${entries[@]}" | sed '$!s/$/,/; s/^/    /'
else
    echo "$out"
fi
