// The Python module's native part, colony._colony: a NetworkX graph or an
// edge list taken into a graph of numbered nodes, a run (or trials) on it by
// the command line's options, and a graph file read for Python.
#include <Python.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "driver/driver.h"
#include "formats/formats.h"
#include "sys/sys.h"

namespace py = pybind11;

namespace colony {

namespace {

// A graph as Python gave it, its nodes numbered in order (NetworkX's node
// order, or an edge list's first appearance) and its edges by number.
struct held_graph {
    py::list nodes;  // the caller's node objects, by number
    py::dict index;  // each node object's number
    std::vector<held_edge> edges;
    bool undirected = false;
    long long self_loops = 0;  // those dropped: no walk or shortest path takes one
};

// The number of a node, added when new.
int number_of(held_graph& g, py::handle node) {
    PyObject* known = PyDict_GetItemWithError(g.index.ptr(), node.ptr());
    if (known != nullptr) {
        return static_cast<int>(PyLong_AsLong(known));
    }
    if (PyErr_Occurred() != nullptr) {
        throw py::error_already_set();  // an unhashable node
    }
    const auto n = static_cast<int>(py::len(g.nodes));
    g.index[node] = n;
    g.nodes.append(node);
    return n;
}

// A length as Python gives it: any real number; a missing attribute is 1, as
// NetworkX's shortest paths take it.
double length_of(py::handle value, py::handle u, py::handle v) {
    const double length = PyFloat_AsDouble(value.ptr());
    if (length == -1.0 && PyErr_Occurred() != nullptr) {
        PyErr_Clear();
        throw py::value_error("edge (" + py::repr(u).cast<std::string>() + ", " +
                              py::repr(v).cast<std::string>() + "): its length " +
                              py::repr(value).cast<std::string>() + " is not a number");
    }
    return length;
}

void add_edge(held_graph& g, int a, int b, double length) {
    if (a == b && !(length < 0.0)) {
        ++g.self_loops;
        return;
    }
    g.edges.push_back({a, b, length});
}

// The edge's length in a NetworkX attribute dict (a multigraph's: the
// shortest of its keys').
double attribute_length(PyObject* data, const py::str& weight, bool multigraph, py::handle u,
                        py::handle v) {
    if (multigraph) {
        double shortest = INFINITY;
        Py_ssize_t pos = 0;
        PyObject* key = nullptr;
        PyObject* each = nullptr;
        while (PyDict_Next(data, &pos, &key, &each) != 0) {
            shortest = std::min(shortest, attribute_length(each, weight, false, u, v));
        }
        return shortest;
    }
    PyObject* value = PyDict_GetItemWithError(data, weight.ptr());
    if (value == nullptr && PyErr_Occurred() != nullptr) {
        throw py::error_already_set();
    }
    return value == nullptr ? 1.0 : length_of(value, u, v);
}

// A NetworkX graph, by its adjacency dict: an undirected one's edges once.
void take_networkx(held_graph& g, py::handle graph, const std::string& weight) {
    const py::object adjacency = graph.attr("_adj");
    if (!PyDict_Check(adjacency.ptr())) {
        throw py::type_error("the graph's _adj is not a dict: not a NetworkX graph");
    }
    g.undirected = !graph.attr("is_directed")().cast<bool>();
    const bool multigraph = graph.attr("is_multigraph")().cast<bool>();
    const py::str key(weight);
    for (const py::handle node : graph.attr("_node")) {
        number_of(g, node);
    }
    Py_ssize_t pos = 0;
    PyObject* u = nullptr;
    PyObject* neighbours = nullptr;
    while (PyDict_Next(adjacency.ptr(), &pos, &u, &neighbours) != 0) {
        const int a = number_of(g, u);
        Py_ssize_t at = 0;
        PyObject* v = nullptr;
        PyObject* data = nullptr;
        while (PyDict_Next(neighbours, &at, &v, &data) != 0) {
            const int b = number_of(g, v);
            if (g.undirected && b < a) {
                continue;  // the same edge as (v, u)
            }
            add_edge(g, a, b, attribute_length(data, key, multigraph, u, v));
        }
    }
}

// An iterable of (u, v, length) edges.
void take_edge_list(held_graph& g, py::handle edges, bool undirected) {
    g.undirected = undirected;
    for (const py::handle item : edges) {
        const py::sequence edge = py::reinterpret_borrow<py::object>(item);
        if (py::len(edge) != 3) {
            throw py::value_error("an edge is (u, v, length): " +
                                  py::repr(item).cast<std::string>());
        }
        const int a = number_of(g, edge[0]);
        const int b = number_of(g, edge[1]);
        add_edge(g, a, b, length_of(edge[2], edge[0], edge[1]));
    }
}

held_graph make_graph(py::handle graph, const std::string& weight, bool undirected) {
    held_graph g;
    if (py::hasattr(graph, "_adj") && py::hasattr(graph, "is_directed")) {
        take_networkx(g, graph, weight);
    } else {
        take_edge_list(g, graph, undirected);
    }
    return g;
}

// What the program wrote on a stream, as Python says it: the faults as one
// message and each warning apart, without the program's name before a line,
// "warning: " or the hint after a usage error.
struct said_text {
    std::string faults;
    std::vector<std::string> warnings;
};

said_text split_said(const std::string& text) {
    said_text said;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (line.rfind("colony: ", 0) == 0) {
            line.erase(0, 8);
        }
        if (line.rfind("warning: ", 0) == 0) {
            said.warnings.push_back(line.substr(9));
        } else if (line.find(": warning: ") != std::string::npos) {
            said.warnings.push_back(line);  // a file's, by its name and line
        } else if (!line.empty() && line != "Try 'colony --help'.") {
            said.faults += (said.faults.empty() ? "" : "\n") + line;
        }
    }
    return said;
}

// What parsing the arguments gave: the options, and the warnings.
struct parse_outcome {
    run_options options;
    std::vector<std::string> warnings;
};

// The options of `arguments`, read by the command line's own rules; a fault
// raises ValueError with the command line's message.
parse_outcome parse(const std::vector<std::string>& arguments) {
    std::vector<const char*> argv{"colony"};
    for (const std::string& a : arguments) {
        argv.push_back(a.c_str());
    }
    parse_outcome out;
    memory_stream stream;
    const parsed_command_line parsed = parse_command_line(
        static_cast<int>(argv.size()), argv.data(), out.options, stream.file(), stream.file());
    said_text said = split_said(stream.text());
    if (!parsed.run) {
        throw py::value_error(said.faults.empty() ? "the settings were refused" : said.faults);
    }
    out.warnings = std::move(said.warnings);
    return out;
}

// One run (or the trials) on the graph: the JSON document and the warnings.
std::pair<std::string, std::vector<std::string>> run(const held_graph& g, int source, int target,
                                                     const std::vector<std::string>& arguments,
                                                     const std::string& label, bool ctrl_c) {
    parse_outcome parsed = parse(arguments);
    // What the program would ask for (the classic method's ants and rate).
    for (const auto& [given, keyword] : {std::pair{parsed.options.ants.has_value(), "walks"},
                                         std::pair{parsed.options.rate.has_value(), "rate"}}) {
        if (!given) {
            throw py::value_error(std::string(keyword) + ": the " +
                                  method_name(parsed.options.params.how) +
                                  " method needs it, which the program would ask for");
        }
    }
    parsed.options.graph_file = label;
    std::optional<network> net;
    {
        memory_stream said;
        net = network_of_edges(static_cast<int>(py::len(g.nodes)), g.edges, source, target,
                               g.undirected, label.c_str(), said.file());
        if (!net) {
            throw py::value_error(split_said(said.text()).faults);
        }
    }
    held_run held;
    held.ctrl_c = ctrl_c;
    int status = 0;
    {
        const py::gil_scoped_release unlocked;
        status = run_held_graph(*net, parsed.options, held);
    }
    if (status == 130) {
        PyErr_SetNone(PyExc_KeyboardInterrupt);
        throw py::error_already_set();
    }
    if (status != 0) {
        throw std::runtime_error("the run failed (exit status " + std::to_string(status) +
                                 "): its messages are on standard error");
    }
    return {std::move(held.document), std::move(parsed.warnings)};
}

// A graph file read by the command line's reading options: (names or None,
// [(u, v, length)] of the pairs a path may take, the node count, the anthill,
// the food, whether it is undirected, positions or None, the warnings).
py::tuple read_file(const std::vector<std::string>& arguments) {
    parse_outcome parsed = parse(arguments);
    parsed.options.input.ends_optional = true;
    parsed.options.json = true;  // the classic header is not echoed
    memory_stream said;
    int status = 1;
    const std::optional<network> net = read_run_graph(parsed.options, said.file(), status);
    if (!net) {
        const std::string text = split_said(said.text()).faults;
        throw py::value_error(text.empty() ? "'" + parsed.options.graph_file +
                                                 "' was refused: see standard error"
                                           : text);
    }
    py::object names = py::none();
    if (net->named()) {
        py::list list;
        for (int v = 0; v < net->num(); ++v) {
            list.append(py::str(net->name(v)));
        }
        names = list;
    }
    py::list edges;
    for (int v = 0; v < net->num(); ++v) {
        for (int s = net->pair_first(v); s < net->pair_first(v + 1); ++s) {
            if (net->exact_usable(s) && !(net->undirected() && net->pair_to(s) < v)) {
                edges.append(py::make_tuple(v, net->pair_to(s), net->pair_length(s)));
            }
        }
    }
    py::object positions = py::none();
    if (net->placed()) {
        py::list list;
        for (int v = 0; v < net->num(); ++v) {
            list.append(py::make_tuple(net->place(v).x, net->place(v).y));
        }
        positions = list;
    }
    std::vector<std::string> warnings = std::move(parsed.warnings);
    for (std::string& w : split_said(said.text()).warnings) {
        warnings.push_back(std::move(w));
    }
    return py::make_tuple(names, edges, net->num(), 0, net->food(), net->undirected(), positions,
                          py::cast(warnings));
}

// The settings a configuration may give: the option table's, and the run's
// own that a Python caller may set.
std::vector<std::pair<std::string, std::string>> settings() {
    std::vector<std::pair<std::string, std::string>> keys;
    for (const study_key& key : study_keys(study_part::config)) {
        // A toggle is a flag whose false is said too (learn: --no-learn).
        keys.emplace_back(key.key, key.type != value_kind::flag ? "value"
                                   : key.off.empty()            ? "flag"
                                                                : "toggle");
    }
    return keys;
}

}  // namespace

}  // namespace colony

PYBIND11_MODULE(_colony, m) {
    using namespace colony;
    m.doc() = "The ant colony's native part: see the colony package.";
    py::class_<held_graph>(m, "Graph",
                           "A graph taken from Python: a NetworkX graph or digraph, or an "
                           "iterable of (u, v, length) edges.")
        .def(py::init(&make_graph), py::arg("graph"), py::arg("weight") = "weight",
             py::arg("undirected") = false)
        .def_readonly("nodes", &held_graph::nodes)
        .def_readonly("index", &held_graph::index)
        .def_readonly("undirected", &held_graph::undirected)
        .def_readonly("self_loops", &held_graph::self_loops)
        .def_property_readonly("edge_count", [](const held_graph& g) { return g.edges.size(); });
    m.def("run", &run, py::arg("graph"), py::arg("source"), py::arg("target"), py::arg("arguments"),
          py::arg("label"), py::arg("ctrl_c"));
    m.def("read", &read_file, py::arg("arguments"));
    m.def("settings", &settings);
}
