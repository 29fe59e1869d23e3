// Graphviz DOT files, parsed by Graphviz's own library (cgraph): node names,
// the length in an edge attribute, `graph` undirected and `digraph` directed.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include <graphviz/cgraph.h>

#include "internal/builder.h"

namespace colony::formats {

bool read_dot(std::FILE* in, const char* file, std::FILE* diag, const std::string& attribute,
              builder& b, self_description& self) {
    agseterr(AGMAX);  // its messages are ours to give
    Agraph_t* g = agread(in, nullptr);
    if (g == nullptr) {
        char* last = aglasterr();  // the caller's to release
        std::string why = last != nullptr ? last : "";
        std::free(last);
        while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) {
            why.pop_back();
        }
        // One line: cgraph's second line quotes where it stopped.
        for (std::size_t at; (at = why.find('\n')) != std::string::npos;) {
            why.replace(at, 1, "; ");
        }
        std::fprintf(diag, "%s: not a DOT graph%s%s\n", file, why.empty() ? "" : ": ", why.c_str());
        return false;
    }
    self.undirected = agisundirected(g) != 0;
    for (const char* end : {"anthill", "food"}) {
        const char* value = agget(g, const_cast<char*>(end));
        std::optional<std::string>& given = std::strcmp(end, "anthill") == 0 ? self.from : self.to;
        if (value != nullptr && *value != '\0') {
            given = value;
        }
    }
    for (Agnode_t* n = agfstnode(g); n != nullptr; n = agnxtnode(g, n)) {
        b.node(agnameof(n));
    }
    bool ok = true;
    // The attribute is looked up once; a graph without it has lengths of 1.
    Agsym_t* length_of = agattr(g, AGEDGE, const_cast<char*>(attribute.c_str()), nullptr);
    for (Agnode_t* n = agfstnode(g); ok && n != nullptr; n = agnxtnode(g, n)) {
        const int tail = b.find(agnameof(n));
        for (Agedge_t* e = agfstout(g, n); ok && e != nullptr; e = agnxtout(g, e)) {
            const int head = b.find(agnameof(aghead(e)));
            const char* text = length_of != nullptr ? agxget(e, length_of) : nullptr;
            double length = 1.0;
            if (text != nullptr && *text != '\0' && !finite_length(text, length)) {
                std::fprintf(diag, "%s: the %s of %s -> %s is not a finite number: '%s'\n", file,
                             attribute.c_str(), agnameof(agtail(e)), agnameof(aghead(e)), text);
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
