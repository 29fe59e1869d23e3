// The tests' graphs: a record from edges or from the text of a file, with the
// helpers of files.h.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "files.h"
#include "graphe/graphe.h"
#include "network_of.h"

namespace colony::fixture {

using colony::ant_handle;
using colony::graph_handle;
using colony::matrix_handle;

// A graph of num nodes with the food at `food` and the given edges, added in order.
graph_handle make_graph(int num, int food, const std::vector<edge_spec>& edges);

// Reads `text` as a graph file; `diag` receives what the reader says.
graph_handle graph_from_text(const std::string& text, std::string* diag = nullptr);

}  // namespace colony::fixture
