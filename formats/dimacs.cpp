// DIMACS shortest-path files (.gr, the challenge's road networks): 'c'
// comments, one "p sp NODES ARCS" line, "a FROM TO LENGTH" arcs with nodes
// numbered from 1, each number a whole word, parsed in place: such files
// hold millions of arcs.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "internal/builder.h"
#include "sys/sys.h"

namespace colony::formats {

namespace {

bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The next number of a line, after blanks, as a whole word: an optional sign
// and a decimal number, then a blank or the line's end. False when there is
// none, or when the word goes on ("2,5", "0x10", "1e-3x").
template <class T>
bool next_number(const char*& at, const char* end, T& out) {
    while (at < end && blank(*at)) {
        ++at;
    }
    // Most words are a few plain digits: read here, the same value from_chars
    // gives (a whole number of up to 15 digits is exact as a double too).
    std::uint64_t whole = 0;
    const char* digit = at;
    while (digit < end && digit - at < 15 && *digit >= '0' && *digit <= '9') {
        whole = whole * 10 + static_cast<std::uint64_t>(*digit - '0');
        ++digit;
    }
    if (digit > at && (digit == end || blank(*digit))) {
        out = static_cast<T>(whole);
        at = digit;
        return true;
    }
    const char* first = at;
    if (end - first >= 2 && first[0] == '+' && first[1] != '-' && first[1] != '+') {
        ++first;  // from_chars takes no plus sign
    }
    const auto [stop, error] = std::from_chars(first, end, out);
    if (error != std::errc{} || stop == first || (stop < end && !blank(*stop))) {
        return false;
    }
    at = stop;
    return true;
}

// True when nothing but blanks is left of the line.
bool at_line_end(const char* at, const char* end) {
    while (at < end && blank(*at)) {
        ++at;
    }
    return at == end;
}

// Calls line(number, first, end) for each line of a DIMACS text that is
// neither blank nor a 'c' comment, `first` after its leading blanks, a
// byte-order mark skipped; stops when it returns false, and returns that.
// `lines` is the number of the last line read.
template <class Line>
bool each_line(const std::string& text, int& lines, const Line& line) {
    const char* at = text.data();
    const char* const stop = text.data() + text.size();
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        at += 3;  // a byte-order mark
    }
    lines = 0;
    while (at < stop) {
        const char* end =
            static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(stop - at)));
        if (end == nullptr) {
            end = stop;
        }
        ++lines;
        const char* p = at;
        at = end + 1;
        while (p < end && blank(*p)) {
            ++p;
        }
        if (p != end && *p != 'c' && !line(lines, p, end)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool read_dimacs(const std::string& text, const char* file, std::FILE* diag, builder& b) {
    int lines = 0;
    long long nodes = -1;
    long long arcs = 0;
    long long declared_arcs = 0;
    const bool read = each_line(text, lines, [&](int number, const char* p, const char* end) {
        if (*p == 'p') {
            ++p;
            while (p < end && (*p == ' ' || *p == '\t')) {
                ++p;
            }
            const bool sp = end - p >= 2 && p[0] == 's' && p[1] == 'p';
            p += sp ? 2 : 0;
            if (!sp || nodes >= 0 || !next_number(p, end, nodes) ||
                !next_number(p, end, declared_arcs) || !at_line_end(p, end)) {
                std::fprintf(diag, "%s:%d: expected one problem line \"p sp NODES ARCS\"\n", file,
                             number);
                return false;
            }
            if (nodes < 1 || nodes > most_declared_nodes) {
                std::fprintf(diag, "%s:%d: the node count must lie in 1 .. %lld\n", file, number,
                             most_declared_nodes);
                return false;
            }
            if (!room_for(nodes, declared_arcs, file, number, diag)) {
                return false;
            }
            b.number_nodes(static_cast<int>(nodes));
            // No more than the text can hold: an arc line takes 8 bytes at least.
            b.expect_edges(
                std::min(static_cast<std::size_t>(std::max(declared_arcs, 0LL)), text.size() / 8));
            return true;
        }
        long long from = 0;
        long long to = 0;
        double length = 0.0;
        const bool arc_line = *p == 'a' && p + 1 < end && blank(p[1]);
        ++p;
        const bool arc = arc_line && nodes >= 0 && next_number(p, end, from) &&
                         next_number(p, end, to) && next_number(p, end, length) &&
                         std::isfinite(length) && at_line_end(p, end);
        if (!arc) {
            std::fprintf(
                diag,
                "%s:%d: expected an arc \"a FROM TO LENGTH\" after the problem line, with a "
                "finite length\n",
                file, number);
            return false;
        }
        if (from < 1 || from > nodes || to < 1 || to > nodes) {
            std::fprintf(diag, "%s:%d: the nodes of an arc must lie in 1 .. %lld\n", file, number,
                         nodes);
            return false;
        }
        ++arcs;
        b.edge(static_cast<int>(from - 1), static_cast<int>(to - 1), length, number);
        return true;
    });
    if (!read) {
        return false;
    }
    if (nodes < 0) {
        std::fprintf(diag, "%s: no problem line \"p sp NODES ARCS\"\n", file);
        return false;
    }
    if (arcs != declared_arcs) {
        std::fprintf(diag, "%s:%d: the problem line declares %lld arc%s; the file has %lld\n", file,
                     lines, declared_arcs, declared_arcs == 1 ? "" : "s", arcs);
        return false;
    }
    return true;
}

bool read_coordinates(const char* filename, std::FILE* diag, builder& b) {
    std::FILE* in = open_graph(filename, filename, diag);
    if (in == nullptr) {
        return false;
    }
    std::string text;
    const bool got = read_text(in, filename, diag, text);
    close_graph(in);
    if (!got) {
        return false;
    }
    const long long nodes = static_cast<long long>(b.nodes());
    long long declared = -1;
    int lines = 0;
    const bool read = each_line(text, lines, [&](int number, const char* p, const char* end) {
        const std::string_view line(p, static_cast<std::size_t>(end - p));
        if (*p == 'p') {
            const std::string_view head = "p aux sp co";
            p += std::min(head.size(), line.size());
            if (line.substr(0, head.size()) != head || declared >= 0 ||
                !next_number(p, end, declared) || !at_line_end(p, end)) {
                std::fprintf(diag, "%s:%d: expected one problem line \"p aux sp co NODES\"\n",
                             filename, number);
                return false;
            }
            if (declared != nodes) {
                std::fprintf(diag, "%s:%d: the coordinates are of %lld nodes; the graph has %lld\n",
                             filename, number, declared, nodes);
                return false;
            }
            return true;
        }
        long long id = 0;
        double x = 0.0;
        double y = 0.0;
        const bool node_line = *p == 'v' && p + 1 < end && blank(p[1]);
        ++p;
        if (!node_line || declared < 0 || !next_number(p, end, id) || !next_number(p, end, x) ||
            !next_number(p, end, y) || !std::isfinite(x) || !std::isfinite(y) ||
            !at_line_end(p, end)) {
            std::fprintf(diag,
                         "%s:%d: expected a position \"v ID X Y\" of finite numbers after the "
                         "problem line\n",
                         filename, number);
            return false;
        }
        if (id < 1 || id > nodes) {
            std::fprintf(diag, "%s:%d: the node of a position must lie in 1 .. %lld\n", filename,
                         number, nodes);
            return false;
        }
        return b.place(static_cast<int>(id - 1), {x, y}, number, filename);
    });
    if (!read) {
        return false;
    }
    if (declared < 0) {
        std::fprintf(diag, "%s: no problem line \"p aux sp co NODES\"\n", filename);
        return false;
    }
    return true;
}

}  // namespace colony::formats
