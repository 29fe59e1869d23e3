// The classic file's lines of each pair as add_edge leaves them: ordered by
// pair, file order kept within one, the first length that is an edge stays.
#include <algorithm>
#include <cmath>
#include <vector>

#include "internal/classic.h"
#include "network/network.h"

namespace colony::classic {

namespace {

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

}  // namespace

// The stored pairs of the lines, as add_edge leaves them, in ascending order;
// the warnings go to `notes`. Each negative length that stays keeps its
// place in the file in `negatives`, for a warning once the graph is known.
std::vector<network::pair_entry> resolve(int num, std::vector<edge_line>& lines, oddities& notes,
                                         std::vector<edge_line>* negatives) {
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
    lines = std::vector<edge_line>();  // the memory given back before the network is built
    return pairs;
}

}  // namespace colony::classic
