// The reader of the graph file: what it accepts, what it refuses and how it
// says so.
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "graphe/graphe.h"
#include "graphe/internal.h"
#include "graphe/scan.h"

namespace colony {

namespace {

constexpr int piece_size = 100;  // pieces of at most 99 characters

// Reads one piece: up to 99 characters, ending after a newline. Returns its
// length (0 at the end of the file); the piece is NUL-terminated.
int read_piece(std::FILE* in, char (&piece)[piece_size]) {
    int len = 0;
    while (len < piece_size - 1) {
        const int c = std::getc(in);
        if (c == EOF) {
            break;
        }
        piece[len++] = static_cast<char>(c);
        if (c == '\n') {
            break;
        }
    }
    piece[len] = '\0';
    return len;
}

bool is_blank_piece(const char* piece, int len) {
    for (int i = 0; i < len; ++i) {
        if (!is_space(static_cast<unsigned char>(piece[i]))) {
            return false;
        }
    }
    return true;
}

// Reads a double as "%lf" does: white space, then any form strtod takes.
bool scan_double(const char*& p, double& out) {
    char* end = nullptr;
    const double value = std::strtod(p, &end);
    if (end == p) {
        return false;
    }
    p = end;
    out = value;
    return true;
}

// The piece as it can be quoted in a message: without its line end, with
// control and non-ASCII bytes escaped.
void print_quoted(std::FILE* diag, const char* piece, int len) {
    while (len > 0 && (piece[len - 1] == '\n' || piece[len - 1] == '\r')) {
        --len;
    }
    std::fputc('"', diag);
    for (int i = 0; i < len; ++i) {
        const auto c = static_cast<unsigned char>(piece[i]);
        if (c == '"' || c == '\\') {
            std::fprintf(diag, "\\%c", c);
        } else if (c < 0x20 || c >= 0x7f) {
            std::fprintf(diag, "\\x%02x", c);
        } else {
            std::fputc(c, diag);
        }
    }
    std::fputc('"', diag);
}

bool holds_comma(const char* piece, int len) {
    return std::memchr(piece, ',', static_cast<std::size_t>(len)) != nullptr;
}

const char comma_hint[] = " (fields are separated by blanks, not commas)";

// What the reader accepts but a user would not expect, said as warnings: the
// first few of each kind with their line numbers, then how many in all.
enum oddity { self_loop, nan_length, infinite_length, short_length, repeated_pair, oddity_kinds };

constexpr int max_reported_oddities = 3;

class oddities {
  public:
    oddities(const char* name, std::FILE* diag) : name_(name), diag_(diag) {}

    // Starts the warning "NAME:LINE: warning: " when this one is among the
    // first few of its kind; the caller writes the rest. False otherwise.
    bool begin(oddity kind, int line) {
        if (++counts_[kind] > max_reported_oddities) {
            return false;
        }
        std::fprintf(diag_, "%s:%d: warning: ", name_, line);
        return true;
    }

    void summary() const {
        static const char* const plural[oddity_kinds] = {
            "self-loops", "NaN lengths", "infinite lengths", "lengths between -1 and 1",
            "pairs given twice"};
        for (int kind = 0; kind < oddity_kinds; ++kind) {
            if (counts_[kind] > max_reported_oddities) {
                std::fprintf(diag_, "%s: warning: %d %s in all, the first %d shown\n", name_,
                             counts_[kind], plural[kind], max_reported_oddities);
            }
        }
    }

