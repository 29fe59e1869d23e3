// GEXF files as Gephi and NetworkX write them, parsed by pugixml: the
// first <graph>'s nodes by id, named by their id or by the attribute
// --name-attribute names (the node's own label, or one of its declared
// attributes); its edges by source and target, of the weight GEXF gives each
// (1 by default) or of the declared edge attribute the length attribute
// names; defaultedgetype (or an edge's own type) gives the direction.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "internal/builder.h"

namespace colony::formats {

namespace {

// An element's children of a local name, whatever their prefix.
std::vector<pugi::xml_node> named_children(const pugi::xml_node& element, const char* name) {
    // The nodes found are handles into the parsed document and are valid only as long as it lives.
    // The part after the last colon is compared, so viz:size matches size; text and comments are
    // passed over by the type test.
    std::vector<pugi::xml_node> found;
    for (const pugi::xml_node c : element.children()) {
        const char* full = c.name();
        const char* colon = std::strrchr(full, ':');
        if (c.type() == pugi::node_element &&
            std::strcmp(colon != nullptr ? colon + 1 : full, name) == 0) {
            found.push_back(c);
        }
    }
    return found;
}

// Gives the first match, or a null node when there is none. pugixml lets a null node be searched
// and finds nothing in it, so calls can be nested without a test between them.
pugi::xml_node named_child(const pugi::xml_node& element, const char* name) {
    const std::vector<pugi::xml_node> found = named_children(element, name);
    return found.empty() ? pugi::xml_node() : found.front();
}

// The ids of the attributes of a class ("node", "edge") titled `title`.
std::vector<std::string> attribute_ids(const pugi::xml_node& graph, const char* of,
                                       const std::string& title) {
    // Several attributes may carry the same title, in one block or in several, so every matching
    // id is kept.
    std::vector<std::string> ids;
    for (const pugi::xml_node block : named_children(graph, "attributes")) {
        if (std::strcmp(block.attribute("class").as_string(), of) != 0) {
            continue;
        }
        for (const pugi::xml_node a : named_children(block, "attribute")) {
            if (title == a.attribute("title").as_string()) {
                ids.emplace_back(a.attribute("id").as_string());
            }
        }
    }
    return ids;
}

// The value an element's <attvalues> give one of the ids, or nothing.
std::optional<std::string> attvalue(const pugi::xml_node& element,
                                    const std::vector<std::string>& ids) {
    // The first attvalue in the file's order that has one of the ids wins, whatever the order of
    // ids. With no ids the answer is nothing.
    for (const pugi::xml_node values : named_children(element, "attvalues")) {
        for (const pugi::xml_node v : named_children(values, "attvalue")) {
            // The key is read from for, and from id when for is absent.
            const std::string key = v.attribute("for").as_string(v.attribute("id").as_string());
            for (const std::string& id : ids) {
                if (key == id) {
                    return std::string(v.attribute("value").as_string());
                }
            }
        }
    }
    return std::nullopt;
}

}  // namespace

bool read_gexf(const std::string& text, const char* file, std::FILE* diag,
               const std::string& attribute, const std::string& name_attribute, builder& b,
               self_description& self) {
    pugi::xml_document doc;
    // pugixml parses a copy of the text, so text stays unchanged; doc owns the tree that all the
    // handles below point into.
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        std::fprintf(diag, "%s: not a GEXF file: %s at byte %td\n", file, parsed.description(),
                     parsed.offset);
        return false;
    }
    // A missing gexf element gives a null node, whose graph is null too, so one test covers both
    // faults.
    const pugi::xml_node graph = named_child(named_child(doc, "gexf"), "graph");
    if (!graph) {
        std::fprintf(diag, "%s: not a GEXF file: no <gexf> element holding a <graph>\n", file);
        return false;
    }
    // Anything but directed, a missing attribute included, makes undirected the default.
    const bool directed_default =
        std::strcmp(graph.attribute("defaultedgetype").as_string("undirected"), "directed") == 0;
    // These ids are consulted only when a name attribute is asked for and the node lacks an XML
    // attribute of that name.
    const std::vector<std::string> name_ids = attribute_ids(graph, "node", name_attribute);
    std::map<std::string, int> by_id;
    int k = 0;  // a node's place in the file's order, from 1
    // The nodes are all declared before the edges are read, so an edge can be resolved wherever
    // its nodes stand in the file.
    for (const pugi::xml_node node : named_children(named_child(graph, "nodes"), "node")) {
        const std::string id = node.attribute("id").as_string();
        if (id.empty()) {
            std::fprintf(diag, "%s: a node needs an id\n", file);
            return false;
        }
        std::optional<std::string> name = id;
        if (!name_attribute.empty()) {
            // The node's own XML attribute, such as label, goes before a declared one with the
            // same title. There is no falling back to the id: a node without the attribute refuses
            // the file.
            name =
                node.attribute(name_attribute.c_str())
                    ? std::optional<std::string>(node.attribute(name_attribute.c_str()).as_string())
                    : attvalue(node, name_ids);
            if (!name) {
                std::fprintf(diag, "%s: node %s has no %s\n", file, id.c_str(),
                             name_attribute.c_str());
                return false;
            }
        }
        ++k;
        // Tested before declared_node, so that a repeated id does not reach the builder. Ids must
        // be unique because edges are resolved through by_id.
        if (by_id.count(id) != 0) {
            std::fprintf(diag, "%s: the node id %s is given twice\n", file, id.c_str());
            return false;
        }
        const int v = b.declared_node(*name, id, k, false);
        if (v < 0) {
            return false;
        }
        by_id.emplace(id, v);
    }
    const std::vector<std::string> length_ids = attribute_ids(graph, "edge", attribute);
    // The edges are gathered first because whether the whole graph is undirected is known only
    // after the last one.
    std::vector<given_edge> edges;
    for (const pugi::xml_node edge : named_children(named_child(graph, "edges"), "edge")) {
        const std::string source = edge.attribute("source").as_string();
        const std::string target = edge.attribute("target").as_string();
        const auto from = by_id.find(source);
        const auto to = by_id.find(target);
        // A missing source or target reads as an empty string, which no node has since empty ids
        // are refused above. When both are unknown, the source is the one reported.
        if (from == by_id.end() || to == by_id.end()) {
            std::fprintf(diag, "%s: an edge names a node that is not declared: '%s'\n", file,
                         (from == by_id.end() ? source : target).c_str());
            return false;
        }
        std::optional<std::string> value;
        // The edge's own weight counts only when the length attribute is weight. Without one, or
        // under another name, the declared edge attributes are searched.
        if (attribute == "weight" && edge.attribute("weight")) {
            value = edge.attribute("weight").as_string();
        } else {
            value = attvalue(edge, length_ids);
        }
        // Stays 1 when the edge gives no value; a value that is given but not finite refuses the
        // file instead.
        double length = 1.0;
        if (value && !finite_length(*value, length)) {
            std::fprintf(diag, "%s: the %s of %s -> %s is not a finite number: '%s'\n", file,
                         attribute.c_str(), source.c_str(), target.c_str(), value->c_str());
            return false;
        }
        const pugi::xml_attribute type = edge.attribute("type");
        const bool directed =
            type ? std::strcmp(type.as_string(), "directed") == 0 : directed_default;
        edges.push_back({from->second, to->second, length, 0, directed});
    }
    // One directed edge is enough to make this false, even under an undirected default; each edge
    // then keeps its own direction. A directed default makes it false whatever the edges say.
    self.undirected =
        !directed_default &&
        std::none_of(edges.begin(), edges.end(), [](const given_edge& e) { return e.directed; });
    b.edges(edges, self.undirected);
    return true;
}

}  // namespace colony::formats
