#!/usr/bin/env bash
# Writes a graph of one kind on standard output, the same for the same
# arguments (awk's generator from a fixed seed): the graphs of the study, the
# benchmarks and the manual's figures. In the classic format unless said.
#
#   sparse N [SEED] [--edgelist]  N nodes, the food at N - 1, a chain 0 -> 1 -> ...
#                                 -> N - 1 and three more edges from every node to
#                                 nodes drawn at random, lengths 1 to 9; with
#                                 --edgelist, "FROM TO LENGTH" lines without the
#                                 header (what NetworkX's read_weighted_edgelist reads)
#   complete N [SEED] [MAX]       every pair of distinct nodes, lengths 1 to MAX (9)
#   road SIDE [SEED] [CO_FILE]    DIMACS: a SIDE x SIDE grid whose crossings are
#                                 moved at random by up to a third of a block,
#                                 streets both ways between neighbours with their
#                                 lengths as distances (metres, blocks of 100), and
#                                 SIDE * SIDE / 1000 long links, fast roads that cost
#                                 60 % of the distance they cover; the corners are
#                                 nodes 1 and SIDE * SIDE; with CO_FILE, the
#                                 crossings' positions (metres) as a DIMACS
#                                 coordinate file there
#   geometric N R SEED            N points in the unit square, both ways between
#                                 any two closer than R, lengths 1 + 100 * distance
#                                 rounded; from point 0 to the point farthest from it
#   points N K SEED CO_FILE       DIMACS: N points at random in a square of side
#                                 100 * sqrt(N) (metres), each joined both ways to
#                                 its K nearest (among those of its 5 x 5 cells of
#                                 side 100), lengths the distances rounded up; the
#                                 points' positions as a coordinate file at CO_FILE
#   grid W SEED                   W x W grid, both ways between neighbours, lengths
#                                 1 to 9; corner to corner
#   layered L W SEED              L layers of W nodes, every node of a layer to every
#                                 node of the next, lengths 1 to 20; node 0 before
#                                 the first layer, the food after the last
#   planted N SEED                N nodes, 3 random edges each of length 5 to 20 and
#                                 a chain 0 1 ... N-1 of the same lengths, and a
#                                 planted route of 10 edges of length 1 through
#                                 random nodes
#   ba N M SEED                   Barabási–Albert: a clique of M + 1 nodes, then each
#                                 node joined to M others drawn by their degree;
#                                 both ways, lengths 1 to 9; from node 0 to the
#                                 node farthest from it in edges (the lowest such)
#   ws N K P SEED                 Watts-Strogatz: a ring, each node joined to its K
#                                 nearest (K even), each edge moved with chance P
#                                 to a node drawn at random; both ways, lengths 1 to
#                                 9; from node 0 to the node farthest in edges
#   holes W Q SEED                W x W grid as grid's, each street (both its ways)
#                                 removed with chance Q; corner to corner
#   delaunay N SEED CO_FILE [REMOVED [ONE_WAY]]
#                                 DIMACS: planar road-like, the Delaunay triangulation
#                                 of N crossings at random in a square of side
#                                 100 * sqrt(N) (metres), streets both ways with their
#                                 lengths as distances rounded up, a share REMOVED
#                                 (0.05) of them left out and ONE_WAY (0.05) one way
#                                 (either way); the corners are nodes 1 and N; the
#                                 positions as a coordinate file at CO_FILE (the tool
#                                 colony_delaunay of the build, or $COLONY_DELAUNAY)
#   pairs GRAPH COUNT SEED        the pair rule, which picks a graph's far pairs for
#                                 a study without a hand's choice: 60 sources drawn
#                                 at random (awk's generator from SEED, the lowest
#                                 numbers left out: the oldest hubs of ba, a grid's
#                                 corner), every node's hops from each along the
#                                 file's edges, and the 99th percentile of all those
#                                 hops; of each source in the order drawn, the
#                                 lowest node at that many hops, until COUNT pairs:
#                                 "FROM TO HOPS" lines, by the file's numbers (a
#                                 classic file's or a DIMACS graph's)
#
# Usage: scripts/graph.sh KIND ARGS...
set -euo pipefail
# What ba and ws share in awk: link(a, b) joins two nodes both ways (false
# when they are one node or joined already), and finish(n) writes the graph
# from node 0 to the node farthest from it in edges (the lowest such).
linked='
        function link(a, b) {
        if (a == b || ((a, b) in has)) return 0
        has[a, b] = 1; has[b, a] = 1
        out[++edges] = a " " b " " (1 + int(rand() * 9)); out[++edges] = b " " a " " (1 + int(rand() * 9))
        nb[a, deg[a]++] = b; nb[b, deg[b]++] = a
        return 1
    }
    function finish(n,   head, tail, v, k, u, far) {
        for (v = 0; v < n; v++) hop[v] = -1
        hop[0] = 0; queue[0] = 0; head = 0; tail = 1; far = 0
        while (head < tail) {
            v = queue[head++]
            if (hop[v] > hop[far] || (hop[v] == hop[far] && v < far)) far = v
            for (k = 0; k < deg[v]; k++) { u = nb[v, k]; if (hop[u] < 0) { hop[u] = hop[v] + 1; queue[tail++] = u } }
        }
        printf "%d 0 %d\n", n, far
        for (k = 1; k <= edges; k++) print out[k]
    }
