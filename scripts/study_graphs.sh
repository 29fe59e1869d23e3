#!/usr/bin/env bash
# Makes the graphs of studies/*.json in studies/graphs/ (scripts/graph.sh,
# fixed seeds): those of learning.json too (scale-free, small-world, grids
# with holes, road-like and planar road-like graphs of 5,000 to 40,000
# nodes), and the changes of studies/changes.json: three streets of
# each road graph's far pair's optimal path (at a quarter, a half and three
# quarters of its way, both directions) closed at 5000 walks and opened
# again at 15000.
# Usage: scripts/study_graphs.sh COLONY
set -euo pipefail
colony="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
here="$(cd "$(dirname "$0")" && pwd)"
out="$here/../studies/graphs"
mkdir -p "$out"
"$here/graph.sh" geometric 200 0.15 1 > "$out/geometric200.csv"
"$here/graph.sh" grid 20 2 > "$out/grid20x20.csv"
"$here/graph.sh" grid 50 3 > "$out/grid50x50.csv"
"$here/graph.sh" layered 10 10 4 > "$out/layered10x10.csv"
"$here/graph.sh" planted 1000 5 > "$out/planted1000.csv"
"$here/graph.sh" complete 100 6 100 > "$out/complete100.csv"
"$here/graph.sh" planted 10000 7 > "$out/planted10000.csv"
"$here/graph.sh" ba 5000 3 41 > "$out/ba5000.csv"
"$here/graph.sh" ws 5000 6 0.05 42 > "$out/ws5000.csv"
"$here/graph.sh" holes 70 0.1 43 > "$out/holes70x70.csv"
"$here/graph.sh" road 70 44 "$out/road4900.co" > "$out/road4900.gr"
export COLONY_DELAUNAY="${COLONY_DELAUNAY:-$(dirname "$colony")/colony_delaunay}"
"$here/graph.sh" delaunay 5000 45 "$out/delaunay5000.co" > "$out/delaunay5000.gr"
"$here/graph.sh" ba 20000 3 51 > "$out/ba20k.csv"
"$here/graph.sh" ws 20000 6 0.05 52 > "$out/ws20k.csv"
"$here/graph.sh" holes 200 0.1 53 > "$out/holes200x200.csv"
"$here/graph.sh" delaunay 20000 55 "$out/delaunay20k.co" > "$out/delaunay20k.gr"
# The road graphs and their far pairs (the crossings nearest two corners).
for road in "road3600 60 31 123 3479" "road10k 100 32 304 9697"; do
    read -r name side seed from to <<< "$road"
    "$here/graph.sh" road "$side" "$seed" "$out/$name.co" > "$out/$name.gr"
    path=$("$colony" "$out/$name.gr" --coordinates "$out/$name.co" --from "$from" --to "$to" \
        --no-draw --method mmas -n 1 -s 1 --exact --json |
        grep -o '"exact":{[^}]*}' | grep -o '"names":\[[^]]*\]' | tr -cd '0-9,' | tr ',' ' ')
    read -r -a nodes <<< "$path"
    hops=$((${#nodes[@]} - 1))
    closed=""
    opened=""
    for at in $((hops / 4)) $((hops / 2)) $((hops * 3 / 4)); do
        u=${nodes[$at]}
        v=${nodes[$((at + 1))]}
        while read -r a b length; do
            closed+="5000 $a $b closed"$'\n'
            opened+="15000 $a $b $length"$'\n'
        done < <(awk -v u="$u" -v v="$v" \
            '$1 == "a" && (($2 == u && $3 == v) || ($2 == v && $3 == u)) { print $2, $3, $4 }' \
            "$out/$name.gr")
    done
    printf '# Three streets of the optimal path from %s to %s: closed, then opened again.\n%s%s' \
        "$from" "$to" "$closed" "$opened" > "$out/$name.changes"
done
echo "$out"
