#!/usr/bin/env bash
# Writes a sparse random graph in the classic format on standard output: N
# nodes, the food at N - 1, a chain 0 -> 1 -> ... -> N - 1 and three more edges
# from every node to nodes drawn at random, lengths 1 to 9, from a fixed seed.
# With --edgelist, the same edges as "FROM TO LENGTH" lines without the header
# (what NetworkX's read_weighted_edgelist reads).
# Usage: scripts/sparse_graph.sh N [SEED] [--edgelist]
set -euo pipefail
n="$1"
seed="${2:-1}"
header=1
[ "${3:-}" = "--edgelist" ] && header=0
awk -v n="$n" -v seed="$seed" -v header="$header" 'BEGIN {
    srand(seed)
    if (header) printf "%d 0 %d\n", n, n - 1
    for (v = 0; v < n; v++) {
        if (v + 1 < n) printf "%d %d %d\n", v, v + 1, 1 + int(rand() * 9)
        for (k = 0; k < 3; k++) printf "%d %d %d\n", v, int(rand() * n), 1 + int(rand() * 9)
    }
}'
