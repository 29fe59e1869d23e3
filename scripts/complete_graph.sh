#!/usr/bin/env bash
# Writes a complete directed graph in the classic format on standard output:
# N nodes, the food at N - 1, every pair of distinct nodes an edge of length 1
# to 9, from a fixed seed.
# Usage: scripts/complete_graph.sh N [SEED]
set -euo pipefail
awk -v n="$1" -v seed="${2:-1}" 'BEGIN {
    srand(seed)
    printf "%d 0 %d\n", n, n - 1
    for (v = 0; v < n; v++) for (t = 0; t < n; t++) if (t != v) printf "%d %d %d\n", v, t, 1 + int(rand() * 9)
}'
