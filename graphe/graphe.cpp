#include "graphe/graphe.h"

#include <unistd.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

namespace colony {

// ===== graph model ==========================================================

namespace {

matrix* new_matrix(int num, double val) {
    matrix* mat = new (std::nothrow) matrix{};
    if (mat == nullptr) {
        return nullptr;
    }
    if (matrix_init(mat, num, num, val) != ok) {
        delete mat;  // matrix_init released what it had obtained
        return nullptr;
    }
    return mat;
}

// True when v lies within the int range after truncation toward zero, so that
// the conversion is defined.
bool fits_int(double v) {
    return v > -2147483649.0 && v < 2147483648.0;
}

}  // namespace

graph create_graph(int num, int fourmiliere, int nourriture) {
    graph gr = new (std::nothrow) _graph{};
    if (gr == nullptr) {
        return nullptr;
    }
    gr->num = num;
    gr->edges = new_matrix(num, 0.0);
    gr->pheromone = gr->edges != nullptr ? new_matrix(num, 1.0) : nullptr;
    if (gr->pheromone == nullptr) {
        if (gr->edges != nullptr) {
            matrix_destroy(gr->edges);
        }
        delete gr;
        return nullptr;
    }
    gr->foumiliere = fourmiliere;
    gr->nourriture = nourriture;
    return gr;
}

void destroy_graph(graph gr) {
    if (gr == nullptr || gr->edges == nullptr || gr->edges->data == nullptr) {
        return;
    }
    matrix_destroy(gr->edges);
    matrix_destroy(gr->pheromone);
    delete gr;
}

int has_edge(graph gr, int from_node, int to_node) {
    if (gr == nullptr || from_node < 0 || from_node >= gr->num || to_node < 0 ||
        to_node >= gr->num) {
        return 0;
    }
    const double length = gr->edges->data[from_node][to_node];
    if (!fits_int(length)) {  // NaN, infinities and huge lengths are edges
        return 1;
    }
    return static_cast<int>(length);
}

void add_edge(graph gr, int from_node, int to_node, double distance) {
    if (gr == nullptr || from_node < 0 || from_node >= gr->num || to_node < 0 ||
        to_node >= gr->num || has_edge(gr, from_node, to_node) != 0) {
        return;
    }
    gr->edges->data[from_node][to_node] = distance;
}

// ===== input file ===========================================================

namespace {

constexpr int kPieceSize = 100;  // pieces of at most 99 characters

// Reads one piece: up to 99 characters, ending after a newline. Returns its
// length (0 at the end of the file); the piece is NUL-terminated.
int read_piece(std::FILE* in, char (&piece)[kPieceSize]) {
    int len = 0;
    while (len < kPieceSize - 1) {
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
        const char c = piece[i];
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            return false;
        }
    }
    return true;
}

// White space as formatted input skips it (the program keeps the C locale).
bool is_space(int c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

enum class scan { good, missing, out_of_range };

// Reads a decimal int as "%d" does: white space, an optional sign, digits.
scan scan_int(const char*& p, int& out) {
    const char* s = p;
    while (is_space(*s)) {
        ++s;
    }
    bool negative = false;
    if (*s == '+' || *s == '-') {
        negative = *s == '-';
        ++s;
    }
    if (*s < '0' || *s > '9') {
        return scan::missing;
    }
    std::int64_t value = 0;
    bool too_big = false;
    for (; *s >= '0' && *s <= '9'; ++s) {
        if (!too_big) {
            value = value * 10 + (*s - '0');
            too_big = value > 2147483648LL;
        }
    }
    p = s;
    if (negative) {
        value = -value;
    }
    if (too_big || value > 2147483647LL || value < -2147483648LL) {
        return scan::out_of_range;
    }
    out = static_cast<int>(value);
    return scan::good;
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
    return std::memchr(piece, ',', len) != nullptr;
}

// Memory the two matrices of a graph of num nodes take: rows of doubles and a
// row array each. Counted in units of 16 bytes so that no product overflows.
std::uint64_t matrices_units(int num) {
    const auto n = static_cast<std::uint64_t>(num);
    return n * n + n;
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
    const char* p = piece;
    int num = 0;
    int anthill = 0;
    int food = 0;
    if (scan_int(p, num) != scan::good || scan_int(p, anthill) != scan::good ||
        scan_int(p, food) != scan::good) {
        std::fprintf(diag,
                     "%s:%d: the first line must hold three integers: the node count, the "
                     "anthill node and the food node\n",
                     name, line);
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
    graph gr = create_graph(num, anthill, food);
    if (gr == nullptr) {
        report_no_memory(diag, name, line, num);
        return nullptr;
    }
    if (food < 0 || food >= num) {
        std::fprintf(diag,
                     "%s:%d: warning: the food node %d is outside 0 .. %d: no ant can reach it\n",
                     name, line, food, num - 1);
    }
    return gr;
}

// One edge line. False (with a message) when the line is refused.
bool read_edge(graph gr, const char* piece, int len, int line, bool report, const char* name,
               std::FILE* diag) {
    const char* p = piece;
    int from = 0;
    int to = 0;
    double length = 0.0;
    const scan s1 = scan_int(p, from);
    const scan s2 = s1 == scan::missing ? scan::missing : scan_int(p, to);
    const bool parsed = s1 != scan::missing && s2 != scan::missing && scan_double(p, length);
    if (!parsed) {
        if (report) {
            std::fprintf(diag, "%s:%d: expected two node numbers and a length: ", name, line);
            print_quoted(diag, piece, len);
            if (holds_comma(piece, len)) {
                std::fputs(" (fields are separated by blanks, not commas)", diag);
            }
            std::fputc('\n', diag);
        }
        return false;
    }
    if (s1 != scan::good || s2 != scan::good || from < 0 || from >= gr->num || to < 0 ||
        to >= gr->num) {
        if (report) {
            std::fprintf(diag, "%s:%d: node numbers must lie in 0 .. %d: ", name, line,
                         gr->num - 1);
            print_quoted(diag, piece, len);
            std::fputc('\n', diag);
        }
        return false;
    }
    add_edge(gr, from, to, length);
    return true;
}

}  // namespace

graph read_graph(std::FILE* in, const char* name, std::FILE* diag, std::uint64_t memory_limit) {
    char piece[kPieceSize];
    graph gr = nullptr;
    int line = 1;  // counts the file's newlines: the pieces of a long line share its number
    int bad_lines = 0;
    for (;;) {
        const int len = read_piece(in, piece);
        if (len == 0) {
            break;
        }
        const int this_line = line;
        if (piece[len - 1] == '\n') {
            ++line;
        }
        if (is_blank_piece(piece, len)) {
            continue;
        }
        if (gr == nullptr) {
            gr = read_header(piece, this_line, name, diag, memory_limit);
            if (gr == nullptr) {
                return nullptr;
            }
            continue;
        }
        if (!read_edge(gr, piece, len, this_line, bad_lines < max_reported_lines, name, diag)) {
            ++bad_lines;
        }
    }
    if (std::ferror(in)) {
        std::fprintf(diag, "%s: cannot read: %s\n", name, std::strerror(errno));
        destroy_graph(gr);
        return nullptr;
    }
    if (gr == nullptr) {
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
        destroy_graph(gr);
        return nullptr;
    }
    return gr;
}

graph main_create_graph(const char* filename) {
    std::FILE* in = std::fopen(filename, "r");
    int open_error = in == nullptr ? errno : 0;
    struct stat st {};
    if (in != nullptr && fstat(fileno(in), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(in);
        in = nullptr;
        open_error = EISDIR;
    }
    if (in == nullptr) {
        std::puts("non ouvert");
        std::fflush(stdout);
        std::fprintf(stderr, "%s: cannot open: %s\n", filename, std::strerror(open_error));
        return nullptr;
    }
    graph gr = read_graph(in, filename, stderr);
    std::fclose(in);
    return gr;
}

// ===== next-node choice =====================================================

namespace {

// One edge leaving a node: its target, its length, the length's reciprocal,
// its pheromone level and, for a listed edge, its place in the list (else -1).
struct out_edge {
    int to;
    double inv_length;
    double length;
    double level;
    int index;
};

// The edges that leave one node, read from the length matrix row as has_edge
// sees them, in increasing target order.
class row_edges {
  public:
    row_edges(graph gr, int noeud) : g_(gr), noeud_(noeud) {}

    class iterator {
      public:
        iterator(graph gr, int noeud, int at) : g_(gr), noeud_(noeud), at_(at) { skip(); }
        out_edge operator*() const {
            const double length = g_->edges->data[noeud_][at_];
            return {at_, 1.0 / length, length, g_->pheromone->data[noeud_][at_], -1};
        }
        iterator& operator++() {
            ++at_;
            skip();
            return *this;
        }
        bool operator!=(const iterator& o) const { return at_ != o.at_; }

      private:
        void skip() {
            while (at_ < g_->num && has_edge(g_, noeud_, at_) == 0) {
                ++at_;
            }
        }
        graph g_;
        int noeud_;
        int at_;
    };

    iterator begin() const { return {g_, noeud_, 0}; }
    iterator end() const { return {g_, noeud_, g_->num}; }

  private:
    graph g_;
    int noeud_;
};

// The roulette wheel over the edges leaving `noeud`. Every edge covers a
// stretch proportional to its attractiveness (1.0 / length) * pheromone; the
// nodes without an edge cover nothing, but the cumulative value they carry
// still counts for the two boundary draws (0.0 and a last value short of 1.0).
// `draw` is called once, after the zero-sum test, and must give a value in [0, 1].
// When the node is chosen through one of the edges, `taken` receives that edge.
template <class Edges, class Draw>
int roulette(const Edges& edges, int noeud, Draw&& draw, out_edge* taken = nullptr) {
    double somme_pour_proba = 0.0;
    for (const out_edge e : edges) {
        somme_pour_proba = somme_pour_proba + e.inv_length * e.level;
    }
    if (somme_pour_proba == 0.0) {
        return noeud;
    }
    const double chemin_probabiliste = draw();
    double cumul = 0.0;
    bool first = true;
    for (const out_edge e : edges) {
        // The nodes before the first edge all hold the cumulative value 0.0.
        if (first && e.to > 0 && cumul >= chemin_probabiliste) {
            return 0;
        }
        first = false;
        cumul = cumul + (e.inv_length * e.level) / somme_pour_proba;
        if (cumul >= chemin_probabiliste) {
            if (taken != nullptr) {
                *taken = e;
            }
            return e.to;
        }
    }
    return 0;
}

double standard_draw() {
    return static_cast<double>(std::rand()) / 2147483647.0;
}

bool valid_node(graph gr, int noeud) {
    return gr != nullptr && noeud >= 0 && noeud < gr->num;
}

}  // namespace

double ph_x_dist(graph gr, int from, int to) {
    const double r = 1.0 / gr->edges->data[from][to];
    return r * gr->pheromone->data[from][to];
}

int path_probability_taken(graph gr, int noeud) {
    if (!valid_node(gr, noeud)) {
        return noeud;
    }
    return roulette(row_edges(gr, noeud), noeud, standard_draw);
}

int path_choice_for_draw(graph gr, int noeud, double draw) {
    if (!valid_node(gr, noeud)) {
        return noeud;
    }
    return roulette(row_edges(gr, noeud), noeud, [draw] { return draw; });
}

// ===== ant walk and colony run ==============================================

std::vector<char> nodes_reaching_food(graph gr) {
    std::vector<char> reaches(static_cast<std::size_t>(gr->num), 0);
    if (!valid_node(gr, gr->nourriture)) {
        return reaches;
    }
    std::vector<int> queue;
    queue.reserve(static_cast<std::size_t>(gr->num));
    reaches[static_cast<std::size_t>(gr->nourriture)] = 1;
    queue.push_back(gr->nourriture);
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int to = queue[head];
        for (int from = 0; from < gr->num; ++from) {
            if (reaches[static_cast<std::size_t>(from)] == 0 && has_edge(gr, from, to) != 0) {
                reaches[static_cast<std::size_t>(from)] = 1;
                queue.push_back(from);
            }
        }
    }
    return reaches;
}

namespace {

// The number of edges that leave the nodes marked in `nodes`.
std::size_t count_edges(graph gr, const std::vector<char>& nodes) {
    std::size_t count = 0;
    for (int v = 0; v < gr->num; ++v) {
        for (int to = 0; nodes[static_cast<std::size_t>(v)] != 0 && to < gr->num; ++to) {
            count += has_edge(gr, v, to) != 0 ? 1 : 0;
        }
    }
    return count;
}

}  // namespace

namespace {

// list_edges, for lists of `count` edges.
edge_list list_counted_edges(graph gr, const std::vector<char>& nodes, std::size_t count) {
    edge_list list;
    const auto n = static_cast<std::size_t>(gr->num);
    list.first.assign(n + 1, 0);
    list.to.reserve(count);
    list.inv_length.reserve(count);
    list.length.reserve(count);
    list.level.reserve(count);
    for (int v = 0; v < gr->num; ++v) {
        if (nodes[static_cast<std::size_t>(v)] != 0) {
            for (const out_edge e : row_edges(gr, v)) {
                list.to.push_back(e.to);
                list.inv_length.push_back(e.inv_length);
                list.length.push_back(e.length);
                list.level.push_back(e.level);
            }
        }
        list.first[static_cast<std::size_t>(v) + 1] = static_cast<int>(list.to.size());
    }
    return list;
}

}  // namespace

edge_list list_edges(graph gr, const std::vector<char>& nodes) {
    return list_counted_edges(gr, nodes, count_edges(gr, nodes));
}

namespace {

// A listed node's edges, in the form the roulette reads them.
class listed_edges {
  public:
    listed_edges(const edge_list& list, int noeud)
        : to_(list.to.data()),
          inv_(list.inv_length.data()),
          length_(list.length.data()),
          level_(list.level.data()),
          begin_(list.first[static_cast<std::size_t>(noeud)]),
          end_(list.first[static_cast<std::size_t>(noeud) + 1]) {}

    class iterator {
      public:
        iterator(const listed_edges& list, int at) : list_(&list), at_(at) {}
        out_edge operator*() const {
            return {list_->to_[at_], list_->inv_[at_], list_->length_[at_], list_->level_[at_],
                    at_};
        }
        iterator& operator++() {
            ++at_;
            return *this;
        }
        bool operator!=(const iterator& o) const { return at_ != o.at_; }

      private:
        const listed_edges* list_;
        int at_;
    };

    iterator begin() const { return {*this, begin_}; }
    iterator end() const { return {*this, end_}; }

  private:
    const int* to_;
    const double* inv_;
    const double* length_;
    const double* level_;
    int begin_;
    int end_;
};

}  // namespace

int edge_list_choice_for_draw(graph gr, const edge_list& edges, int noeud, double draw) {
    if (!valid_node(gr, noeud)) {
        return noeud;
    }
    return roulette(listed_edges(edges, noeud), noeud, [draw] { return draw; });
}

std::size_t edge_list_budget(int num) {
    const std::size_t matrices = static_cast<std::size_t>(matrices_units(num)) * 16;
    return std::max<std::size_t>(std::size_t{8} << 20, matrices / 16);
}

namespace {

// A step of a walk: the node it arrived at and, when the pair is a listed
// edge, the edge's place in the list (else -1).
struct step {
    int to;
    int edge;
};

// A choice: the step and the length it adds.
struct choice {
    step taken;
    double length;
};

// The choice by scanning the node's row.
struct full_row_choice {
    graph g;
    choice operator()(int at) const {
        const int next = path_probability_taken(g, at);
        return {{next, -1}, g->edges->data[at][next]};
    }
};

// The choice over the node's listed edges.
struct listed_choice {
    graph g;
    const edge_list* edges;
    choice operator()(int at) const {
        out_edge taken{};
        taken.index = -1;
        const int next = roulette(listed_edges(*edges, at), at, standard_draw, &taken);
        if (taken.index >= 0) {
            return {{next, taken.index}, taken.length};
        }
        // A boundary draw moves to node 0, along an edge only if one leads there.
        const int first = edges->first[static_cast<std::size_t>(at)];
        if (next == 0 && first < edges->first[static_cast<std::size_t>(at) + 1] &&
            edges->to[static_cast<std::size_t>(first)] == 0) {
            return {{0, first}, edges->length[static_cast<std::size_t>(first)]};
        }
        return {{next, -1}, g->edges->data[at][next]};
    }
};

// What a colony run prepares once for all its ants.
struct walk_context {
    graph gr;
    std::vector<char> reaches_food;
    std::vector<step> trail;   // the steps of the current walk, in order
    double* levels = nullptr;  // the pheromone of the listed edges, while the run lasts
};

// One walk from `start`: a forward phase that makes every choice and builds the
// total, then, when the food was reached, the updates, last step first.
// choose(noeud) gives the next step and its length.
template <class Choose>
int walk(walk_context& ctx, int start, double rho, frmi ant, Choose&& choose) {
    graph gr = ctx.gr;
    std::vector<step>& trail = ctx.trail;
    trail.clear();
    bool reached = false;
    int noeud = start;
    int distance = ant->distance;
    for (;;) {
        if (noeud == gr->nourriture) {
            reached = true;
            break;
        }
        if (!valid_node(gr, noeud) || ctx.reaches_food[static_cast<std::size_t>(noeud)] == 0 ||
            trail.size() >= static_cast<std::size_t>(max_walk_steps)) {
            break;
        }
        const choice chemin_aleatoire = choose(noeud);
        if (chemin_aleatoire.taken.to == noeud) {
            break;
        }
        const double total = static_cast<double>(distance) + chemin_aleatoire.length;
        if (!fits_int(total)) {
            break;
        }
        distance = static_cast<int>(total);
        trail.push_back(chemin_aleatoire.taken);
        noeud = chemin_aleatoire.taken.to;
    }
    ant->distance = distance;
    ant->depose_pheromone = reached ? 1 : 0;
    if (!reached) {
        return 1;
    }
    const double deposit = pheromone_depose(static_cast<double>(distance));
    double** pheromone = gr->pheromone->data;
    for (std::size_t k = trail.size(); k-- > 0;) {
        const step& s = trail[k];
        double& level =
            s.edge >= 0 ? ctx.levels[s.edge] : pheromone[k == 0 ? start : trail[k - 1].to][s.to];
        level = ((1.0 - rho) * level) + deposit;
    }
    return 0;
}

// Ants one after another, each choice made by `choose`.
template <class Choose>
int colony_loop(walk_context& ctx, int nb_fourmi, double rho, long long* steps, Choose&& choose) {
    progress_meter progress(stderr, isatty(STDERR_FILENO) == 1, progress_meter::clock::now());
    long long unchecked = 0;  // steps since the clock was last read
    int nb_fourmi_perdue = 0;
    for (int i = 0; i < nb_fourmi; ++i) {
        frmi ant = create_fourmi(ctx.gr->num);
        if (ant == nullptr) {  // no memory for the ant: it never leaves the anthill
            ++nb_fourmi_perdue;
            continue;
        }
        try {
            nb_fourmi_perdue += walk(ctx, 0, rho, ant, choose);
        } catch (const std::bad_alloc&) {  // no room to record its steps: it is lost
            ++nb_fourmi_perdue;
        }
        destroy_fourmi(ant);
        unchecked += static_cast<long long>(ctx.trail.size()) + 1;
        if (steps != nullptr) {
            *steps += static_cast<long long>(ctx.trail.size());
        }
        if (unchecked >= 4096) {
            unchecked = 0;
            progress.update(i + 1, nb_fourmi, progress_meter::clock::now());
        }
    }
    progress.finish();
    return nb_fourmi_perdue;
}

}  // namespace

double pheromone_depose(double distance) {
    return 1.0 / distance;
}

int random_path(graph g, int noeud, double rho, frmi f) {
    if (g == nullptr || f == nullptr) {
        return 1;
    }
    walk_context ctx{g, nodes_reaching_food(g), {}};
    return walk(ctx, noeud, rho, f, full_row_choice{g});
}

int run_colony(graph g, int nb_fourmi, double rho, choice_rule rule, long long* steps) {
    if (g == nullptr || nb_fourmi <= 0) {
        return 0;
    }
    walk_context ctx{g, {}, {}};
    edge_list edges;
    try {
        ctx.reaches_food = nodes_reaching_food(g);
        // Ants that end at once, without a step or a draw, need not be sent one by one.
        if (g->nourriture == 0) {
            return 0;
        }
        if (g->num < 1 || ctx.reaches_food[0] == 0) {
            return nb_fourmi;
        }
        if (rule != choice_rule::full_row) {
            const std::size_t count = count_edges(g, ctx.reaches_food);
            const std::size_t bytes = count * (sizeof(int) + 3 * sizeof(double));
            if (rule == choice_rule::edge_list || bytes <= edge_list_budget(g->num)) {
                edges = list_counted_edges(g, ctx.reaches_food, count);
                rule = choice_rule::edge_list;
            } else {
                rule = choice_rule::full_row;
            }
        }
    } catch (const std::bad_alloc&) {
        if (ctx.reaches_food.empty()) {
            std::fputs("colony: not enough memory to send the ants\n", stderr);
            return nb_fourmi;
        }
        rule = choice_rule::full_row;  // the edge list did not fit: scan the rows
    }
    if (rule == choice_rule::edge_list) {
        // The listed edges' pheromone lives in the list during the run, and goes
        // back into the matrix at its end.
        ctx.levels = edges.level.data();
        const int lost = colony_loop(ctx, nb_fourmi, rho, steps, listed_choice{g, &edges});
        for (int v = 0; v < g->num; ++v) {
            for (int k = edges.first[static_cast<std::size_t>(v)];
                 k < edges.first[static_cast<std::size_t>(v) + 1]; ++k) {
                const auto at = static_cast<std::size_t>(k);
                g->pheromone->data[v][edges.to[at]] = edges.level[at];
            }
        }
        return lost;
    }
    return colony_loop(ctx, nb_fourmi, rho, steps, full_row_choice{g});
}

int launch_colonization(graph g, int nb_fourmi, double rho) {
    return run_colony(g, nb_fourmi, rho, choice_rule::automatic, nullptr);
}

// ===== progress =============================================================

progress_meter::progress_meter(std::FILE* out, bool enabled, clock::time_point start)
    : out_(out), enabled_(enabled), start_(start), last_(start) {}

void progress_meter::update(long long done, long long total, clock::time_point now) {
    using std::chrono::milliseconds;
    if (!enabled_ || now - start_ < std::chrono::seconds(1) ||
        (shown_width_ > 0 && now - last_ < milliseconds(100))) {
        return;
    }
    last_ = now;
    const long long percent = total > 0 ? done * 100 / total : 100;
    const int width = std::fprintf(out_, "\rants: %lld of %lld (%lld%%)", done, total, percent);
    if (width > 0) {
        for (int i = width; i < shown_width_; ++i) {
            std::fputc(' ', out_);
        }
        shown_width_ = std::max(shown_width_, width);
    }
    std::fflush(out_);
}

void progress_meter::finish() {
    if (shown_width_ == 0) {
        return;
    }
    std::fputc('\r', out_);
    for (int i = 0; i < shown_width_; ++i) {
        std::fputc(' ', out_);
    }
    std::fputc('\r', out_);
    std::fflush(out_);
    shown_width_ = 0;
}

// ===== best path ============================================================

namespace {

int saturate_to_int(double v) {
    if (fits_int(v)) {
        return static_cast<int>(v);
    }
    return v < 0.0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
}

// The column of the highest pheromone entry other than 1.0; 0 when none is positive.
int strongest_reinforced(const double* row, int num) {
    double bigger = 0.0;
    int index = 0;
    for (int i = 0; i < num; ++i) {
        if (row[i] > bigger && row[i] != 1.0) {
            bigger = row[i];
            index = i;
        }
    }
    return index;
}

}  // namespace

void shortest_path(graph g, frmi f, int noeud) {
    if (g == nullptr || f == nullptr || !valid_node(g, noeud)) {
        return;
    }
    stack* path = f->path;
    for (;;) {
        --f->ttl;
        if (noeud == g->nourriture || f->ttl <= 0) {
            stack_push(path, noeud);
            break;
        }
        const int index = strongest_reinforced(g->pheromone->data[noeud], g->num);
        stack_push(path, noeud);
        noeud = index;
    }
    // The lengths are added from the last move back to the first.
    for (int k = path->top - 1; k >= 0; --k) {
        const double length = g->edges->data[path->data[k]][path->data[k + 1]];
        f->distance = saturate_to_int(static_cast<double>(f->distance) + length);
    }
}

// ===== result report and drawing ============================================

namespace {

// A text file written with formatted output, every write, flush and close
// checked; close() reports the first failure on standard error.
class output_file {
  public:
    explicit output_file(const char* name) : name_(name), file_(std::fopen(name, "w")) {
        if (file_ == nullptr) {
            error_ = errno;
        }
    }
    output_file(const output_file&) = delete;
    output_file& operator=(const output_file&) = delete;
    ~output_file() { close(); }

    [[gnu::format(printf, 2, 3)]] void print(const char* format, ...) {
        if (file_ == nullptr || error_ != 0) {
            return;
        }
        std::va_list args;
        va_start(args, format);
        const int written = std::vfprintf(file_, format, args);
        va_end(args);
        if (written < 0) {
            error_ = errno != 0 ? errno : EIO;
        }
    }

    // True when everything reached the file.
    bool close() {
        if (file_ != nullptr) {
            errno = 0;
            if (std::fflush(file_) != 0 && error_ == 0) {
                error_ = errno != 0 ? errno : EIO;
            }
            if (std::fclose(file_) != 0 && error_ == 0) {
                error_ = errno != 0 ? errno : EIO;
            }
            file_ = nullptr;
        }
        if (error_ != 0 && !reported_) {
            reported_ = true;
            std::fflush(stdout);
            std::fprintf(stderr, "%s: cannot write: %s\n", name_, std::strerror(error_));
        }
        return error_ == 0;
    }

  private:
    const char* name_;
    std::FILE* file_;
    int error_ = 0;
    bool reported_ = false;
};

const char kNoPath[] = "Aucun chemin ne peut \u00eatre d\u00e9fini";

}  // namespace

bool export_shortest_path(graph g1, const char* filename) {
    output_file out(filename);
    out.print("the shortest path is ");
    frmi eclaireuse = g1 != nullptr ? create_fourmi(g1->num) : nullptr;
    if (eclaireuse != nullptr) {
        shortest_path(g1, eclaireuse, 0);
    }
    const stack* path = eclaireuse != nullptr ? eclaireuse->path : nullptr;
    // The walk found a path when it ended on the food node.
    const bool found =
        path != nullptr && !stack_is_empty(*path) && path->data[path->top] == g1->nourriture;
    if (!found) {
        if (eclaireuse != nullptr) {
            destroy_fourmi(eclaireuse);
        }
        std::puts(kNoPath);
        return out.close();
    }
    std::fputs("shortest path is ", stdout);
    print_stack(*eclaireuse->path);
    std::printf("with a cost of %d\n", eclaireuse->distance);
    int ecrit_chemin = 0;
    while (!stack_is_empty(*eclaireuse->path)) {
        int trash = 0;
        stack_pop(eclaireuse->path, &trash);
        out.print("[%d]", eclaireuse->path->data[ecrit_chemin]);
        ++ecrit_chemin;
    }
    out.print(" with a cost of %d\n", eclaireuse->distance);
    std::putchar('\n');
    destroy_fourmi(eclaireuse);
    return out.close();
}

bool create_graph_vis(graph g) {
    output_file out("test2.dot");
    out.print("digraph Test {\n");
    for (int from = 0; g != nullptr && from < g->num; ++from) {
        const double* row = g->edges->data[from];
        for (int to = 0; to < g->num; ++to) {
            if (row[to] != 0.0) {
                out.print("%d->%d[penwidth=2, label= %f]\n", from, to, row[to]);
            }
        }
    }
    out.print("}");
    return out.close();
}

namespace {

// True when `name` is an executable file in one of PATH's directories.
bool on_path(const char* name) {
    const char* dirs = std::getenv("PATH");
    if (dirs == nullptr) {
        return false;
    }
    for (const char* dir = dirs;; ++dir) {
        const char* colon = std::strchr(dir, ':');
        const int len = static_cast<int>(colon != nullptr ? colon - dir : std::strlen(dir));
        char candidate[4096];
        const int n = len == 0
                          ? std::snprintf(candidate, sizeof candidate, "./%s", name)
                          : std::snprintf(candidate, sizeof candidate, "%.*s/%s", len, dir, name);
        struct stat st {};
        if (n > 0 && static_cast<std::size_t>(n) < sizeof candidate && stat(candidate, &st) == 0 &&
            S_ISREG(st.st_mode) && access(candidate, X_OK) == 0) {
            return true;
        }
        if (colon == nullptr) {
            return false;
        }
        dir = colon;
    }
}

bool succeeded(int status) {
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

void display_graph_vis() {
    // What the outside commands print comes after everything printed so far.
    std::fflush(stdout);
    if (!on_path("dot")) {
        std::fputs("test2.dot.png: not drawn: Graphviz (dot) is needed for the picture\n", stderr);
        return;
    }
    // The picture is opened only when it is this run's.
    if (!succeeded(std::system("dot -Tpng -O test2.dot"))) {
        return;
    }
    std::fflush(stdout);
    if (!on_path("xdg-open")) {
        std::fputs("test2.dot.png: not opened: xdg-open (xdg-utils) is needed to show it\n",
                   stderr);
        return;
    }
    std::system("xdg-open test2.dot.png");
}

}  // namespace colony
