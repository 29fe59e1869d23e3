import colony, networkx as nx

graph = nx.les_miserables_graph()  # weight: the chapters two characters share
for u, v, edge in graph.edges(data=True):
    edge["length"] = 1 / edge["weight"]  # close characters are near
answer = colony.run(graph, "Napoleon", "Brujon", weight="length", method="mmas", seed=1, exact=True)
path = answer["best_path"]
print(path["nodes"], round(path["length"], 4), path["length"] == answer["exact"]["cost"])
