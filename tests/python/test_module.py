"""The Python module against the program and against NetworkX: the same
answers as the command line's JSON, the caller's nodes kept, and the
command line's own messages for a bad setting."""

import json
import os
import signal
import subprocess
import threading

import networkx as nx
import pytest

import colony

PROGRAM = os.environ["COLONY_PROGRAM"]

# What differs between two runs of the same colony: where the graph came
# from, the files written and the time taken.
UNSHARED = ("graph", "files", "seconds")


def cli(tmp_path, graph_file, *arguments):
    """The program's JSON document for the graph file, run in tmp_path."""
    done = subprocess.run([PROGRAM, str(graph_file), "--json", "--no-draw", *arguments],
                          cwd=tmp_path, capture_output=True, text=True, check=True)
    return json.loads(done.stdout)


def shared(document):
    return {k: v for k, v in document.items() if k not in UNSHARED and not k.startswith("goal")}


def names_of(document, part):
    return document[part].get("names", document[part]["nodes"])


def weighted_digraph():
    """A directed graph of 60 integer nodes with lengths, every node on an edge."""
    g = nx.gnp_random_graph(60, 0.08, seed=4, directed=True)
    for k, (u, v) in enumerate(g.edges):
        g.edges[u, v]["weight"] = 1 + (k * 7919) % 13
    return g


@pytest.mark.parametrize("method, extra", [
    ("mmas", []),
    ("acs", ["--q0=0.5"]),
    ("mmas", ["--heuristic=goal", "--local-search"]),
    ("classic", ["--rate=0.3"]),
])
@pytest.mark.parametrize("make", [nx.les_miserables_graph, weighted_digraph])
def test_the_answer_is_the_command_lines(tmp_path, make, method, extra):
    graph = make()
    nodes = list(graph)
    source, target = nodes[0], nodes[-1]
    graph_file = tmp_path / "graph.gml"
    nx.write_gml(graph, graph_file, stringizer=str)
    expected = cli(tmp_path, graph_file, f"--from={source}", f"--to={target}",
                   f"--method={method}", "--ants=300", "--seed=7", "--exact", *extra)
    settings = dict(a[2:].split("=", 1) if "=" in a else (a[2:], True) for a in extra)
    settings = {k.replace("-", "_"): v for k, v in settings.items()}
    answer = colony.run(graph, source, target, method=method, walks=300, seed=7, exact=True,
                        **settings)
    for part in ("best_path", "best_walk", "exact"):
        assert [str(v) for v in answer[part]["nodes"]] == names_of(expected, part)
        expected[part].pop("names", None)
        expected[part]["nodes"] = answer[part]["nodes"]
    # The ends, the caller's own nodes, as the file names them.
    assert (answer["anthill"], answer["food"]) == (source, target)
    assert [expected["anthill"], expected["food"]] == [str(source), str(target)]
    expected["anthill"], expected["food"] = source, target
    assert shared(answer) == shared(expected)
    length = nx.dijkstra_path_length(graph, source, target)
    assert answer["exact"]["cost"] == pytest.approx(length)


@pytest.mark.parametrize("graph, source, target", [
    (nx.relabel_nodes(nx.path_graph(6), lambda v: f"n{v}"), "n0", "n5"),
    (nx.cycle_graph(9), 0, 4),
    (nx.grid_2d_graph(5, 4), (0, 0), (4, 3)),
    (nx.MultiDiGraph([(1, "b", {"weight": 5}), (1, "b", {"weight": 2}), ("b", (3, 3), {})]),
     1, (3, 3)),
])
def test_the_nodes_come_back_as_the_caller_gave_them(graph, source, target):
    answer = colony.run(graph, source, target, method="mmas", walks=400, seed=3, exact=True)
    path = answer["best_path"]["nodes"]
    assert path[0] == source and path[-1] == target
    assert all(node in graph for node in path)
    length = nx.dijkstra_path_length(graph, source, target)
    exact = answer["exact"]["nodes"]
    assert nx.is_path(graph, exact) and answer["exact"]["cost"] == length
    assert answer["best_path"]["length"] == length


