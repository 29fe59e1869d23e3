// GraphML files, parsed by pugixml, GraphML's own elements matched by their
// local names (any prefix bound to GraphML's namespace, or none): node ids are the names, the
// length is the edge data whose key (any key) has the length attribute's name, and edgedefault (or
// an edge's own directed attribute) gives the direction.
#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "internal/builder.h"

namespace colony::formats {

namespace {

// The lines of byte offsets into the text, counted from 1, for offsets that
// mostly grow: each is counted on from the one before.
class line_counter {
  public:
    explicit line_counter(const std::string& text) : text_(text) {}

    int line_at(std::ptrdiff_t offset) {
        const std::ptrdiff_t end = std::clamp<std::ptrdiff_t>(offset, 0, std::ssize(text_));
        if (end < at_) {
            at_ = 0;
            line_ = 1;
        }
        line_ += static_cast<int>(std::count(text_.begin() + at_, text_.begin() + end, '\n'));
        at_ = end;
        return line_;
    }

  private:
    const std::string& text_;
    std::ptrdiff_t at_ = 0;
    int line_ = 1;
};

// GraphML's own namespace.
constexpr const char* graphml_namespace = "http://graphml.graphdrawing.org/xmlns";

// The namespace an element's prefix (or, without one, the default) stands
// for, from the nearest declaration around it; null where none is declared.
const char* namespace_of(const pugi::xml_node& element, const char* name, const char* colon) {
    const std::string declaration =
        colon != nullptr ? "xmlns:" + std::string(name, colon) : std::string("xmlns");
    for (pugi::xml_node at = element; at; at = at.parent()) {
        if (at.type() != pugi::node_element) {
            continue;
        }
        if (const pugi::xml_attribute a = at.attribute(declaration.c_str())) {
            return a.value();
        }
    }
    return nullptr;
}

// True when the element is GraphML's own `name`: its local name, whatever
// its prefix, in GraphML's namespace, or in none at all ("<graphml>" without
// xmlns, as many writers give it). yEd's <y:edge> under a graph is no edge.
bool graphml_element(const pugi::xml_node& element, const char* name) {
    if (element.type() != pugi::node_element) {
        return false;
    }
    const char* full = element.name();
    const char* colon = std::strrchr(full, ':');
    if (std::strcmp(colon != nullptr ? colon + 1 : full, name) != 0) {
        return false;
    }
    const char* space = namespace_of(element, full, colon);
    return space == nullptr ? colon == nullptr : std::strcmp(space, graphml_namespace) == 0;
}

// The element's children that are GraphML's `name`.
std::vector<pugi::xml_node> children(const pugi::xml_node& element, const char* name) {
    std::vector<pugi::xml_node> found;
    for (const pugi::xml_node c : element.children()) {
        if (graphml_element(c, name)) {
            found.push_back(c);
        }
    }
    return found;
}

pugi::xml_node child(const pugi::xml_node& element, const char* name) {
    for (const pugi::xml_node c : element.children()) {
        if (graphml_element(c, name)) {
            return c;
        }
    }
    return {};
}

// An element's text: every text child of it, as XML readers join them
// ("1<!-- c -->0" is 10).
std::string text_of(const pugi::xml_node& element) {
    std::string text;
    for (const pugi::xml_node c : element.children()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
            text += c.value();
        }
    }
    return text;
}

// A data element's text without the blanks around it.
std::string trimmed(const std::string& value) {
    std::string s = value;
    const char* const blanks = " \t\r\n";
    s.erase(0, s.find_first_not_of(blanks));
    s.erase(s.find_last_not_of(blanks) + 1);
    return s;
}

// The ids of every key named `name` for `what` ("edge" or "graph"): a
// writer may give one name several keys (NetworkX: one for the integers, one
// for the decimals). The first default any of them has goes to
// `default_value`.
std::vector<std::string> key_ids(const pugi::xml_node& root, const std::string& name,
                                 const char* what, std::string* default_value) {
    std::vector<std::string> ids;
    for (const pugi::xml_node key : children(root, "key")) {
        const std::string for_ = key.attribute("for").as_string("all");
        if (name == key.attribute("attr.name").as_string() && (for_ == what || for_ == "all")) {
            const pugi::xml_node given = child(key, "default");
            if (default_value != nullptr && default_value->empty() && given) {
                *default_value = trimmed(text_of(given));
            }
            ids.emplace_back(key.attribute("id").as_string());
        }
    }
    return ids;
}

// The text of an element's data with one of the keys `ids`, or nothing;
// `twice` is set when the element has more than one.
std::optional<std::string> data_of(const pugi::xml_node& element,
                                   const std::vector<std::string>& ids, bool* twice = nullptr) {
    std::optional<std::string> found;
    for (const pugi::xml_node data : children(element, "data")) {
        const std::string key = data.attribute("key").as_string();
        if (std::find(ids.begin(), ids.end(), key) != ids.end()) {
            if (found && twice != nullptr) {
                *twice = true;
            }
            if (!found) {
                found = text_of(data);
            }
        }
    }
    return found;
}

// The graph's nodes, each with its position when its keys x and y give one
// (as yEd, Gephi and NetworkX write them); false, said, when one is refused.
bool read_nodes(const pugi::xml_node graph, const pugi::xml_node root, line_counter& lines,
                const char* file, std::FILE* diag, const std::string& name_attribute,
                std::map<std::string, int>& ids, builder& b) {
    const std::vector<std::string> x_keys = key_ids(root, "x", "node", nullptr);
    const std::vector<std::string> y_keys = key_ids(root, "y", "node", nullptr);
    const std::vector<std::string> name_keys = name_attribute.empty()
                                                   ? std::vector<std::string>()
                                                   : key_ids(root, name_attribute, "node", nullptr);
    for (const pugi::xml_node node : children(graph, "node")) {
        const pugi::xml_attribute id = node.attribute("id");
        if (!id) {
            std::fprintf(diag, "%s:%d: a node needs an id\n", file,
                         lines.line_at(node.offset_debug()));
            return false;
        }
        std::string name = id.as_string();
        if (!name_attribute.empty()) {
            const std::optional<std::string> given = data_of(node, name_keys);
            if (!given) {
                std::fprintf(diag, "%s:%d: node %s has no %s\n", file,
                             lines.line_at(node.offset_debug()), id.as_string(),
                             name_attribute.c_str());
                return false;
            }
            name = trimmed(*given);
        }
        const int declared = lines.line_at(node.offset_debug());
        int earlier = 0;
        const int v = name_attribute.empty()
                          ? b.distinct_node(name, declared, earlier)
                          : b.declared_node(name, id.as_string(), declared, true);
        if (v < 0 && name_attribute.empty()) {
            std::fprintf(diag, "%s:%d: the node id %s is given again (first at line %d)\n", file,
                         declared, id.as_string(), earlier);
        }
        if (v < 0) {
            return false;
        }
        if (!name_attribute.empty()) {
            ids[id.as_string()] = v;  // the edges name nodes by their ids
        }
        bool twice = false;
        const std::optional<std::string> x_text = data_of(node, x_keys, &twice);
        const std::optional<std::string> y_text = data_of(node, y_keys, &twice);
        if (!x_text && !y_text) {
            continue;
        }
        position at{};
        const int line = lines.line_at(node.offset_debug());
        if (twice) {
            std::fprintf(diag, "%s:%d: the position of node %s is given twice\n", file, line,
                         id.as_string());
            return false;
        }
        if (!x_text || !y_text || !finite_length(trimmed(*x_text), at.x) ||
            !finite_length(trimmed(*y_text), at.y)) {
            std::fprintf(diag, "%s:%d: the position of node %s is not two finite numbers x, y\n",
                         file, line, id.as_string());
            return false;
        }
        if (!b.place(v, at, line)) {
            return false;
        }
    }
    return true;
}

// The graph's edges, each of the attribute's length (keys `length_keys`, or
// the default), directed by its own "directed" or else the graph's
// edgedefault (a nested graph without one: the file's graph's); false,
// said, when one is refused.
bool read_edges(const pugi::xml_node graph, const pugi::xml_attribute& top_default,
                line_counter& lines, const char* file, std::FILE* diag,
                const std::string& attribute, const std::vector<std::string>& length_keys,
                double default_length, const std::map<std::string, int>& ids, builder& b,
                std::vector<given_edge>& edges) {
    // A node by its id: by the name it was given, or the id itself.
    const auto node_of = [&ids, &b](const char* id) {
        const auto it = ids.find(id);
        return it != ids.end() ? it->second : b.node(id);
    };
    const pugi::xml_attribute own_default = graph.attribute("edgedefault");
    const pugi::xml_attribute edgedefault = own_default ? own_default : top_default;
    const bool directed_default = std::strcmp(edgedefault.as_string("directed"), "undirected") != 0;
    for (const pugi::xml_node edge : children(graph, "edge")) {
        const int line = lines.line_at(edge.offset_debug());
        const pugi::xml_attribute source = edge.attribute("source");
        const pugi::xml_attribute target = edge.attribute("target");
        if (!source || !target) {
            std::fprintf(diag, "%s:%d: an edge needs a source and a target\n", file, line);
            return false;
        }
        double length = default_length;
        bool twice = false;
        const std::optional<std::string> value = data_of(edge, length_keys, &twice);
        if (twice) {
            std::fprintf(diag, "%s:%d: the %s of %s -> %s is given twice\n", file, line,
                         attribute.c_str(), source.as_string(), target.as_string());
            return false;
        }
        if (value && !finite_length(trimmed(*value), length)) {
            std::fprintf(diag, "%s:%d: the %s of %s -> %s is not a finite number: '%s'\n", file,
                         line, attribute.c_str(), source.as_string(), target.as_string(),
                         trimmed(*value).c_str());
            return false;
        }
        const pugi::xml_attribute own = edge.attribute("directed");
        const bool directed = own ? own.as_bool() : directed_default;
        edges.push_back(
            {node_of(source.as_string()), node_of(target.as_string()), length, line, directed});
    }
    return true;
}

// The graph and every graph nested in its nodes (yEd's groups and folders
// hold theirs), in the document's order, without recursion however deep.
std::vector<pugi::xml_node> graphs_within(const pugi::xml_node& top) {
    std::vector<pugi::xml_node> graphs;
    std::vector<pugi::xml_node> waiting = {top};
    while (!waiting.empty()) {
        const pugi::xml_node graph = waiting.back();
        waiting.pop_back();
        graphs.push_back(graph);
        std::vector<pugi::xml_node> inner;
        for (const pugi::xml_node node : children(graph, "node")) {
            for (const pugi::xml_node nested : children(node, "graph")) {
                inner.push_back(nested);
            }
        }
        waiting.insert(waiting.end(), inner.rbegin(), inner.rend());
    }
    return graphs;
}

}  // namespace

