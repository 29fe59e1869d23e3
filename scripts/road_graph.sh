#!/usr/bin/env bash
# Writes a road-like DIMACS shortest-path file on standard output: a SIDE x
# SIDE grid whose crossings are moved at random by up to a third of a block,
# streets both ways between neighbours with their lengths as distances (in
# metres, blocks of 100), and SIDE * SIDE / 1000 long links, as fast roads
# that cost 60 % of the distance they cover, from a fixed seed. The corners
# are nodes 1 and SIDE * SIDE.
# Usage: scripts/road_graph.sh SIDE [SEED]
set -euo pipefail
side="$1"
seed="${2:-1}"
awk -v side="$side" -v seed="$seed" 'BEGIN {
    srand(seed)
    n = side * side
    for (v = 0; v < n; v++) {
        x[v] = (v % side) * 100 + (rand() - 0.5) * 66
        y[v] = int(v / side) * 100 + (rand() - 0.5) * 66
    }
    links = int(n / 1000)
    streets = 2 * side * (side - 1)
    printf "c road-like graph: %d x %d perturbed grid, %d long links, seed %d\n", side, side, links, seed
    printf "p sp %d %d\n", n, 2 * streets + 2 * links
    for (v = 0; v < n; v++) {
        if (v % side + 1 < side) street(v, v + 1, 1)
        if (v + side < n) street(v, v + side, 1)
    }
    for (k = 0; k < links; k++) {
        a = int(rand() * n)
        b = int(rand() * n)
        street(a, b, 0.6)
    }
}
function street(a, b, factor,    d) {
    d = int(factor * sqrt((x[a] - x[b]) ^ 2 + (y[a] - y[b]) ^ 2)) + 1
    printf "a %d %d %d\na %d %d %d\n", a + 1, b + 1, d, b + 1, a + 1, d
}'