  private:
    const char* name_;
    std::FILE* diag_;
    std::array<int, oddity_kinds> counts_{};
};

// Warns of a second length for a pair that already holds an edge.
void note_repeated(int from, int to, double length, double before, int line, oddities& notes,
                   std::FILE* diag) {
    const bool same = before == length || (std::isnan(before) && std::isnan(length));
    if (!same && notes.begin(repeated_pair, line)) {
        std::fprintf(diag, "%d -> %d was given before with the length %g: the first stays\n", from,
                     to, before);
    }
}

// Warns of a stored length that will not do what it seems to.
void note_edge(graph g, int from, int to, double length, int line, oddities& notes,
               std::FILE* diag) {
    if (std::isnan(length)) {
        if (notes.begin(nan_length, line)) {
            std::fprintf(diag,
                         "the length of %d -> %d is NaN: every choice from node %d goes to "
                         "node 0\n",
                         from, to, from);
        }
    } else if (std::isinf(length)) {
        if (notes.begin(infinite_length, line)) {
            std::fprintf(diag, "the length of %d -> %d is infinite: no ant takes it\n", from, to);
        }
    } else if (length != 0.0 && has_edge(g, from, to) == 0) {
        if (notes.begin(short_length, line)) {
            std::fprintf(diag,
                         "the length %g of %d -> %d lies between -1 and 1: it is stored and drawn, "
                         "but no ant takes it\n",
                         length, from, to);
        }
    }
    if (from == to && has_edge(g, from, to) != 0 && notes.begin(self_loop, line)) {
        std::fprintf(diag, "a self-loop on node %d: an ant that draws it is lost\n", from);
    }
}

// The machine's physical memory in bytes, or 0 when unknown.
std::uint64_t physical_memory() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long page_size = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || page_size <= 0) {
        return 0;
    }
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page_size);
}

bool fits_in_memory(int num, std::uint64_t memory_limit) {
    const std::uint64_t limit = memory_limit != 0 ? memory_limit : physical_memory();
    return limit == 0 || matrices_units(num) <= limit / 16;  // unknown: let the allocation decide
}

void report_no_memory(std::FILE* diag, const char* name, int line, int num) {
    const std::uint64_t mib = (matrices_units(num) + 65535) / 65536;
    std::fprintf(diag, "%s:%d: a graph of %d nodes needs %llu MiB: not enough memory\n", name, line,
                 num, static_cast<unsigned long long>(mib));
}

// The header: node count, anthill node, food node. Null (with a message) when
// the line is refused.
graph read_header(const char* piece, int line, const char* name, std::FILE* diag,
                  std::uint64_t memory_limit) {
    text_source p{piece};
    int num = 0;
    int anthill = 0;
    int food = 0;
    if (scan_int(p, num) != scan::good || scan_int(p, anthill) != scan::good ||
        scan_int(p, food) != scan::good) {
        std::fprintf(diag,
                     "%s:%d: the first line must hold three integers: the node count, the "
                     "anthill node and the food node%s\n",
                     name, line,
                     holds_comma(piece, static_cast<int>(std::strlen(piece))) ? comma_hint : "");
        return nullptr;
    }
    if (num < 1) {
        std::fprintf(diag, "%s:%d: the node count is %d; a graph needs at least 1 node\n", name,
                     line, num);
        return nullptr;
    }
    if (!fits_in_memory(num, memory_limit)) {
        report_no_memory(diag, name, line, num);
        return nullptr;
    }
    graph g = create_graph(num, anthill, food);
    if (g == nullptr) {
        report_no_memory(diag, name, line, num);
        return nullptr;
    }
    if (food < 0 || food >= num) {
        std::fprintf(diag,
                     "%s:%d: warning: the food node %d is outside 0 .. %d: no ant can reach it\n",
                     name, line, food, num - 1);
    }
    if (anthill != 0) {
        std::fprintf(diag,
                     "%s:%d: warning: the anthill node is %d, but the ants start from node 0\n",
                     name, line, anthill);
    }
    return g;
}

// One edge line. False (with a message) when the line is refused.
bool read_edge(graph g, const char* piece, int len, int line, bool report, const char* name,
               std::FILE* diag, oddities& notes) {
    text_source p{piece};
    int from = 0;
    int to = 0;
    double length = 0.0;
    const scan s1 = scan_int(p, from);
    const scan s2 = s1 == scan::missing ? scan::missing : scan_int(p, to);
    const bool parsed = s1 != scan::missing && s2 != scan::missing && scan_double(p.at, length);
    if (!parsed) {
        if (report) {
            std::fprintf(diag, "%s:%d: expected two node numbers and a length: ", name, line);
            print_quoted(diag, piece, len);
            if (holds_comma(piece, len)) {
                std::fputs(comma_hint, diag);
            }
            std::fputc('\n', diag);
        }
        return false;
    }
    if (s1 != scan::good || s2 != scan::good || from < 0 || from >= g->num || to < 0 ||
        to >= g->num) {
        if (report) {
            std::fprintf(diag, "%s:%d: node numbers must lie in 0 .. %d: ", name, line, g->num - 1);
            print_quoted(diag, piece, len);
            std::fputc('\n', diag);
        }
        return false;
    }
    const bool held_edge = has_edge(g, from, to) != 0;
    const double before = g->edges->data[from][to];
    add_edge(g, from, to, length);
    if (held_edge) {
        note_repeated(from, to, length, before, line, notes, diag);
    } else {
        note_edge(g, from, to, length, line, notes, diag);
    }
    return true;
}

