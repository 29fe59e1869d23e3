#!/usr/bin/env bash
# Makes the graphs of studies/heldout.json in studies/graphs/heldout/: the
# families of studies/learning.json and two more (Barabási–Albert with 2
# edges a node, Watts–Strogatz with a tenth rewired), each on the generator
# seeds 100 to 109, which no tuning and no figure of the project used before
# it, and two far pairs of each by the pair rule (scripts/graph.sh pairs,
# its seed the graph's). With --study, prints the study's graphs instead, as
# studies/heldout.json lists them, each pair named with its hops and the
# hops of its optimum (by the colony's --exact). With "large", the graphs of
# studies/heldout-large.json instead: the families the colony lost on at
# 20,000 to 50,000 nodes (Barabási–Albert with 2 edges a node,
# Watts–Strogatz with 2 % and 10 % rewired, grids with holes of 100 x 100
# and 200 x 200, planar road-like graphs of 20,000 and 50,000 crossings) on
# seeds 100 and 101. With "changes", those of studies/heldout-changes.json:
# the road-like and planar families on seeds 100 to 104, the first pair of
# each, and three streets of its optimal path (at a quarter, a half and
# three quarters of its way, both directions) closed at 5000 walks and
# opened again at 15000.
# Usage: scripts/heldout_graphs.sh COLONY [--study] [large | changes]
set -euo pipefail
colony="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
study=""
sizes=small
for arg in "${@:2}"; do
    case "$arg" in
    --study) study=1 ;;
    large) sizes=large ;;
    changes) sizes=changes ;;
    esac
done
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
    ba2-20k) "$here/graph.sh" ba 20000 2 "$seed" > "$out/$family-$seed.csv"; echo "$family-$seed.csv" ;;
    ws02-20k) "$here/graph.sh" ws 20000 6 0.02 "$seed" > "$out/$family-$seed.csv"; echo "$family-$seed.csv" ;;
    ws10-20k) "$here/graph.sh" ws 20000 6 0.1 "$seed" > "$out/$family-$seed.csv"; echo "$family-$seed.csv" ;;
    holes100) "$here/graph.sh" holes 100 0.1 "$seed" > "$out/$family-$seed.csv"; echo "$family-$seed.csv" ;;
    holes200) "$here/graph.sh" holes 200 0.1 "$seed" > "$out/$family-$seed.csv"; echo "$family-$seed.csv" ;;
    delaunay20k | delaunay50k)
        local n=20000
        [ "$family" = delaunay20k ] || n=50000
        "$here/graph.sh" delaunay "$n" "$seed" "$out/$family-$seed.co" > "$out/$family-$seed.gr"
        echo "$family-$seed.gr"
        ;;
    esac
}

declare -A title=([ba3]="scale-free m=3" [ba2]="scale-free m=2" [ws05]="small-world p=0.05"
    [ws10]="small-world p=0.1" [holes]="grid with holes 70x70" [road]="road-like 4900"
    [delaunay]="planar road-like 5000" [ba2-20k]="scale-free 20k m=2"
    [ws02-20k]="small-world 20k p=0.02" [ws10-20k]="small-world 20k p=0.1"
    [holes100]="grid with holes 100x100" [holes200]="grid with holes 200x200"
    [delaunay20k]="planar road-like 20k" [delaunay50k]="planar road-like 50k")
families="ba3 ba2 ws05 ws10 holes road delaunay"
seeds=$(seq 100 109)
pairs=2
if [ "$sizes" = large ]; then
    families="ba2-20k ws02-20k ws10-20k holes100 holes200 delaunay20k delaunay50k"
    seeds="100 101"
elif [ "$sizes" = changes ]; then
    families="road delaunay"
    seeds=$(seq 100 104)
    pairs=1
fi

# close FILE FROM TO NODES...: the changes file of the pair's optimal path.
close_streets() {
    local file=$1 from=$2 to=$3
    shift 3
    local nodes=("$@") hops=$(($# - 1)) closed="" opened=""
    for at in $((hops / 4)) $((hops / 2)) $((hops * 3 / 4)); do
        local u=${nodes[$at]} v=${nodes[$((at + 1))]}
        while read -r a b length; do
            closed+="5000 $a $b closed"$'\n'
            opened+="15000 $a $b $length"$'\n'
        done < <(awk -v u="$u" -v v="$v" \
            '$1 == "a" && (($2 == u && $3 == v) || ($2 == v && $3 == u)) { print $2, $3, $4 }' "$file")
    done
    printf '# Three streets of the optimal path from %s to %s: closed, then opened again.\n%s%s' \
        "$from" "$to" "$closed" "$opened"
}
entries=()
for family in $families; do
    for seed in $seeds; do
        file=$(make_graph "$family" "$seed")
        [ -n "$study" ] || continue
        co=""
        [ "${file##*.}" = gr ] && co="${file%.gr}.co"
        while read -r from to hops; do
            args=("$out/$file" --from "$from" --to "$to")
            [ -z "$co" ] || args+=(--coordinates "$out/$co")
            path=$("$colony" "${args[@]}" --no-draw --method lrta -n 0 -s 1 --exact --json |
                python3 -c 'import json, sys; print(*json.load(sys.stdin)["exact"]["names"])')
            read -r -a nodes <<< "$path"
            optimum=$((${#nodes[@]} - 1))
            entry="{\"name\": \"${title[$family]} seed $seed $from-$to ($hops hops, optimum $optimum)\", \"file\": \"graphs/heldout/$file\""
            [ -z "$co" ] || entry+=", \"coordinates\": \"graphs/heldout/$co\""
            entry+=", \"from\": $from, \"to\": $to"
            if [ "$sizes" = changes ]; then
                close_streets "$out/$file" "$from" "$to" "${nodes[@]}" > "$out/${file%.*}.changes"
                entry+=", \"changes\": \"graphs/heldout/${file%.*}.changes\""
            fi
            entries+=("$entry}")
        done < <("$here/graph.sh" pairs "$out/$file" "$pairs" "$seed")
    done
done
if [ -n "$study" ]; then
    printf '%s\n' "${entries[@]}" | sed '$!s/$/,/; s/^/    /'
else
    echo "$out"
fi