'
kind="${1:-}"
shift || true
case "$kind" in
pairs)
    awk -v count="$2" -v seed="$3" '
    NR == 1 && $1 != "c" && $1 != "p" { n = $1; base = 0; next }  # a classic header
    $1 == "c" { next }
    $1 == "p" && $2 == "sp" { n = $3; base = 1; next }
    $1 == "a" { link($2, $3); next }
    base == 0 && NF >= 3 && $1 != $2 { link($1, $2) }
    function link(a, b) { nb[a, deg[a]++] = b }
    function hops(source,   head, tail, v, k, u) {
        split("", hop)
        hop[source] = 0; queue[0] = source; head = 0; tail = 1
        while (head < tail) {
            v = queue[head++]
            for (k = 0; k < deg[v]; k++) {
                u = nb[v, k]
                if (!(u in hop)) { hop[u] = hop[v] + 1; queue[tail++] = u }
            }
        }
    }
    END {
        srand(seed)
        low = base + int(n / 100)  # the lowest-numbered hundredth: the oldest hubs of ba, a corner
        for (drawn = 0; drawn < 60 && drawn < n - low; ) {
            v = low + int(rand() * (n - low))
            if (v in chosen) continue
            chosen[v] = 1; source[drawn++] = v
            hops(v)
            for (u in hop) if (u != v) { ++seen[hop[u]]; ++all }
        }
        for (h = 1; total < 0.99 * all; h++) { total += seen[h]; p = h }
        for (k = 0; k < drawn && printed < count; k++) {
            hops(source[k])
            for (v = base; v < n + base; v++) if ((v in hop) && hop[v] == p) { print source[k], v, p; printed++; break }
        }
    }' "$1"
    ;;
delaunay)
    tool="${COLONY_DELAUNAY:-$(dirname "$0")/../build/release/colony_delaunay}"
    [ -x "$tool" ] || { echo "graph.sh: $tool not built (make)" >&2; exit 2; }
    "$tool" "$@"
    ;;
sparse)
    header=1
    [ "${3:-}" = "--edgelist" ] && header=0
    awk -v n="$1" -v seed="${2:-1}" -v header="$header" 'BEGIN {
        srand(seed)
        if (header) printf "%d 0 %d\n", n, n - 1
        for (v = 0; v < n; v++) {
            if (v + 1 < n) printf "%d %d %d\n", v, v + 1, 1 + int(rand() * 9)
            for (k = 0; k < 3; k++) printf "%d %d %d\n", v, int(rand() * n), 1 + int(rand() * 9)
        }
    }'
    ;;
complete)
    awk -v n="$1" -v seed="${2:-1}" -v max="${3:-9}" 'BEGIN {
        srand(seed)
        printf "%d 0 %d\n", n, n - 1
        for (a = 0; a < n; a++) for (b = 0; b < n; b++) if (a != b) printf "%d %d %d\n", a, b, 1 + int(rand() * max)
    }'
    ;;
road)
    awk -v side="$1" -v seed="${2:-1}" -v co="${3:-}" 'BEGIN {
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
        if (co != "") {
            printf "c crossings of the road-like graph, metres\np aux sp co %d\n", n > co
            for (v = 0; v < n; v++) printf "v %d %d %d\n", v + 1, int(x[v] + 0.5), int(y[v] + 0.5) > co
        }
    }
    function street(a, b, factor,    d) {
        d = int(factor * sqrt((x[a] - x[b]) ^ 2 + (y[a] - y[b]) ^ 2)) + 1
        printf "a %d %d %d\na %d %d %d\n", a + 1, b + 1, d, b + 1, a + 1, d
    }'
    ;;
geometric)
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
    ;;