// Warns when the food lies in the graph but no walk from node 0 can reach it.
// True when a walk from node 0 along pairs has_edge accepts can reach the
// food. The search stops as soon as it meets the food, so that in the common
// case it reads only part of the matrix.
bool food_reachable(graph g) {
    const auto edge = [g](int from, int to) { return has_edge(g, from, to) != 0; };
    return reach(g, 0, true, edge, g->nourriture)[static_cast<std::size_t>(g->nourriture)] != 0;
}

void note_unreachable_food(graph g, const char* name, std::FILE* diag) {
    if (!valid_node(g, g->nourriture) || g->nourriture == 0) {
        return;
    }
    try {
        if (!food_reachable(g)) {
            std::fprintf(diag,
                         "%s: warning: the food node %d cannot be reached from node 0 along the "
                         "edges: every ant will be lost\n",
                         name, g->nourriture);
        }
    } catch (const std::bad_alloc&) {  // the warning is not worth the memory
    }
}

}  // namespace

graph read_graph(std::FILE* in, const char* name, std::FILE* diag, std::uint64_t memory_limit) {
    char piece[piece_size];
    graph g = nullptr;
    int line = 1;  // counts the file's newlines: the pieces of a long line share its number
    int bad_lines = 0;
    oddities notes(name, diag);
    for (bool first = true;; first = false) {
        int len = read_piece(in, piece);
        if (len == 0) {
            break;
        }
        if (first && len >= 3 && std::memcmp(piece, "\xEF\xBB\xBF", 3) == 0) {
            std::memmove(piece, piece + 3, static_cast<std::size_t>(len - 3) + 1);  // a UTF-8 BOM
            len -= 3;
            if (len == 0) {
                continue;
            }
        }
        const int this_line = line;
        if (piece[len - 1] == '\n') {
            ++line;
        }
        if (is_blank_piece(piece, len)) {
            continue;
        }
        if (g == nullptr) {
            g = read_header(piece, this_line, name, diag, memory_limit);
            if (g == nullptr) {
                return nullptr;
            }
            continue;
        }
        if (!read_edge(g, piece, len, this_line, bad_lines < max_reported_lines, name, diag,
                       notes)) {
            ++bad_lines;
        }
    }
    if (std::ferror(in)) {
        std::fprintf(diag, "%s: cannot read: %s\n", name, std::strerror(errno));
        destroy_graph(g);
        return nullptr;
    }
    if (g == nullptr) {
        std::fprintf(diag,
                     "%s:1: the file is empty: the first line must hold the node count, the "
                     "anthill node and the food node\n",
                     name);
        return nullptr;
    }
    if (bad_lines > 0) {
        if (bad_lines > max_reported_lines) {
            std::fprintf(diag, "%s: %d bad lines in all, the first %d shown\n", name, bad_lines,
                         max_reported_lines);
        }
        destroy_graph(g);
        return nullptr;
    }
    notes.summary();
    note_unreachable_food(g, name, diag);
    return g;
}

graph main_create_graph(const char* filename) {
    return load_graph_file(filename, stdout);
}

graph load_graph_file(const char* filename, std::FILE* console) {
    std::FILE* in = std::fopen(filename, "r");
    int open_error = in == nullptr ? errno : 0;
    struct stat st {};
    if (in != nullptr && fstat(fileno(in), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(in);
        in = nullptr;
        open_error = EISDIR;
    }
    if (in == nullptr) {
        if (console != nullptr) {
            std::fputs("non ouvert\n", console);
            std::fflush(console);
        }
        std::fprintf(stderr, "%s: cannot open: %s\n", filename, std::strerror(open_error));
        return nullptr;
    }
    graph g = read_graph(in, filename, stderr);
    std::fclose(in);
    return g;
}

}  // namespace colony
