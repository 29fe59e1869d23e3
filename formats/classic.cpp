// The reader of the graph file: what it accepts, what it refuses and how it
// says so.

#include <algorithm>
#include <array>
#include <cctype>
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
#include "internal/builder.h"
#include "internal/classic.h"
#include "sys/sys.h"

namespace colony {

namespace {

using namespace classic;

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
        // A CSV file whose first line names columns is an edge list, as pandas writes it.
        const std::size_t length = std::strlen(name);
        const bool csv = length >= 4 && std::strcmp(name + length - 4, ".csv") == 0;
        const bool words = std::any_of(piece, piece + std::strlen(piece), [](char c) {
            return std::isalpha(static_cast<unsigned char>(c)) != 0;
        });
        if (csv && words) {
            std::fprintf(diag,
                         "%s: it looks like an edge list with a header: read it with "
                         "--input-format edgelist, naming its ends with --from and --to\n",
                         name);
        }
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
        lines = std::vector<edge_line>();  // the memory given back before the message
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
    int open_error = 0;
    std::FILE* in = formats::open_file(filename, open_error);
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
