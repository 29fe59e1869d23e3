"""Ant colony shortest paths for NetworkX graphs and edge lists.

    >>> import colony, networkx as nx
    >>> answer = colony.run(nx.les_miserables_graph(), "Myriel", "Napoleon",
    ...                     method="mmas", exact=True, seed=1)
    >>> answer["best_path"]["nodes"], answer["exact"]["cost"]
    (['Myriel', 'Napoleon'], 1.0)

run() gives the dict the program's --json prints, with every path as the
caller's own nodes; trials() gives --trials' document; read() reads any
graph file the program reads into a NetworkX graph. The settings are the
command line's, by their study names (alpha=1.5, colony_size=20, ...), and are
checked by its rules: a bad one raises ValueError with its message.
"""

import json
import os
import tempfile
import threading
import warnings

from . import _colony
from ._colony import Graph

__all__ = ["run", "trials", "read", "Graph", "settings"]

# The run's own settings beyond the configuration's, each with its kind.
_RUN_SETTINGS = {
    "time_limit": "value",
    "stop_at_optimum": "flag",
    "threads": "value",
    "jobs": "value",
}


def settings():
    """The settings run() and trials() take as keywords, each 'flag', 'toggle' (a
    flag whose False is given too, as learn=False gives --no-learn) or 'value'."""
    table = dict(_colony.settings())
    table.update(_RUN_SETTINGS)
    return table


def _option(key):
    return "--" + key.replace("_", "-")


def _arguments(method, walks, seed, exact, heuristic, local_search, given):
    table = settings()
    arguments = ["--json", "--no-draw"]
    named = {"method": method, "heuristic": heuristic, "local_search": local_search}
    for key, value in list(named.items()) + list(given.items()):
        if key not in table:
            raise TypeError(f"{key!r} is not a setting (settings() lists them)")
        if value is None:
            continue
        if table[key] in ("flag", "toggle"):
            if not isinstance(value, bool):
                raise ValueError(f"{key}: a flag is True or False, not {value!r}")
            if value:
                arguments.append(_option(key))
            elif table[key] == "toggle":  # its False is said: --no-learn
                arguments.append("--no-" + key.replace("_", "-"))
        else:
            if isinstance(value, bool):
                raise ValueError(f"{key}: {value!r} is not a value")
            arguments.append(f"{_option(key)}={value}")
    if walks is not None:
        arguments.append(f"--ants={walks}")
    if seed is not None:
        arguments.append(f"--seed={seed}")
    if exact:
        arguments.append("--exact")
    return arguments


def _held(graph, weight, undirected):
    if isinstance(graph, Graph):
        return graph
    return Graph(graph, weight, undirected)


def _number(held, node, what):
    try:
        return held.index[node]
    except (KeyError, TypeError):
        raise ValueError(f"{what}: no node {node!r} in the graph") from None


def _changes_file(held, changes, directory):
    """A changes file of (walks, u, v, length) tuples, length None for closed."""
    path = os.path.join(directory, "changes.txt")
    with open(path, "w", encoding="utf-8") as out:
        for walks, u, v, length in changes:
            a = _number(held, u, "changes")
            b = _number(held, v, "changes")
            out.write(f"{walks} {a} {b} {'closed' if length is None else repr(float(length))}\n")
    return path


def _caller_nodes(held, part):
    """Every path of the document as the caller's nodes: a part that names
    its nodes (by their numbers in the held graph) gets them back."""
    nodes = held.nodes
    if isinstance(part, dict):
        if "names" in part and "nodes" in part:
            part["nodes"] = [nodes[int(name)] for name in part.pop("names")]
        for key in ("from", "to", "anthill", "food"):
            if key in part and isinstance(part[key], str) and part[key].isdigit():
                part[key] = nodes[int(part[key])]
        if isinstance(part.get("landmarks"), list) and "landmark_nodes" in part:
            part["landmarks"] = [nodes[int(name)] for name in part["landmarks"]]
        for value in part.values():
            _caller_nodes(held, value)
    elif isinstance(part, list):
        for value in part:
            _caller_nodes(held, value)
    return part


def _trace_records(held, path):
    with open(path, encoding="utf-8") as lines:
        records = [_caller_nodes(held, json.loads(line)) for line in lines if line.strip()]
    try:
        import pandas
    except ImportError:
        return records
    return pandas.json_normalize(records)