def test_an_edge_list_is_directed_unless_said():
    edges = [("a", "b", 1.0), ("b", "c", 1.0), ("c", "a", 1.0)]
    directed = colony.run(edges, "c", "b", walks=100, seed=1, exact=True)
    assert directed["exact"]["nodes"] == ["c", "a", "b"]
    undirected = colony.run(edges, "c", "b", walks=100, seed=1, exact=True, undirected=True)
    assert undirected["exact"]["nodes"] == ["c", "b"]
    # An undirected NetworkX graph is the same as its edges given undirected.
    graph = nx.Graph()
    graph.add_weighted_edges_from(edges)
    assert (shared(colony.run(graph, "c", "b", walks=100, seed=1)) ==
            shared(colony.run(edges, "c", "b", walks=100, seed=1, undirected=True)))


def test_a_bad_setting_says_what_the_command_line_says(tmp_path):
    graph = nx.path_graph(4)
    graph_file = tmp_path / "graph.gml"
    nx.write_gml(graph, graph_file, stringizer=str)
    done = subprocess.run([PROGRAM, str(graph_file), "--from=0", "--to=3", "--alpha=-1"],
                          cwd=tmp_path, capture_output=True, text=True)
    message = done.stderr.splitlines()[0].removeprefix("colony: ")
    with pytest.raises(ValueError) as refused:
        colony.run(graph, 0, 3, alpha=-1)
    assert str(refused.value) == message
    with pytest.raises(ValueError, match="'tomato' is not a method"):
        colony.run(graph, 0, 3, method="tomato")
    with pytest.raises(ValueError, match="local_search: a flag is True or False"):
        colony.run(graph, 0, 3, local_search="yes")
    with pytest.raises(TypeError, match="'alhpa' is not a setting"):
        colony.run(graph, 0, 3, alhpa=1)
    with pytest.raises(ValueError, match="rate: the classic method needs it"):
        colony.run(graph, 0, 3, method="classic", walks=10)
    with pytest.raises(ValueError, match="target: no node 9"):
        colony.run(graph, 0, 9)
    with pytest.raises(ValueError, match="is not a finite number"):
        colony.run([(0, 1, float("inf"))], 0, 1)
    with pytest.warns(UserWarning, match="q0 has an effect on acs alone"):
        colony.run(graph, 0, 3, q0=0.5, walks=10, seed=1)


def test_the_trace_and_the_trials():
    graph = nx.les_miserables_graph()
    answer = colony.run(graph, "Myriel", "Brujon", walks=200, seed=2, trace=True)
    trace = answer["trace"]
    assert list(trace["walks"]) == list(range(10, 201, 10))
    assert trace["best_so_far.nodes"].dropna().iloc[-1] == answer["best_walk"]["nodes"]
    done = colony.trials(graph, "Myriel", "Brujon", trials=4, jobs=2, walks=100, seed=5,
                         exact=True)
    assert len(done["trials"]) == 4 and done["summary"]["trials"] == 4
    assert [t["seed"] for t in done["trials"]] == [5, 6, 7, 8]
    again = colony.run(graph, "Myriel", "Brujon", walks=100, seed=7, exact=True)
    assert done["trials"][2]["best_path"] == again["best_path"]


def test_changes_name_the_callers_nodes(tmp_path):
    graph = nx.DiGraph([("s", "a", {"weight": 1}), ("a", "t", {"weight": 1}),
                        ("s", "t", {"weight": 5})])
    answer = colony.run(graph, "s", "t", walks=400, seed=1, exact=True,
                        changes=[(200, "a", "t", None)])
    epoch = answer["changes"][0]
    assert epoch["changes"][0]["from"] == "a" and epoch["changes"][0]["to"] == "t"
    assert epoch["optimum"] == 5
    assert answer["best_path"]["nodes"] == ["s", "t"]


@pytest.mark.parametrize("name, writer", [
    ("graph.gml", nx.write_gml),
    ("graph.graphml", nx.write_graphml),
    ("graph.gexf", nx.write_gexf),
])
def test_read_gives_the_graph_networkx_wrote(tmp_path, name, writer):
    graph = nx.les_miserables_graph()
    writer(graph, tmp_path / name)
    back = colony.read(tmp_path / name)
    assert isinstance(back, nx.Graph) and not back.is_directed()
    assert set(back.nodes) == set(graph.nodes)
    assert {frozenset(e) for e in back.edges} == {frozenset(e) for e in graph.edges}
    assert (nx.dijkstra_path_length(back, "Myriel", "Brujon") ==
            pytest.approx(nx.dijkstra_path_length(graph, "Myriel", "Brujon")))


