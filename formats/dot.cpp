// Graphviz DOT files, parsed by Graphviz's own library (cgraph): node names,
// the length in an edge attribute, `graph` undirected and `digraph` directed;
// any error cgraph reports refuses the file.
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include <graphviz/cgraph.h>

#include "internal/builder.h"

namespace colony::formats {

namespace {

// A point as Graphviz reads one ("%lf,%lf"): a number, blanks, a comma, a
// number; what follows is ignored. False unless both are finite.
bool graphviz_point(const char* text, position& at) {
    char* end = nullptr;
    at.x = std::strtod(text, &end);
    if (end == text) {
        return false;
    }
    const char* rest = end;
    while (*rest == ' ' || *rest == '\t') {
        ++rest;
    }
    if (*rest != ',') {
        return false;
    }
    ++rest;
    at.y = std::strtod(rest, &end);
    return end != rest && std::isfinite(at.x) && std::isfinite(at.y);
}

// What cgraph said last, on one line (its second line quotes where it stopped).
std::string last_error() {
    char* last = aglasterr();  // the caller's to release
    std::string why = last != nullptr ? last : "";
    std::free(last);
    while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) {
        why.pop_back();
    }
    for (std::size_t at; (at = why.find('\n')) != std::string::npos;) {
        why.replace(at, 1, "; ");
    }
    return why;
}

// True when the graph says its text is Latin-1, as Graphviz's charset
// attribute names it.
bool latin1(Agraph_t* g) {
    const char* charset = agget(g, const_cast<char*>("charset"));
    if (charset == nullptr) {
        return false;
    }
    std::string name = charset;
    for (char& c : name) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name == "latin1" || name == "latin-1" || name == "l1" || name == "iso-8859-1" ||
           name == "iso_8859-1" || name == "iso8859-1" || name == "iso-ir-100";
}

// Latin-1 text in UTF-8: each byte is the code point of its value.
std::string utf8_of_latin1(const char* text) {
    std::string out;
    for (const char* p = text; *p != '\0'; ++p) {
        append_utf8(out, static_cast<unsigned char>(*p));
    }
    return out;
}

}  // namespace

bool read_dot(std::FILE* in, const char* file, std::FILE* diag, const std::string& attribute,
              builder& b, self_description& self) {
    agseterr(AGMAX);  // its messages are ours to give
    agreseterrors();
    Agraph_t* g = agread(in, nullptr);
    // A graph cgraph gave up on part of the way ("memory exhausted" for deep
    // nesting or a long chain) is no graph: what it read is not the file.
    if (g == nullptr || agerrors() >= AGERR) {
        const std::string why = last_error();
        if (g != nullptr) {
            agclose(g);
        }
        std::fprintf(diag, "%s: not a DOT graph%s%s\n", file, why.empty() ? "" : ": ", why.c_str());
        return false;
    }
    self.undirected = agisundirected(g) != 0;
    // Names as UTF-8 whatever the file's charset.
    const bool from_latin1 = latin1(g);
    const auto text_of = [from_latin1](const char* text) {
        return from_latin1 ? utf8_of_latin1(text) : std::string(text);
    };
    for (const char* end : {"anthill", "food"}) {
        const char* value = agget(g, const_cast<char*>(end));
        std::optional<std::string>& given = std::strcmp(end, "anthill") == 0 ? self.from : self.to;
        if (value != nullptr && *value != '\0') {
            given = text_of(value);
        }
    }
    // Positions as Graphviz reads them: two numbers separated by a comma,
    // blanks allowed, whatever follows ignored (a '!' pins the node; graph-tool
    // writes "166.67, 19.9"). One it cannot read drops them all, said.
    Agsym_t* pos_of = agattr(g, AGNODE, const_cast<char*>("pos"), nullptr);
    bool ok = true;
    bool placing = pos_of != nullptr;
    for (Agnode_t* n = agfstnode(g); n != nullptr; n = agnxtnode(g, n)) {
        const int v = b.node(text_of(agnameof(n)));  // every node, in the file's order
        const char* pos = placing ? agxget(n, pos_of) : nullptr;
        if (pos == nullptr || *pos == '\0') {
            continue;
        }
        position at{};
        if (!graphviz_point(pos, at)) {
            std::fprintf(diag,
                         "%s: warning: the position of node %s is not two finite numbers x,y: "
                         "'%s'; the graph is read without positions\n",
                         file, text_of(agnameof(n)).c_str(), text_of(pos).c_str());
            b.drop_positions();
            placing = false;
            continue;
        }
        if (!b.place(v, at, 0)) {
            ok = false;
            break;
        }
    }
    if (const std::optional<std::string> unplaced = b.unplaced(); ok && placing && unplaced) {
        std::fprintf(diag,
                     "%s: warning: node %s has no position, where others have one; the graph is "
                     "read without positions\n",
                     file, unplaced->c_str());
        b.drop_positions();
    }
    // The attribute is looked up once; a graph without it has lengths of 1.
    Agsym_t* length_of = agattr(g, AGEDGE, const_cast<char*>(attribute.c_str()), nullptr);
    for (Agnode_t* n = agfstnode(g); ok && n != nullptr; n = agnxtnode(g, n)) {
        const int tail = b.find(text_of(agnameof(n)));
        for (Agedge_t* e = agfstout(g, n); ok && e != nullptr; e = agnxtout(g, e)) {
            const int head = b.find(text_of(agnameof(aghead(e))));
            const char* text = length_of != nullptr ? agxget(e, length_of) : nullptr;
            double length = 1.0;
            if (text != nullptr && *text != '\0' && !finite_length(text, length)) {
                std::fprintf(diag, "%s: the %s of %s -> %s is not a finite number: '%s'\n", file,
                             attribute.c_str(), text_of(agnameof(agtail(e))).c_str(),
                             text_of(agnameof(aghead(e))).c_str(), text);
                ok = false;
            }
            if (ok) {
                b.edge(tail, head, length, 0);
            }
        }
    }
    agclose(g);
    // cgraph reads one graph a call: what follows it is said, not read.
    if (ok) {
        agreseterrors();
        if (Agraph_t* next = agread(in, nullptr)) {
            std::fprintf(
                diag, "%s: warning: only the first graph is read; the others are ignored\n", file);
            agclose(next);
        } else if (char* last = aglasterr()) {
            if (*last != '\0') {
                std::fprintf(diag, "%s: warning: what follows the graph is ignored: it is no DOT\n",
                             file);
            }
            std::free(last);
        }
    }
    return ok;
}

}  // namespace colony::formats
