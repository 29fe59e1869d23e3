// The reader of the graph file: what it accepts, what it refuses and how it
// says so.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "formats/formats.h"
#include "sys/sys.h"

namespace colony {

namespace {

constexpr int piece_size = 100;  // pieces of at most 99 characters

// Reads the file in pieces: up to 99 characters, ending after a newline, as
// line input with a size of 100 does, from blocks of the file.
class piece_reader {
  public:
    explicit piece_reader(std::FILE* in) : in_(in) {}

    // The next piece, NUL-terminated; returns its length (0 at the end of the file).
    int next(char (&piece)[piece_size]) {
        if (end_ - begin_ < piece_size - 1) {
            refill();
        }
        const std::size_t avail = std::min<std::size_t>(end_ - begin_, piece_size - 1);
        const char* at = block_ + begin_;
        const void* newline = std::memchr(at, '\n', avail);
        const std::size_t len =
            newline != nullptr
                ? static_cast<std::size_t>(static_cast<const char*>(newline) - at) + 1
                : avail;
        std::memcpy(piece, at, len);
        piece[len] = '\0';
        begin_ += len;
        return static_cast<int>(len);
    }

  private:
    void refill() {
        std::memmove(block_, block_ + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
        while (end_ < piece_size - 1 && !done_) {
            const std::size_t got = std::fread(block_ + end_, 1, sizeof block_ - end_, in_);
            done_ = got == 0;
            end_ += got;
        }
    }

    std::FILE* in_;
    char block_[1 << 16];
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool done_ = false;
};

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
std::string quoted_piece(const char* piece, int len) {
    while (len > 0 && (piece[len - 1] == '\n' || piece[len - 1] == '\r')) {
        --len;
    }
    std::string out = "\"";
    for (int i = 0; i < len; ++i) {
        const auto c = static_cast<unsigned char>(piece[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

bool holds_comma(const char* piece, int len) {
    return std::memchr(piece, ',', static_cast<std::size_t>(len)) != nullptr;
}

const char comma_hint[] = " (fields are separated by blanks, not commas)";

// What the reader accepts but a user would not expect, said as warnings: the
// first few of each kind with their line numbers, then how many in all.
enum oddity {
    self_loop,
    nan_length,
    infinite_length,
    short_length,
    repeated_pair,
    long_line,
    zero_length,
    negative_on_way,
    huge_length,
    oddity_kinds
};

constexpr int max_reported_oddities = 3;

// One edge line the reader took: its pair, its length, and where it stands
// (`piece` orders the pieces of a long line, which share its line number).
struct edge_line {
    int from;
    int to;
    double length;
    int line;
    int piece;
};

// One warning, with what its text needs.
struct note {
    oddity kind;
    int piece;
    int order;  // within the piece: a length's warning comes before the self-loop's
    int line;
    int from;
    int to;
    double length;
    double before;
};

bool earlier(const note& a, const note& b) {
    return a.piece != b.piece ? a.piece < b.piece : a.order < b.order;
}

// Gathers the warnings in any order; says the first few of each kind in file
// order, then how many in all.
class oddities {
  public:
    void add(const note& n) {
        std::vector<note>& first = first_[n.kind];
        ++counts_[n.kind];
        first.push_back(n);
        std::sort(first.begin(), first.end(), earlier);
        if (first.size() > max_reported_oddities) {
            first.pop_back();
        }
    }

    // Says the first warnings of each kind and the bad lines' messages
    // (each with its piece), in file order; then, unless there were bad
    // lines, how many warnings of each kind there were in all.
    void say(const char* name, std::FILE* diag,
             const std::vector<std::pair<int, std::string>>& errors) const {
        std::vector<note> all;
        for (const std::vector<note>& first : first_) {
            all.insert(all.end(), first.begin(), first.end());
        }
        std::sort(all.begin(), all.end(), earlier);
        std::size_t e = 0;
        for (const note& n : all) {
            for (; e < errors.size() && errors[e].first < n.piece; ++e) {
                std::fputs(errors[e].second.c_str(), diag);
            }
            std::fprintf(diag, "%s:%d: warning: ", name, n.line);
            say_one(n, diag);
        }
        for (; e < errors.size(); ++e) {
            std::fputs(errors[e].second.c_str(), diag);
        }
        if (!errors.empty()) {
            return;
        }
        static const char* const plural[oddity_kinds] = {"self-loops",
                                                         "NaN lengths",
                                                         "infinite lengths",
                                                         "lengths between -1 and 1",
                                                         "pairs given twice",
                                                         "lines longer than 99 characters",
                                                         "lengths of 0",
                                                         "negative lengths on a way to the food",
                                                         "lengths that leave the int range"};
        for (int kind = 0; kind < oddity_kinds; ++kind) {
            if (counts_[kind] > max_reported_oddities) {
                std::fprintf(diag, "%s: warning: %d %s in all, the first %d shown\n", name,
                             counts_[kind], plural[kind], max_reported_oddities);
            }
        }
    }

  private:
    static void say_one(const note& n, std::FILE* diag) {
        switch (n.kind) {
            case repeated_pair:
                std::fprintf(diag,
                             "%d -> %d was given before with the length %g: the first stays\n",
                             n.from, n.to, n.before);
                break;
            case nan_length:
                std::fprintf(diag,
                             "the length of %d -> %d is NaN: every choice from node %d goes to "
                             "node 0\n",
                             n.from, n.to, n.from);
                break;
            case infinite_length:
                std::fprintf(diag, "the length of %d -> %d is infinite: no ant takes it\n", n.from,
                             n.to);
                break;
            case short_length:
                std::fprintf(diag,
                             "the length %g of %d -> %d lies between -1 and 1: it is stored and "
                             "drawn, but no ant takes it\n",
                             n.length, n.from, n.to);
                break;
            case self_loop:
                std::fprintf(diag, "a self-loop on node %d: an ant that draws it is lost\n",
                             n.from);
                break;
            case long_line:  // `from` holds the number of pieces
                std::fprintf(diag, "line %d is longer than 99 characters: read as %d lines\n",
                             n.line, n.from);
                break;
            case zero_length:
                std::fprintf(diag, "the length of %d -> %d is 0: it is no edge\n", n.from, n.to);
                break;
            case negative_on_way:
                std::fprintf(diag,
                             "the length %g of %d -> %d is negative and lies on a way to the "
                             "food: a walk through it can total 0 or less, and lose its ants\n",
                             n.length, n.from, n.to);
                break;
            case huge_length:
                if (fits_int(n.length)) {
                    std::fprintf(diag,
                                 "the length %g of %d -> %d is so long that a walk taking it "
                                 "twice leaves the int range: such an ant is lost\n",
                                 n.length, n.from, n.to);
                } else {
                    std::fprintf(diag,
                                 "the length %g of %d -> %d leaves the int range: every ant that "
                                 "takes it is lost\n",
                                 n.length, n.from, n.to);
                }
                break;
            case oddity_kinds:
                break;
        }
    }

    std::array<std::vector<note>, oddity_kinds> first_;
    std::array<int, oddity_kinds> counts_{};
};

// The lines of one pair, in file order, as add_edge takes them: the first
// length that is an ant edge stays, and a length that is none does not block
// a later one. Returns the stored length; the warnings go to `notes`.
double resolve_pair(const edge_line* lines, std::size_t count, oddities& notes) {
    double stored = 0.0;
    bool held_edge = false;
    for (std::size_t k = 0; k < count; ++k) {
        const edge_line& e = lines[k];
        note n{repeated_pair, e.piece, 0, e.line, e.from, e.to, e.length, stored};
        if (held_edge) {
            const bool same = stored == e.length || (std::isnan(stored) && std::isnan(e.length));
            if (!same) {
                notes.add(n);
            }
            continue;
        }
        stored = e.length;
        held_edge = is_ant_edge(stored);
        if (std::isnan(stored)) {
            n.kind = nan_length;
            notes.add(n);
        } else if (std::isinf(stored)) {
            n.kind = infinite_length;
            notes.add(n);
        } else if (stored != 0.0 && !held_edge) {
            n.kind = short_length;
            notes.add(n);
        } else if (stored == 0.0) {
            n.kind = zero_length;
            notes.add(n);
        } else if (std::fabs(stored) > 1073741823.5) {  // twice leaves the int range
            n.kind = huge_length;
            notes.add(n);
        }
        if (e.from == e.to && held_edge) {
            n.kind = self_loop;
            n.order = 1;
            notes.add(n);
        }
    }
    return stored;
}

// The lines ordered by pair, file order kept within a pair: a counting sort by
// source, then a stable sort by target within each source.
void order_by_pair(int num, std::vector<edge_line>& lines) {
    const auto by_pair = [](const edge_line& a, const edge_line& b) {
        return a.from != b.from ? a.from < b.from : a.to < b.to;
    };
    if (std::is_sorted(lines.begin(), lines.end(), by_pair)) {
        return;
    }
    std::vector<std::size_t> at(static_cast<std::size_t>(num) + 1, 0);
    for (const edge_line& e : lines) {
        ++at[static_cast<std::size_t>(e.from) + 1];
    }
    for (std::size_t v = 1; v < at.size(); ++v) {
        at[v] += at[v - 1];
    }
    std::vector<edge_line> sorted(lines.size());
    for (const edge_line& e : lines) {
        sorted[at[static_cast<std::size_t>(e.from)]++] = e;
    }
    // at[v] is now where node v + 1's lines begin.
    std::size_t begin = 0;
    for (std::size_t v = 0; v + 1 < at.size(); ++v) {
        const auto first = sorted.begin() + static_cast<std::ptrdiff_t>(begin);
        const auto last = sorted.begin() + static_cast<std::ptrdiff_t>(at[v]);
        if (!std::is_sorted(first, last, by_pair)) {
            std::stable_sort(first, last, by_pair);
        }
        begin = at[v];
    }
    lines.swap(sorted);
}

// The memory a graph of num nodes needs before its edges, in units of 16
// bytes so that nothing overflows: the network's nodes and, when asked, the
// two matrices of the record (rows of doubles and a row array, twice).
std::uint64_t units_needed(int num, bool with_matrices) {
    const auto n = static_cast<std::uint64_t>(num);
    std::uint64_t units = (n * network_bytes_per_node + 15) / 16;
    if (with_matrices) {
        units += n * n + n;
    }
    return units;
}

void report_no_memory(std::FILE* diag, const char* name, int line, int num, std::uint64_t units) {
    const std::uint64_t mib = (units + 65535) / 65536;
    std::fprintf(diag, "%s:%d: a graph of %d nodes needs %llu MiB: not enough memory\n", name, line,
                 num, static_cast<unsigned long long>(mib));
}

// The header: node count, anthill node, food node. False (with a message)
// when the line is refused.
bool read_header(const char* piece, int line, const char* name, std::FILE* diag,
                 std::uint64_t memory_limit, bool with_matrices, int (&header)[3]) {
    text_source p{piece};
    int& num = header[0];
    const int& anthill = header[1];
    const int& food = header[2];
    if (scan_int(p, header[0]) != scan::good || scan_int(p, header[1]) != scan::good ||
        scan_int(p, header[2]) != scan::good) {
        std::fprintf(diag,
                     "%s:%d: the first line must hold three integers: the node count, the "
                     "anthill node and the food node%s\n",
                     name, line,
                     holds_comma(piece, static_cast<int>(std::strlen(piece))) ? comma_hint : "");
        return false;
    }
    if (num < 1) {
        std::fprintf(diag, "%s:%d: the node count is %d; a graph needs at least 1 node\n", name,
                     line, num);
        return false;
    }
    const std::uint64_t limit = memory_limit != 0 ? memory_limit : available_memory();
    if (limit != 0 && units_needed(num, with_matrices) > limit / 16) {
        report_no_memory(diag, name, line, num, units_needed(num, with_matrices));
        return false;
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
    return true;
}

// One edge line. False when the line is refused, with the message in
// `error` when `report`.
bool read_edge(int num, const char* piece, int len, int line, bool report, const char* name,
               edge_line& e, std::string& error) {
    text_source p{piece};
    const scan s1 = scan_int(p, e.from);
    const scan s2 = s1 == scan::missing ? scan::missing : scan_int(p, e.to);
    const bool parsed = s1 != scan::missing && s2 != scan::missing && scan_double(p.at, e.length);
    char where[300];
    if (!parsed) {
        if (report) {
            std::snprintf(where, sizeof where, "%s:%d: ", name, line);
            error = where + std::string("expected two node numbers and a length: ") +
                    quoted_piece(piece, len) + (holds_comma(piece, len) ? comma_hint : "") + "\n";
        }
        return false;
    }
    if (s1 != scan::good || s2 != scan::good || e.from < 0 || e.from >= num || e.to < 0 ||
        e.to >= num) {
        if (report) {
            std::snprintf(where, sizeof where, "%s:%d: node numbers must lie in 0 .. %d: ", name,
                          line, num - 1);
            error = where + quoted_piece(piece, len) + "\n";
        }
        return false;
    }
    return true;
}

// The stored pairs of the lines, as add_edge leaves them, in ascending order;
// the warnings go to `notes`. Each negative length that stays keeps its
// place in the file in `negatives`, for a warning once the graph is known.
std::vector<network::pair_entry> resolve(int num, std::vector<edge_line>& lines, oddities& notes,
                                         std::vector<edge_line>* negatives = nullptr) {
    order_by_pair(num, lines);
    std::vector<network::pair_entry> pairs;
    for (std::size_t k = 0; k < lines.size();) {
        std::size_t end = k + 1;
        while (end < lines.size() && lines[end].from == lines[k].from &&
               lines[end].to == lines[k].to) {
            ++end;
        }
        const double stored = resolve_pair(&lines[k], end - k, notes);
        pairs.push_back({lines[k].from, lines[k].to, stored});
        if (negatives != nullptr && stored < 0.0 && std::isfinite(stored) && is_ant_edge(stored)) {
            for (std::size_t at = k; at < end; ++at) {
                if (lines[at].length == stored) {  // the line whose length stayed
                    negatives->push_back(lines[at]);
                    break;
                }
            }
        }
        k = end;
    }
    lines = {};
    return pairs;
}

// Warns of the negative lengths on some way from node 0 to the food.
void note_negatives_on_way(const network& net, const std::vector<edge_line>& negatives,
                           oddities& notes) {
    if (negatives.empty() || !net.valid(0)) {
        return;
    }
    const std::vector<char> from_start =
        reached_from(net, 0, [&net](int slot) { return net.ant_pair(slot); });
    for (const edge_line& e : negatives) {
        if (from_start[static_cast<std::size_t>(e.from)] != 0 && net.reaches_food(e.to)) {
            notes.add({negative_on_way, e.piece, 0, e.line, e.from, e.to, e.length, 0.0});
        }
    }
}

// The network of the lines, with their warnings said.
network build(const int (&header)[3], std::vector<edge_line>& lines, oddities& notes,
              const char* name, std::FILE* diag) {
    std::vector<edge_line> negatives;
    std::vector<network::pair_entry> pairs = resolve(header[0], lines, notes, &negatives);
    network net(header[0], header[1], header[2], std::move(pairs));
    note_negatives_on_way(net, negatives, notes);
    notes.say(name, diag, {});
    const int food = net.food();
    if (net.valid(food) && food != 0 && !net.reaches_food(0)) {
        std::fprintf(diag,
                     "%s: warning: the food node %d cannot be reached from node 0 along the "
                     "edges: every ant will be lost\n",
                     name, food);
    }
    return net;
}

}  // namespace

std::optional<network> read_network(std::FILE* in, const char* name, std::FILE* diag,
                                    std::uint64_t memory_limit, bool with_matrices) {
    char piece[piece_size];
    piece_reader pieces(in);
    int header[3] = {0, 0, 0};
    bool have_header = false;
    int line = 1;  // counts the file's newlines: the pieces of a long line share its number
    int piece_number = 0;
    int bad_lines = 0;
    std::vector<edge_line> lines;
    std::vector<std::pair<int, std::string>> errors;  // the first bad lines' messages
    oddities notes;
    int line_pieces = 0;  // the non-blank pieces of the line read so far
    int line_first = 0;   // the number of its first piece
    try {
        for (bool first = true;; first = false) {
            int len = pieces.next(piece);
            if (len == 0) {
                break;
            }
            if (first && len >= 3 && std::memcmp(piece, "\xEF\xBB\xBF", 3) == 0) {
                std::memmove(piece, piece + 3, static_cast<std::size_t>(len - 3) + 1);  // a BOM
                len -= 3;
                if (len == 0) {
                    continue;
                }
            }
            const int this_line = line;
            const bool line_ends = piece[len - 1] == '\n' || len < piece_size - 1;
            if (piece[len - 1] == '\n') {
                ++line;
            }
            const bool blank = is_blank_piece(piece, len);
            if (!blank && line_pieces++ == 0) {
                line_first = piece_number + 1;
            }
            if (line_ends) {
                if (line_pieces > 1) {  // a line read as several
                    notes.add({long_line, line_first, -1, this_line, line_pieces, 0, 0.0, 0.0});
                }
                line_pieces = 0;
            }
            if (blank) {
                continue;
            }
            if (!have_header) {
                if (!read_header(piece, this_line, name, diag, memory_limit, with_matrices,
                                 header)) {
                    return std::nullopt;
                }
                have_header = true;
                ++piece_number;
                continue;
            }
            edge_line e{0, 0, 0.0, this_line, ++piece_number};
            std::string error;
            if (read_edge(header[0], piece, len, this_line, bad_lines < max_reported_lines, name, e,
                          error)) {
                lines.push_back(e);
            } else {
                ++bad_lines;
                if (!error.empty()) {
                    errors.emplace_back(e.piece, std::move(error));
                }
            }
        }
        if (std::ferror(in)) {
            std::fprintf(diag, "%s: cannot read: %s\n", name, std::strerror(errno));
            return std::nullopt;
        }
        if (!have_header) {
            std::fprintf(diag,
                         "%s:1: the file is empty: the first line must hold the node count, the "
                         "anthill node and the food node\n",
                         name);
            return std::nullopt;
        }
        if (line_pieces > 1) {  // the last line, without a newline
            notes.add({long_line, line_first, -1, line, line_pieces, 0, 0.0, 0.0});
        }
        if (bad_lines > 0) {  // the warnings are said beside the bad lines, in file order
            resolve(header[0], lines, notes);
            notes.say(name, diag, errors);
            if (bad_lines > max_reported_lines) {
                std::fprintf(diag, "%s: %d bad lines in all, the first %d shown\n", name, bad_lines,
                             max_reported_lines);
            }
            return std::nullopt;
        }
        return build(header, lines, notes, name, diag);
    } catch (const std::bad_alloc&) {
        lines = {};
        report_no_memory(
            diag, name, 1, header[0],
            units_needed(header[0], with_matrices) +
                static_cast<std::uint64_t>(piece_number) * network_bytes_per_pair / 16);
        return std::nullopt;
    }
}

std::optional<network> load_network_file(const char* filename, std::FILE* console,
                                         bool with_matrices) {
    if (std::strcmp(filename, "-") == 0) {  // standard input
        return read_network(stdin, "standard input", stderr, 0, with_matrices);
    }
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
        return std::nullopt;
    }
    std::optional<network> net = read_network(in, filename, stderr, 0, with_matrices);
    std::fclose(in);
    return net;
}

void report_record_too_large(std::FILE* diag, const char* name, int num) {
    report_no_memory(diag, name, 1, num, units_needed(num, true));
}

}  // namespace colony