def _label(graph):
    kind = type(graph)
    return f"{kind.__module__}.{kind.__qualname__}"


def _run(graph, source, target, weight, undirected, changes, trace, arguments):
    held = _held(graph, weight, undirected)
    if held.self_loops:
        warnings.warn(f"{held.self_loops} self-loops dropped: no path takes one", stacklevel=3)
    start = _number(held, source, "source")
    food = _number(held, target, "target")
    ctrl_c = threading.current_thread() is threading.main_thread()
    with tempfile.TemporaryDirectory(prefix="colony-") as directory:
        if changes is not None:
            if isinstance(changes, (str, os.PathLike)):
                path = os.fspath(changes)
            else:
                path = _changes_file(held, changes, directory)
            arguments.append(f"--changes={path}")
        trace_path = os.path.join(directory, "trace.jsonl")
        if trace:
            arguments.append(f"--trace={trace_path}")
        document, said = _colony.run(held, start, food, arguments, _label(graph), ctrl_c)
        for warning in said:
            warnings.warn(warning, stacklevel=3)
        answer = _caller_nodes(held, json.loads(document))
        answer.pop("files", None)
        if trace:
            answer["trace"] = _trace_records(held, trace_path)
    return answer


def run(graph, source, target, method="mmas", walks=None, seed=None, exact=False,
        heuristic=None, local_search=None, changes=None, trace=False, weight="weight",
        undirected=False, **settings):
    """One colony from source to target; the dict of the program's --json.

    graph: a NetworkX graph or digraph (lengths in the `weight` attribute,
    1 where it is missing), a colony.Graph, or an iterable of (u, v, length)
    edges (directed unless `undirected`). Nodes are any hashable objects and
    come back as they are. walks: the ants (default: the method's); seed:
    the generator's (default: the clock's); exact: also the exact path;
    changes: a changes file, or (walks, u, v, length) tuples (length None
    closes the edge); trace: the trace's records under "trace" (a pandas
    DataFrame where pandas is present). Ctrl-C stops the colony at its next
    iteration and raises KeyboardInterrupt.
    """
    arguments = _arguments(method, walks, seed, exact, heuristic, local_search, settings)
    return _run(graph, source, target, weight, undirected, changes, trace, arguments)


def trials(graph, source, target, trials=10, jobs=None, method="mmas", walks=None, seed=None,
           exact=False, heuristic=None, local_search=None, changes=None, trace=False,
           weight="weight", undirected=False, **settings):
    """Independent colonies, as --trials runs them: {"trials": [...], "summary": {...}}.

    Trial k is seeded with seed + k; `jobs` run side by side (default: one per
    core). The other arguments are run()'s.
    """
    if jobs is not None:
        settings["jobs"] = jobs
    arguments = _arguments(method, walks, seed, exact, heuristic, local_search, settings)
    arguments.append(f"--trials={trials}")
    return _run(graph, source, target, weight, undirected, changes, trace, arguments)


def read(path, input_format=None, source=None, target=None, length_attribute=None,
         name_attribute=None, undirected=False):
    """A graph file the program reads, as a NetworkX graph (a DiGraph, or a
    Graph where the file is undirected), lengths under "weight", positions
    under "pos"; graph["anthill"] and graph["food"] are its ends (the first
    node where the file names none)."""
    import networkx

    arguments = []
    for key, value in (("input_format", input_format), ("from", source), ("to", target),
                       ("length_attribute", length_attribute),
                       ("name_attribute", name_attribute)):
        if value is not None:
            arguments.append(f"{_option(key)}={value}")
    if undirected:
        arguments.append("--undirected")
    arguments += ["--", os.fspath(path)]
    names, edges, count, anthill, food, two_way, positions, said = _colony.read(arguments)
    for warning in said:
        warnings.warn(warning, stacklevel=2)
    nodes = names if names is not None else list(range(count))
    graph = networkx.Graph() if two_way else networkx.DiGraph()
    graph.add_nodes_from(nodes)
    graph.add_weighted_edges_from((nodes[u], nodes[v], length) for u, v, length in edges)
    if positions is not None:
        for node, place in zip(nodes, positions):
            graph.nodes[node]["pos"] = place
    graph.graph["anthill"] = nodes[anthill]
    if 0 <= food < count:
        graph.graph["food"] = nodes[food]
    return graph
