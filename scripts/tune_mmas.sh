#!/usr/bin/env bash
# Tunes mmas with irace on training road-like graphs, then runs the tuned
# configuration against the default in a study on held-out graphs of the
# same kinds: the manual's "Tuning with irace". Every seed is fixed.
#
#   scripts/tune_mmas.sh COLONY DIR [BUDGET]
#
# COLONY: the program; DIR: a new directory for the graphs, irace's files,
# the study and its lines; BUDGET: irace's runs (default 1500), of 1000
# walks each, on every core.
set -euo pipefail

colony=$(realpath "$1")
dir=$2
budget=${3:-1500}
here=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$dir"
cd "$dir"

# Training: four perturbed grids of 40 x 40 crossings with their long links;
# held out: three more of them and one of 50 x 50.
: >instances.txt
for seed in 1 2 3 4; do
    bash "$here/scripts/graph.sh" road 40 "$seed" "train$seed.co" >"train$seed.gr"
    echo "train$seed.gr --from 1 --to 1600 --coordinates train$seed.co" >>instances.txt
done
for seed in 21 22 23; do
    bash "$here/scripts/graph.sh" road 40 "$seed" "grid$seed.co" >"grid$seed.gr"
done
bash "$here/scripts/graph.sh" road 50 24 grid24.co >grid24.gr

cp "$here/tuning/target-runner" "$here/tuning/scenario.txt" .
"$colony" --irace-parameters mmas >parameters.txt
mkdir -p bin
ln -sf "$colony" bin/colony
irace="$(Rscript -e 'cat(system.file(package = "irace"))')/bin/irace"
PATH="$PWD/bin:$PATH" WALKS=1000 "$irace" --scenario scenario.txt --max-experiments "$budget" \
    --parallel "$(nproc)" --seed 1 >irace.log
# The best configuration, as irace's last list of command lines gives it.
best=$(awk '/^# Best configurations as commandlines/ { getline; print; exit }' irace.log |
    cut -d' ' -f2- | sed 's/^ *//')
echo "tuned: $best"

# The study: the default mmas, the manual's own choice for road graphs (the
# goal and the local search) and the tuned one, 20 trials of 1000 walks.
python3 - "$best" >study.json <<'EOF'
import json, sys
tuned = {"name": "mmas tuned", "method": "mmas"}
for word in sys.argv[1].split():
    key, _, value = word[2:].partition("=")
    key = key.replace("-", "_")
    if key == "method":
        continue
    if value in ("true", "false"):
        if value == "true":
            tuned[key] = True
        continue
    try:
        tuned[key] = int(value)
    except ValueError:
        try:
            tuned[key] = float(value)
        except ValueError:
            tuned[key] = value
graphs = [{"name": name, "file": name + ".gr", "from": 1, "to": to, "coordinates": name + ".co"}
          for name, to in (("grid21", 1600), ("grid22", 1600), ("grid23", 1600), ("grid24", 2500))]
print(json.dumps({"graphs": graphs,
                  "configs": [{"name": "mmas default", "method": "mmas"},
                              {"name": "mmas goal ls", "method": "mmas", "heuristic": "goal",
                               "local_search": True},
                              tuned],
                  "walks": 1000, "trials": 20}, indent=1))
EOF
"$colony" --study study.json --output held_out.jsonl
"$colony" --merge --wide held_out.jsonl
"$colony" --merge --json held_out.jsonl >held_out.json
