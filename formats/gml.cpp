// GML files as NetworkX and igraph write them: a graph [ ... ] list of keys
// and values (numbers, "strings", [ lists ]); its nodes by id, named by their
// label (NetworkX), else their name (igraph), else their id, or by the key
// --name-attribute gives; its edges by source and target ids, of the length
// attribute's value (1 without one); "directed 1" for a directed graph.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "internal/builder.h"

namespace colony::formats {

namespace {

// A key and its value: a number or a string (text), or a list.
struct gml_item {
    // Either a list, with its content in items, or a single value in text. quoted keeps "5" apart
    // from 5, which matters for lengths, and line is where the key stands, for messages.
    std::string key;
    bool list = false;
    bool quoted = false;
    std::string text;
    std::vector<gml_item> items;
    int line = 0;
};

// The text of a quoted string with the character references GML writers
// use (&amp; &quot; &lt; &gt; &#N; &#xN;) read back, as UTF-8.
std::string unescaped(const std::string& raw) {
    std::string out;
    for (std::size_t k = 0; k < raw.size(); ++k) {
        const std::size_t end = raw[k] == '&' ? raw.find(';', k) : std::string::npos;
        // The longest reference in range, &#x10FFFF;, has its semicolon 9 places after the
        // ampersand. One more than 10 places away belongs to other text, so the ampersand is kept
        // as it is.
        if (end == std::string::npos || end - k > 10) {
            out += raw[k];
            continue;
        }
        const std::string name = raw.substr(k + 1, end - k - 1);
        long code = -1;
        if (name == "amp") {
            code = '&';
        } else if (name == "quot") {
            code = '"';
        } else if (name == "lt") {
            code = '<';
        } else if (name == "gt") {
            code = '>';
        } else if (name.size() > 1 && name[0] == '#') {
            char* stop = nullptr;
            const bool hex = name[1] == 'x' || name[1] == 'X';
            // For &#x41; the digits start after #x and give 65, the letter A; for &#65; they start
            // after the #. Trailing characters, as in #12z, leave stop before the end, and a bare
            // #x gives 0, so both become -1.
            code = std::strtol(name.c_str() + (hex ? 2 : 1), &stop, hex ? 16 : 10);
            code = *stop == '\0' && code > 0 && code <= 0x10FFFF ? code : -1;
        }
        // An unknown reference is no fault: its ampersand is copied and the rest follows as plain
        // text.
        if (code < 0) {
            out += raw[k];
            continue;
        }
        append_utf8(out, static_cast<unsigned long>(code));
        // The loop's own step then passes the semicolon. What was decoded is not scanned again, so
        // &amp;lt; comes out as &lt; and not as a bare less-than sign.
        k = end;
    }
    return out;
}

// Lists nested deeper than this are refused: a writer's nest a graph's
// nodes' graphics a few levels deep, and the parser, like the items'
// destructor, takes a level of the stack a list.
inline constexpr int most_gml_depth = 100;

// Reads the text's key-value pairs; false, with where and why, on a fault.
class gml_parser {
  public:
    // Keeps a reference, so the text must outlive the parser. Reading starts after a byte order
    // mark, if there is one.
    explicit gml_parser(const std::string& text) : text_(text), at_(bom_length(text)) {}

    // The items of the list `depth` levels in (0: the file itself).
    bool items(std::vector<gml_item>& out, int depth, std::string& why) {
        // Each nested list is one recursive call, which consumes its own closing bracket before it
        // returns. On a fault, why is set at the deepest level and false is handed up unchanged.
        const bool inside = depth > 0;
        for (;;) {
            skip_blanks();
            // The end of the text is the normal end of the file's own level, and a fault inside a
            // list.
            if (at_ >= text_.size()) {
                if (inside) {
                    why = "a list is not closed by ]";
                    return false;
                }
                return true;
            }
            if (text_[at_] == ']') {
                if (!inside) {
                    why = "a ] closes no list";
                    return false;
                }
                ++at_;
                return true;
            }
            gml_item item;
            item.line = line_;
            item.key = word();
            // Empty when a [ or a quote stands where a key belongs, as word stops at either
            // without moving.
            if (item.key.empty()) {
                why = "a key was expected";
                return false;
            }
            skip_blanks();
            if (at_ >= text_.size()) {
                why = "the key " + item.key + " has no value";
                return false;
            }
            if (text_[at_] == '[') {
                // Tested before the call that would go deeper: a [ met at depth 100 would open the
                // 101st list.
                if (depth >= most_gml_depth) {
                    why = "lists nested more than " + std::to_string(most_gml_depth) + " deep";
                    return false;
                }
                ++at_;
                item.list = true;
                if (!items(item.items, depth + 1, why)) {
                    return false;
                }
            } else if (text_[at_] == '"') {
                // A string runs to the very next quote, with no backslash escapes; a quote inside
                // it has to be written as &quot;.
                const std::size_t end = text_.find('"', at_ + 1);
                if (end == std::string::npos) {
                    why = "a string is not closed";
                    return false;
                }
                const std::string raw = text_.substr(at_ + 1, end - at_ - 1);
                // Line ends inside a string are counted here because skip_blanks does not see
                // them. The raw text is used, so a decoded &#10; does not shift the line numbers
                // of later messages.
                for (const char c : raw) {
                    line_ += c == '\n' ? 1 : 0;
                }
                item.text = unescaped(raw);
                item.quoted = true;
                at_ = end + 1;
            } else {
                item.text = word();
            }
            out.push_back(std::move(item));
        }
    }
    int line() const { return line_; }

