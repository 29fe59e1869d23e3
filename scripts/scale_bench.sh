#!/usr/bin/env bash
# Whole runs on large sparse graphs (4 edges a node, scripts/graph.sh sparse):
# wall time and peak memory (GNU time) of everything but long walks, and of a
# short colony, and the same reading and exact path against NetworkX when
# python3 has it; then a road-like DIMACS file of a million crossings
# (scripts/graph.sh road) read alone and with the exact path, beside the
# yardstick FLOOR (bench/boost_floor.cpp: Boost's CSR graph and Dijkstra,
# nothing else) when it is given, on that file and on its edge list of names.
# Usage: scripts/scale_bench.sh COLONY [FLOOR]
set -euo pipefail
colony="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
floor="${2:-}"
here="$(cd "$(dirname "$0")" && pwd)"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
measure() {  # LABEL COMMAND...: one run's wall time and peak memory
    local label="$1"
    shift
    /usr/bin/time -f "$label: %e s, %M KiB" "$@" > /dev/null 2> "$dir/err" || true
    tail -1 "$dir/err"
}
for n in 30000 100000 1000000; do
    "$here/graph.sh" sparse "$n" 1 > "$dir/g$n.csv"
done
measure "30,000 nodes, --exact --json -n 10" \
    "$colony" --no-matrices --no-draw --exact --json -n 10 -r 0.5 -s 1 "$dir/g30000.csv"
measure "1,000,000 nodes, --exact --json -n 0" \
    "$colony" --no-matrices --no-draw --exact --json -n 0 -r 0.5 -s 1 "$dir/g1000000.csv"
measure "1,000,000 nodes, --exact --json -n 100" \
    "$colony" --no-matrices --no-draw --exact --json -n 100 -r 0.5 -s 1 "$dir/g1000000.csv"
measure "100,000 nodes, read and --exact" \
    "$colony" --no-matrices --no-draw --exact --json -n 0 -r 0.5 -s 1 "$dir/g100000.csv"
if python3 -c 'import networkx' 2> /dev/null; then
    "$here/graph.sh" sparse 100000 1 --edgelist > "$dir/g100000.txt"
    cat > "$dir/nx.py" << 'PY'
import sys, networkx as nx
g = nx.read_weighted_edgelist(sys.argv[1], nodetype=int, create_using=nx.DiGraph)
print(nx.dijkstra_path_length(g, 0, int(sys.argv[2])))
PY
    measure "100,000 nodes, NetworkX read_weighted_edgelist + dijkstra_path_length" \
        python3 "$dir/nx.py" "$dir/g100000.txt" 99999
fi
"$here/graph.sh" road 1000 1 > "$dir/road.gr"
measure "road-like DIMACS, 1,000,000 nodes, 3,998,000 arcs, read" \
    "$colony" --from 1 --to 1000000 --no-draw --json -n 0 -r 0.5 -s 1 "$dir/road.gr"
measure "road-like DIMACS, 1,000,000 nodes, 3,998,000 arcs, read and --exact" \
    "$colony" --from 1 --to 1000000 --no-draw --exact --json -n 0 -r 0.5 -s 1 "$dir/road.gr"
if [ -n "$floor" ]; then
    measure "the same, the yardstick (Boost CSR + Dijkstra to the food)" \
        "$floor" "$dir/road.gr" 1 1000000
    awk '$1 == "a" { print "n" $2 " n" $3 " " $4 }' "$dir/road.gr" > "$dir/road.txt"
    measure "its edge list of names, read and --exact" \
        "$colony" --from n1 --to n1000000 --no-draw --exact --json -n 0 -r 0.5 -s 1 "$dir/road.txt"
    measure "the same, the yardstick" "$floor" --names "$dir/road.txt" n1 n1000000
fi