bool read_graphml(const std::string& text, const char* file, std::FILE* diag,
                  const std::string& attribute, const std::string& name_attribute, builder& b,
                  self_description& self) {
    line_counter lines(text);
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        std::fprintf(diag, "%s:%d: not a GraphML file: %s\n", file, lines.line_at(parsed.offset),
                     parsed.description());
        return false;
    }
    const pugi::xml_node root = child(doc, "graphml");
    const pugi::xml_node graph = child(root, "graph");
    if (!graph) {
        std::fprintf(diag, "%s: not a GraphML file: no <graphml> element holding a <graph>\n",
                     file);
        return false;
    }
    if (children(root, "graph").size() > 1) {
        std::fprintf(diag, "%s: warning: only the first graph is read; the others are ignored\n",
                     file);
    }
    std::string default_text;
    const std::vector<std::string> length_keys = key_ids(root, attribute, "edge", &default_text);
    double default_length = 1.0;
    if (!default_text.empty() && !finite_length(default_text, default_length)) {
        std::fprintf(diag, "%s: the default %s is not a finite number: '%s'\n", file,
                     attribute.c_str(), default_text.c_str());
        return false;
    }
    for (const char* end : {"anthill", "food"}) {
        const std::optional<std::string> value =
            data_of(graph, key_ids(root, end, "graph", nullptr));
        if (value && !trimmed(*value).empty()) {
            (std::strcmp(end, "anthill") == 0 ? self.from : self.to) = trimmed(*value);
        }
    }
    // A group node is a node, and the nodes and edges of the graph it holds
    // are the file's, as NetworkX reads them.
    const std::vector<pugi::xml_node> graphs = graphs_within(graph);
    std::map<std::string, int> ids;
    for (const pugi::xml_node& g : graphs) {
        if (!read_nodes(g, root, lines, file, diag, name_attribute, ids, b)) {
            return false;
        }
    }
    const pugi::xml_attribute edgedefault = graph.attribute("edgedefault");
    std::vector<given_edge> edges;
    for (const pugi::xml_node& g : graphs) {
        if (!read_edges(g, edgedefault, lines, file, diag, attribute, length_keys, default_length,
                        ids, b, edges)) {
            return false;
        }
    }
    // A graph whose edges all go both ways is undirected, and in a mixed one
    // the undirected edges are given both ways.
    const bool directed_default = std::strcmp(edgedefault.as_string("directed"), "undirected") != 0;
    self.undirected =
        std::none_of(edges.begin(), edges.end(), [](const given_edge& e) { return e.directed; }) &&
        (!edges.empty() || !directed_default);
    b.edges(edges, self.undirected);
    if (!edgedefault && !edges.empty()) {
        std::fprintf(diag,
                     "%s: warning: the graph has no edgedefault: its edges are read as directed, "
                     "as GraphML says (NetworkX and igraph read them both ways; --undirected "
                     "does)\n",
                     file);
    }
    return true;
}

}  // namespace colony::formats
