#!/usr/bin/env python3
"""The manual's tables of the held-out studies, from their trial lines.

Each family (a graph's name before " seed") and configuration gives one
line: the pairs whose trials were optimal 9 times in 10 or more, every
trial optimal, the mean gap above the optimum and the worst pair's, the
median walks to the optimum, the trails' agreement along the optimal path
at the end (of the optimal trials), the learned bound at the anthill over
its distance and the share of visited nodes whose value was exact, and
where a corridor searched, the share of trials whose best walk it gave
last. With changes, each epoch's recovered trials and their median walks.

Usage: scripts/heldout_tables.py LINES.jsonl...
"""

import collections
import json
import statistics
import sys


def family(graph):
    return graph.split(" seed")[0]


def mean(values):
    return statistics.fmean(values) if values else None


def median(values):
    return statistics.median(values) if values else None


def figure(value, form):
    return "-" if value is None else form.format(value)


def main(paths):
    trials = collections.defaultdict(list)
    first_job = {}
    for path in paths:
        with open(path, encoding="utf-8") as lines:
            for text in lines:
                line = json.loads(text)
                key = (family(line["graph"]), line["config"])
                trials[key].append(line)
                first_job[key] = min(first_job.get(key, line["job"]), line["job"])
    # The study's order: its graphs, each with its configurations.
    order = sorted(trials, key=lambda k: first_job[k])
    width = max(len(config) for _, config in order)
    shown = None
    for key in order:
        name, config = key
        if name != shown:
            print(f"\n{name}")
            shown = name
        lines = trials[key]
        by_pair = collections.defaultdict(list)
        for line in lines:
            by_pair[line["graph"]].append(line)
        optimal = [line for line in lines if line["found"] and line["length"] == line["optimum"]]
        gaps = {graph: mean([100.0 * (l["length"] - l["optimum"]) / l["optimum"]
                             for l in group if l["found"]])
                for graph, group in by_pair.items()}
        good = sum(1 for group in by_pair.values()
                   if sum(1 for l in group if l["found"] and l["length"] == l["optimum"])
                   >= 0.9 * len(group))
        walks = median([l["optimum_after"] for l in lines if l["optimum_after"] is not None])
        agreement = mean([l["exact_agreement"] for l in optimal
                          if l.get("exact_agreement") is not None])
        anthill = mean([l["learned_anthill"] for l in lines
                        if l.get("learned_anthill") is not None])
        exact = mean([l["learned_exact"] for l in lines if l.get("learned_exact") is not None])
        corridor = [l["best_from_corridor"] for l in lines if "best_from_corridor" in l]
        row = (f"  {config:<{width}}  pairs {good:>2}/{len(by_pair):<2} "
               f"optimal {len(optimal):>3}/{len(lines):<3} "
               f"gap {figure(mean(list(gaps.values())), '{:.3f}'):>6} % "
               f"worst {figure(max(gaps.values()), '{:.3f}'):>6} % "
               f"walks {figure(walks, '{:.0f}'):>6}  agreement {figure(agreement, '{:.2f}'):>4}"
               f"  bound {figure(anthill, '{:.2f}'):>4} exact {figure(exact, '{:.2f}'):>4}")
        if corridor:
            row += f"  corridor's {figure(mean([1.0 if c else 0.0 for c in corridor]), '{:.2f}')}"
        epochs = [l["recovered_after"] for l in lines if "recovered_after" in l]
        for k in range(max((len(e) for e in epochs), default=0)):
            met = [e[k] for e in epochs if k < len(e)]
            done = [w for w in met if w is not None]
            row += f"  epoch {k + 1}: {len(done)}/{len(met)}, {figure(median(done), '{:.0f}')}"
        print(row)


if __name__ == "__main__":
    main(sys.argv[1:])