def test_read_says_what_the_program_says(tmp_path):
    (tmp_path / "loop.edgelist").write_text("a b 1\nb b 2\nb c x\n")
    with pytest.raises(ValueError, match=r'loop.edgelist:3: expected SOURCE TARGET \[LENGTH\] '
                                         r'with a finite length: "b c x"'):
        colony.read(tmp_path / "loop.edgelist")
    (tmp_path / "loop.edgelist").write_text("a b 1\nb b 2\nb c 1\n")
    with pytest.warns(UserWarning, match="loop.edgelist:2: warning: a self-loop on b is dropped"):
        graph = colony.read(tmp_path / "loop.edgelist")
    assert sorted(graph.edges(data="weight")) == [("a", "b", 1.0), ("b", "c", 1.0)]
    with pytest.raises(ValueError, match="--from: no node 'z' in"):
        colony.read(tmp_path / "loop.edgelist", source="z")


def test_ctrl_c_stops_the_colony_at_its_next_iteration(tmp_path):
    graph = nx.grid_2d_graph(30, 30)
    os.mkfifo(tmp_path / "started")
    stopper = threading.Thread(target=interrupt_once_running, args=(tmp_path,))
    stopper.start()
    # The Ctrl-C is the run's alone: raised as KeyboardInterrupt once, never
    # handed on to Python's handler as well.
    handled = []
    kept = signal.signal(signal.SIGINT, lambda number, frame: handled.append(number))
    try:
        with pytest.raises(KeyboardInterrupt):
            # Walks enough for an hour: only Ctrl-C ends it.
            colony.run(graph, (0, 0), (29, 29), walks=2_000_000_000, seed=1,
                       changes=tmp_path / "started")
        stopper.join()
        for _ in range(1000):  # a pending signal's handler runs at a loop's jump
            pass
    finally:
        signal.signal(signal.SIGINT, kept)
    assert handled == []


def interrupt_once_running(tmp_path):
    """Ctrl-C once the run has read its changes file, a FIFO made for it."""
    with open(tmp_path / "started", "w", encoding="utf-8") as out:
        out.write("# no change\n")
    os.kill(os.getpid(), signal.SIGINT)


def test_learn_false_keeps_the_goals_bound_as_the_command_line_does(tmp_path):
    graph = nx.grid_2d_graph(6, 6)
    nx.set_edge_attributes(graph, {e: 1 + (sum(e[0]) * 7 + sum(e[1]) * 3) % 5
                                   for e in graph.edges}, "weight")
    learned = colony.run(graph, (0, 0), (5, 5), method="mmas", heuristic="goal", walks=200, seed=1)
    assert learned["learn"] is True and "learned_bound" in learned
    kept = colony.run(graph, (0, 0), (5, 5), method="mmas", heuristic="goal", walks=200, seed=1,
                      learn=False)
    assert kept["learn"] is False and "learned_bound" not in kept
    assert colony.settings()["learn"] == "toggle"
    graph_file = tmp_path / "grid.gml"
    nx.write_gml(nx.convert_node_labels_to_integers(graph, ordering="sorted"), graph_file)
    numbered = nx.read_gml(graph_file, label="id")
    mine = colony.run(numbered, 0, 35, method="mmas", heuristic="goal", walks=200, seed=1,
                      learn=False)
    theirs = cli(tmp_path, graph_file, "--from=0", "--to=35", "--method=mmas",
                 "--heuristic=goal", "-n", "200", "-s", "1", "--no-learn")
    for key in ("learn", "lost", "trail_agreement"):
        assert mine[key] == theirs[key]
    assert mine["best_walk"]["length"] == theirs["best_walk"]["length"]
    assert mine["best_walk"]["after"] == theirs["best_walk"]["after"]


def test_a_crafted_file_raises_value_error_and_leaves_python_standing(tmp_path):
    graph_file = tmp_path / "deep.gml"
    graph_file.write_text("graph [\n" + "a [ " * 40000 + "] " * 40000 + "\n]\n")
    with pytest.raises(ValueError, match="lists nested more than 100 deep"):
        colony.read(str(graph_file))
    directed = tmp_path / "g.json"
    directed.write_text('{"directed": 1, "nodes": [{"id": 0}, {"id": 1}], "edges": []}')
    with pytest.raises(ValueError, match='"directed" is 1, not true or false'):
        colony.read(str(directed))
