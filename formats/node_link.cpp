// Node-link JSON as NetworkX's node_link_data writes it, parsed by
// nlohmann/json: "directed", "nodes" (each with its "id", a string or a
// number) and "edges" (NetworkX 3.4 on; "links" before), each edge with its
// "source" and "target" ids and its length under the length attribute (1
// without one). The nodes are named by their ids, or by the key
// --name-attribute gives; the graph's own "anthill" and "food" name its ends.
#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "internal/builder.h"

namespace colony::formats {

namespace {

// The longest text a message quotes of a value.
inline constexpr std::size_t most_quoted = 60;

// The start of a value as JSON writes it, at most `most_quoted` characters
// and "..." after: a value nested a hundred thousand deep is walked without
// recursion, and no further than what is quoted.
std::string quoted(const nlohmann::json& value) {
    if (!value.is_structured()) {
        std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return text.size() > most_quoted ? text.substr(0, most_quoted) + "..." : text;
    }
    struct open_value {
        const nlohmann::json* value;
        nlohmann::json::const_iterator next;
    };
    std::string out;
    std::vector<open_value> open{{&value, value.begin()}};
    out += value.is_object() ? '{' : '[';
    while (!open.empty() && out.size() <= most_quoted) {
        open_value& top = open.back();
        if (top.next == top.value->end()) {
            out += top.value->is_object() ? '}' : ']';
            open.pop_back();
            continue;
        }
        if (top.next != top.value->begin()) {
            out += ',';
        }
        if (top.value->is_object()) {
            out += nlohmann::json(top.next.key()).dump() + ':';
        }
        const nlohmann::json& item = *top.next;
        ++top.next;
        if (item.is_structured()) {
            out += item.is_object() ? '{' : '[';
            open.push_back({&item, item.begin()});
        } else {
            out += item.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        }
    }
    return out.size() > most_quoted || !open.empty() ? out.substr(0, most_quoted) + "..." : out;
}

// A JSON value as a name: a string as it is, anything else as JSON writes
// it (quoted, where it is a list or an object: no node has such a name).
std::string name_of(const nlohmann::json& value) {
    return value.is_string() ? value.get<std::string>() : quoted(value);
}

}  // namespace

bool read_node_link(const std::string& text, const char* file, std::FILE* diag,
                    const std::string& attribute, const std::string& name_attribute, builder& b,
                    self_description& self) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("nodes") ||
        !doc["nodes"].is_array()) {
        std::fprintf(diag, "%s: not node-link JSON: no object with a list of \"nodes\"\n", file);
        return false;
    }
    const char* links = doc.contains("edges") ? "edges" : "links";
    if (!doc.contains(links) || !doc[links].is_array()) {
        std::fprintf(diag, "%s: not node-link JSON: no list of \"edges\" (or \"links\")\n", file);
        return false;
    }
    if (const auto directed = doc.find("directed"); directed != doc.end()) {
        if (!directed->is_boolean()) {
            std::fprintf(diag, "%s: \"directed\" is %s, not true or false\n", file,
                         quoted(*directed).c_str());
            return false;
        }
    }
    self.undirected = !doc.value("directed", false);
    if (const auto graph = doc.find("graph"); graph != doc.end() && graph->is_object()) {
        for (const char* end : {"anthill", "food"}) {
            if (graph->contains(end) && !(*graph)[end].is_structured()) {
                (std::string(end) == "anthill" ? self.from : self.to) = name_of((*graph)[end]);
            }
        }
    }
    std::map<std::string, int> by_id;
    std::size_t k = 0;
    for (const nlohmann::json& node : doc["nodes"]) {
        ++k;
        if (!node.is_object() || !node.contains("id") || node["id"].is_structured()) {
            std::fprintf(diag, "%s: node %zu has no \"id\"\n", file, k);
            return false;
        }
        const std::string id = name_of(node["id"]);
        std::string name = id;
        if (!name_attribute.empty()) {
            if (!node.contains(name_attribute) || node[name_attribute].is_structured()) {
                std::fprintf(diag, "%s: node %s has no \"%s\"\n", file, id.c_str(),
                             name_attribute.c_str());
                return false;
            }
            name = name_of(node[name_attribute]);
        }
        if (by_id.count(id) != 0) {
            std::fprintf(diag, "%s: the node id %s is given twice\n", file, id.c_str());
            return false;
        }
        const int v = b.declared_node(name, id, static_cast<int>(k), false);
        if (v < 0) {
            return false;
        }
        by_id.emplace(id, v);
    }
    k = 0;
    for (const nlohmann::json& edge : doc[links]) {
        ++k;
        if (!edge.is_object() || !edge.contains("source") || !edge.contains("target")) {
            std::fprintf(diag, "%s: edge %zu needs a \"source\" and a \"target\"\n", file, k);
            return false;
        }
        const std::string source = name_of(edge["source"]);
        const std::string target = name_of(edge["target"]);
        const auto from = by_id.find(source);
        const auto to = by_id.find(target);
        if (from == by_id.end() || to == by_id.end()) {
            std::fprintf(diag, "%s: edge %zu names a node that is not listed: %s\n", file, k,
                         (from == by_id.end() ? source : target).c_str());
            return false;
        }
        double length = 1.0;
        if (edge.contains(attribute)) {
            const nlohmann::json& value = edge[attribute];
            if (!value.is_number() || !std::isfinite(value.get<double>())) {
                std::fprintf(diag, "%s: the %s of %s -> %s is not a finite number: %s\n", file,
                             attribute.c_str(), source.c_str(), target.c_str(),
                             quoted(value).c_str());
                return false;
            }
            length = value.get<double>();
        }
        b.edge(from->second, to->second, length, 0);
    }
    return true;
}

}  // namespace colony::formats