  private:
    void skip_blanks() {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            // A # opens a comment only between words; inside a word it is an ordinary character.
            // The line end is left for the next turn, which counts it.
            if (c == '#') {  // a comment, to the line's end
                while (at_ < text_.size() && text_[at_] != '\n') {
                    ++at_;
                }
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                line_ += c == '\n' ? 1 : 0;
                ++at_;
            } else {
                return;
            }
        }
    }
    std::string word() {
        const std::size_t start = at_;
        // The character that ends the word is not consumed, so node[ gives the key node and leaves
        // the bracket for items.
        while (at_ < text_.size() &&
               std::string_view(" \t\r\n[]\"").find(text_[at_]) == std::string_view::npos) {
            ++at_;
        }
        return text_.substr(start, at_ - start);
    }

    const std::string& text_;
    std::size_t at_ = 0;
    int line_ = 1;
};

// The first match wins, and an item holding a list counts as absent. The pointer leads into items,
// which must not change while it is in use.
const gml_item* find_key(const std::vector<gml_item>& items, const std::string& key) {
    for (const gml_item& item : items) {
        if (item.key == key && !item.list) {
            return &item;
        }
    }
    return nullptr;
}

}  // namespace

bool read_gml(const std::string& text, const char* file, std::FILE* diag,
              const std::string& attribute, const std::string& name_attribute, builder& b,
              self_description& self) {
    // Holds the whole parsed file; the item pointers used below lead into it.
    std::vector<gml_item> top;
    gml_parser parser(text);
    std::string why;
    if (!parser.items(top, 0, why)) {
        std::fprintf(diag, "%s:%d: not a GML file: %s\n", file, parser.line(), why.c_str());
        return false;
    }
    const gml_item* graph = nullptr;
    for (const gml_item& item : top) {
        if (item.key == "graph" && item.list) {
            graph = &item;
            break;
        }
    }
    if (graph == nullptr) {
        std::fprintf(diag, "%s: not a GML file: no graph [ ... ]\n", file);
        return false;
    }
    const gml_item* directed = find_key(graph->items, "directed");
    // Without the key, or with any value but 1, the graph is undirected.
    self.undirected = directed == nullptr || directed->text != "1";
    // Kept as text in self, these ends apply only where the options name none, and load_named
    // looks them up among the nodes' names.
    for (const char* end : {"anthill", "food"}) {
        if (const gml_item* value = find_key(graph->items, end)) {
            (std::string(end) == "anthill" ? self.from : self.to) = value->text;
        }
    }
    // Ids are compared as text: 1 and 01 are two nodes, while 1 and "1" are the same one.
    std::map<std::string, int> by_id;
    // A pass of its own, ahead of the edges, so that an edge may come before its nodes in the
    // file.
    for (const gml_item& node : graph->items) {
        if (node.key != "node" || !node.list) {
            continue;
        }
        const gml_item* id = find_key(node.items, "id");
        if (id == nullptr) {
            std::fprintf(diag, "%s:%d: a node needs an id\n", file, node.line);
            return false;
        }
        const gml_item* label = find_key(node.items, "label");
        // A name attribute that was asked for has no fallback, and a node without it refuses the
        // file. Otherwise label goes before name, and the id serves when neither is there.
        const gml_item* name = !name_attribute.empty() ? find_key(node.items, name_attribute)
                               : label != nullptr      ? label
                                                       : find_key(node.items, "name");
        if (!name_attribute.empty() && name == nullptr) {
            std::fprintf(diag, "%s:%d: node %s has no %s\n", file, node.line, id->text.c_str(),
                         name_attribute.c_str());
            return false;
        }
        if (by_id.count(id->text) != 0) {
            std::fprintf(diag, "%s:%d: the node id %s is given twice\n", file, node.line,
                         id->text.c_str());
            return false;
        }
        const std::string& called = name != nullptr ? name->text : id->text;
        const int v = b.declared_node(called, id->text, node.line, true);
        // A negative number is the builder's refusal of the node, and it ends the reading.
        if (v < 0) {
            return false;
        }
        by_id.emplace(id->text, v);
    }
    for (const gml_item& edge : graph->items) {
        if (edge.key != "edge" || !edge.list) {
            continue;
        }
        const gml_item* source = find_key(edge.items, "source");
        const gml_item* target = find_key(edge.items, "target");
        if (source == nullptr || target == nullptr) {
            std::fprintf(diag, "%s:%d: an edge needs a source and a target\n", file, edge.line);
            return false;
        }
        const auto from = by_id.find(source->text);
        const auto to = by_id.find(target->text);
        if (from == by_id.end() || to == by_id.end()) {
            std::fprintf(diag, "%s:%d: an edge names a node id that no node has: %s\n", file,
                         edge.line, (from == by_id.end() ? source : target)->text.c_str());
            return false;
        }
        double length = 1.0;
        const gml_item* value = find_key(edge.items, attribute);
        // A quoted value is refused even when it reads as a number, such as "5". An edge without
        // the attribute keeps the length 1.
        if (value != nullptr && (value->quoted || !finite_length(value->text, length))) {
            std::fprintf(diag, "%s:%d: the %s of %s -> %s is not a finite number: '%s'\n", file,
                         edge.line, attribute.c_str(), source->text.c_str(), target->text.c_str(),
                         value->text.c_str());
            return false;
        }
        // The edge goes to the builder without a direction of its own; self.undirected, set above,
        // covers the whole graph.
        b.edge(from->second, to->second, length, edge.line);
    }
    return true;
}

}  // namespace colony::formats