points)
    awk -v n="$1" -v k="$2" -v seed="$3" -v co="$4" 'BEGIN {
        srand(seed)
        side = int(sqrt(n) + 0.999999)
        for (v = 0; v < n; v++) {
            x[v] = rand() * side * 100
            y[v] = rand() * side * 100
            cell = int(x[v] / 100) * side + int(y[v] / 100)
            members[cell] = members[cell] " " v
        }
        # Each point s K nearest, as " a b c ", nearest first.
        for (v = 0; v < n; v++) {
            cx = int(x[v] / 100)
            cy = int(y[v] / 100)
            found = 0
            for (i = cx - 2; i <= cx + 2; i++) for (j = cy - 2; j <= cy + 2; j++) {
                if (i < 0 || j < 0 || i >= side || j >= side) continue
                count = split(members[i * side + j], list, " ")
                for (t = 1; t <= count; t++) {
                    w = list[t] + 0
                    if (w == v) continue
                    d = (x[v] - x[w]) ^ 2 + (y[v] - y[w]) ^ 2
                    # Insertion into the K nearest so far.
                    if (found < k) found++
                    else if (d >= best_d[found]) continue
                    p = found
                    while (p > 1 && best_d[p - 1] > d) { best_d[p] = best_d[p - 1]; best_w[p] = best_w[p - 1]; p-- }
                    best_d[p] = d
                    best_w[p] = w
                }
            }
            text = " "
            for (t = 1; t <= found; t++) text = text best_w[t] " "
            near[v] = text
        }
        # An edge once for each pair, both ways.
        edges = 0
        for (v = 0; v < n; v++) {
            count = split(near[v], list, " ")
            for (t = 1; t <= count; t++) {
                w = list[t] + 0
                if (index(near[w], " " v " ") > 0 && w < v) continue
                from[edges] = v
                to[edges] = w
                edges++
            }
        }
        printf "c random geometric graph: %d points, %d nearest, seed %d\n", n, k, seed
        printf "p sp %d %d\n", n, 2 * edges
        for (e = 0; e < edges; e++) {
            a = from[e]
            b = to[e]
            d = sqrt((x[a] - x[b]) ^ 2 + (y[a] - y[b]) ^ 2)
            d = d == int(d) ? d : int(d) + 1
            if (d < 1) d = 1
            printf "a %d %d %d\na %d %d %d\n", a + 1, b + 1, d, b + 1, a + 1, d
        }
        printf "c positions of the random geometric graph, metres\np aux sp co %d\n", n > co
        for (v = 0; v < n; v++) printf "v %d %.0f %.0f\n", v + 1, x[v], y[v] > co
    }'
    ;;
grid)
    awk -v w="$1" -v seed="$2" 'BEGIN {
        srand(seed)
        printf "%d 0 %d\n", w * w, w * w - 1
        for (r = 0; r < w; r++) for (c = 0; c < w; c++) {
            v = r * w + c
            if (c + 1 < w) { printf "%d %d %d\n", v, v + 1, 1 + int(rand() * 9); printf "%d %d %d\n", v + 1, v, 1 + int(rand() * 9) }
            if (r + 1 < w) { printf "%d %d %d\n", v, v + w, 1 + int(rand() * 9); printf "%d %d %d\n", v + w, v, 1 + int(rand() * 9) }
        }
    }'
    ;;
layered)
    awk -v l="$1" -v w="$2" -v seed="$3" 'BEGIN {
        srand(seed)
        n = l * w + 2
        printf "%d 0 %d\n", n, n - 1
        for (k = 0; k < w; k++) printf "0 %d %d\n", 1 + k, 1 + int(rand() * 20)
        for (layer = 0; layer + 1 < l; layer++) for (a = 0; a < w; a++) for (b = 0; b < w; b++)
            printf "%d %d %d\n", 1 + layer * w + a, 1 + (layer + 1) * w + b, 1 + int(rand() * 20)
        for (k = 0; k < w; k++) printf "%d %d %d\n", 1 + (l - 1) * w + k, n - 1, 1 + int(rand() * 20)
    }'
    ;;
planted)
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
    ;;
ba)
    awk -v n="$1" -v m="$2" -v seed="$3" "$linked"'
    BEGIN {
        srand(seed)
        for (a = 0; a <= m; a++) for (b = a + 1; b <= m; b++) { link(a, b); ends[++pool] = a; ends[++pool] = b }
        for (v = m + 1; v < n; v++) {
            for (got = 0; got < m;) {
                u = ends[1 + int(rand() * pool)]
                if (link(v, u)) { got++; ends[++pool] = u; ends[++pool] = v }
            }
        }
        finish(n)
    }'
    ;;
ws)
    awk -v n="$1" -v k="$2" -v p="$3" -v seed="$4" "$linked"'
    BEGIN {
        srand(seed)
        for (v = 0; v < n; v++) for (j = 1; j <= k / 2; j++) {
            u = (v + j) % n
            if (rand() < p) { do { u = int(rand() * n) } while (u == v || ((v, u) in has)) }
            link(v, u)
        }
        finish(n)
    }'
    ;;
holes)
    awk -v w="$1" -v q="$2" -v seed="$3" 'BEGIN {
        srand(seed)
        printf "%d 0 %d\n", w * w, w * w - 1
        for (r = 0; r < w; r++) for (c = 0; c < w; c++) {
            v = r * w + c
            if (c + 1 < w && rand() >= q) { printf "%d %d %d\n", v, v + 1, 1 + int(rand() * 9); printf "%d %d %d\n", v + 1, v, 1 + int(rand() * 9) }
            if (r + 1 < w && rand() >= q) { printf "%d %d %d\n", v, v + w, 1 + int(rand() * 9); printf "%d %d %d\n", v + w, v, 1 + int(rand() * 9) }
        }
    }'
    ;;
*)
    echo "usage: scripts/graph.sh sparse|complete|road|geometric|points|grid|layered|planted|ba|ws|holes ARGS..." >&2
    exit 2
    ;;
esac
