// The graph as read: every node's stored pairs in ascending target order, the
// ant edges among them, the nodes from which the food can be reached, and
// what is read off a path or a node.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "network/network.h"

namespace colony {

namespace {

// Turns a list of pairs into flat arrays of targets and lengths, with per-node offsets into them.
// The constructor orders the pairs, fills the arrays in one pass and then searches backwards from
// the food to mark the nodes that reach it. Lookups by two nodes binary-search one node's range,
// so they rest on the ascending target order. When every pair is an ant edge, the pair arrays
// serve as the edge layout too; shared_ records this and is settled before any array is filled or
// read.
bool by_source_then_target(const network::pair_entry& a, const network::pair_entry& b) {
    return a.from != b.from ? a.from < b.from : a.to < b.to;
}

// The pairs ordered by source, then by target within each source.
std::vector<network::pair_entry> ordered(int num, std::vector<network::pair_entry> pairs) {
    if (std::is_sorted(pairs.begin(), pairs.end(), by_source_then_target)) {
        return pairs;
    }
    // The counting sort leaves only each source's own range to sort, where the comparator decides
    // by target alone.
    const std::vector<std::size_t> first = group_by_source(num, pairs);
    for (std::size_t v = 0; v + 1 < first.size(); ++v) {
        const auto begin = pairs.begin() + static_cast<std::ptrdiff_t>(first[v]);
        const auto end = pairs.begin() + static_cast<std::ptrdiff_t>(first[v + 1]);
        if (!std::is_sorted(begin, end, by_source_then_target)) {
            std::sort(begin, end, by_source_then_target);
        }
    }
    return pairs;
}

// The slot of `to` among the ascending targets [begin, end) of `targets`, or -1.
int find_slot(const int* targets, int begin, int end, int to) {
    const int* first = targets + begin;
    const int* last = targets + end;
    const int* it = std::lower_bound(first, last, to);
    // The search stops at the first target not below `to`, which may be a larger one. With targets
    // 2, 5, 9 in slots 4 to 6, looking for 5 gives slot 5, while 6 stops at the 9 and gives -1.
    return it != last && *it == to ? static_cast<int>(it - targets) : -1;
}

}  // namespace

// Sources index the counters unchecked, so each must lie in 0 .. num - 1. A second array of pairs
// is held while it runs.
std::vector<std::size_t> group_by_source(int num, std::vector<network::pair_entry>& pairs) {
    std::vector<std::size_t> first(static_cast<std::size_t>(num) + 1, 0);
    for (const network::pair_entry& p : pairs) {
        // Counting one place to the right makes the running sums starts, not ends: for num 3 and
        // sources 0, 2, 2 the counts 0 1 0 2 become 0 1 1 3, and node 1 gets an empty range.
        ++first[static_cast<std::size_t>(p.from) + 1];
    }
    for (std::size_t v = 1; v < first.size(); ++v) {
        first[v] += first[v - 1];
    }
    std::vector<network::pair_entry> grouped(pairs.size());
    // These cursors advance as pairs are placed; `first` must stay intact because it is returned.
    std::vector<std::size_t> at(first.begin(), first.end() - 1);
    for (const network::pair_entry& p : pairs) {
        grouped[at[static_cast<std::size_t>(p.from)]++] = p;
    }
    pairs = std::move(grouped);
    return first;
}

// Two zero offsets give node 0 an empty range. Both layouts need them, as shared_ starts false;
// the one node is also the food, so it is marked as reaching it.
network::network()
    : pair_first_(std::vector<int>(2, 0)),
      edge_first_(std::vector<int>(2, 0)),
      reaches_food_(std::vector<char>(1, 1)) {}

network::network(int num, int anthill, int food, std::vector<pair_entry> pairs, edge_rule rule,
                 std::vector<std::string> names, bool undirected)
    : num_(num),
      anthill_(anthill),
      food_(food),
      rule_(rule),
      names_(std::move(names)),
      undirected_(undirected) {
    // Slots and offsets are ints, so the pair count must fit one. A negative num has to be stopped
    // before its conversion to an unsigned size.
    if (num < 0 || pairs.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw std::bad_alloc();  // not a graph this structure can hold
    }
    const auto n = static_cast<std::size_t>(num);
    pairs = ordered(num, std::move(pairs));
    std::vector<int> pair_first(n + 1, 0);
    std::vector<int> pair_to;
    std::vector<double> pair_length;
    pair_to.reserve(pairs.size());
    pair_length.reserve(pairs.size());
    std::size_t ant_edges = 0;
    for (const pair_entry& p : pairs) {
        ant_edges += ant_length(p.length) ? 1 : 0;
    }
    // Also true without any pairs, where pair_first_ then serves the edges with its zeros.
    shared_ = ant_edges == pairs.size();
    std::vector<int> edge_first;
    std::vector<int> edge_to;
    std::vector<double> edge_length;
    std::vector<double> edge_inv_length;
    if (!shared_) {
        edge_first.assign(n + 1, 0);
        edge_to.reserve(ant_edges);
        edge_length.reserve(ant_edges);
    }
    // The reciprocals are filled in either layout, since edge_count() is their size.
    edge_inv_length.reserve(ant_edges);
    std::size_t k = 0;
    for (std::size_t v = 0; v < n; ++v) {
        // k carries on from node to node, which works only because the pairs are ordered by
        // source. A node without pairs adds nothing and gets equal start and end offsets.
        for (; k < pairs.size() && static_cast<std::size_t>(pairs[k].from) == v; ++k) {
            const pair_entry& p = pairs[k];
            pair_to.push_back(p.to);
            pair_length.push_back(p.length);
            if (ant_length(p.length)) {
                if (!shared_) {
                    edge_to.push_back(p.to);
                    edge_length.push_back(p.length);
                }
                edge_inv_length.push_back(1.0 / p.length);
            }
        }
        pair_first[v + 1] = static_cast<int>(pair_to.size());
        if (!shared_) {
            edge_first[v + 1] = static_cast<int>(edge_to.size());
        }
    }
    pairs = std::vector<pair_entry>();  // its memory given back now, not at the end
    pair_first_ = shared_array<int>(std::move(pair_first));
    pair_to_ = shared_array<int>(std::move(pair_to));
    pair_length_ = shared_array<double>(std::move(pair_length));
    edge_first_ = shared_array<int>(std::move(edge_first));
    edge_to_ = shared_array<int>(std::move(edge_to));
    edge_length_ = shared_array<double>(std::move(edge_length));
    edge_inv_length_ = shared_array<double>(std::move(edge_inv_length));
    // Comes last because the search reads the edge arrays through the accessors.
    find_food_reach();
}

bool network::ant_length(double length) const {
    // A length of 0.5 is no edge under truncation but is one under the positive rule; -1.5 is the
    // reverse.
    return rule_ == edge_rule::truncation ? is_ant_edge(length)
                                          : length > 0.0 && std::isfinite(length);
}

// The food's reach, backwards along the ant edges: a reversed copy of their
// layout, then a breadth-first search.
void network::find_food_reach() {
    const auto n = static_cast<std::size_t>(num_);
    std::vector<char> reaches(n, 0);
    // A food outside the graph leaves every node marked 0, still with one mark per node.
    if (!valid(food_)) {
        reaches_food_ = shared_array<char>(std::move(reaches));
        return;
    }
    const int* const targets = edge_targets();
    const std::size_t edges = edge_count();
    std::vector<int> into_first(n + 1, 0);
    for (std::size_t s = 0; s < edges; ++s) {
        ++into_first[static_cast<std::size_t>(targets[s]) + 1];
    }
    for (std::size_t v = 1; v <= n; ++v) {
        into_first[v] += into_first[v - 1];
    }
    std::vector<int> into_from(edges);
    {
        // Write cursors, one per target node; the block frees them before the search begins.
        std::vector<int> at(into_first.begin(), into_first.end() - 1);
        for (std::size_t v = 0; v < n; ++v) {
            const int end = edge_first(static_cast<int>(v) + 1);
            for (int s = edge_first(static_cast<int>(v)); s < end; ++s) {
                const auto to = static_cast<std::size_t>(targets[static_cast<std::size_t>(s)]);
                // A closed edge leads nowhere: its entry names its own target.
                into_from[static_cast<std::size_t>(at[to]++)] =
                    edge_closed(s) ? static_cast<int>(to) : static_cast<int>(v);
            }
        }
    }
    std::vector<int> queue;
    // Nodes are marked when queued, so each enters at most once and n places suffice.
    queue.reserve(n);
    queue.push_back(food_);
    reaches[static_cast<std::size_t>(food_)] = 1;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const auto at = static_cast<std::size_t>(queue[head]);
        for (int s = into_first[at]; s < into_first[at + 1]; ++s) {
            const int from = into_from[static_cast<std::size_t>(s)];
            // A closed edge's entry is the node being expanded, already marked, so it is passed
            // over here.
            if (reaches[static_cast<std::size_t>(from)] == 0) {
                reaches[static_cast<std::size_t>(from)] = 1;
                queue.push_back(from);
            }
        }
    }
    // A new array replaces the old one, so copies of the network that share the old marks keep
    // them.
    reaches_food_ = shared_array<char>(std::move(reaches));
}

double network::length(int from, int to) const {
    const int slot = find_slot(pair_to_.data(), pair_first(from), pair_first(from + 1), to);
    return slot >= 0 ? pair_length(slot) : 0.0;
}

// A closed edge is still found, as closing keeps its slot.
int network::find_edge(int from, int to) const {
    return find_slot(edge_targets(), edge_first(from), edge_first(from + 1), to);
}

void network::set_positions(std::vector<position> positions) {
    if (!positions.empty() && positions.size() != static_cast<std::size_t>(num_)) {
        throw std::invalid_argument("a position for every node, or none");
    }
    positions_ = shared_array<position>(std::move(positions));
}

bool network::two_way(int from, int to) const {
    // Answers without checking that such an edge exists.
    if (undirected_) {
        return true;
    }
    const std::pair<int, int> edge{std::min(from, to), std::max(from, to)};
    return std::binary_search(two_way_.begin(), two_way_.end(), edge);
}

void network::set_two_way(std::vector<std::pair<int, int>> edges) {
    for (std::pair<int, int>& e : edges) {
        // Low node first, as two_way() looks them up: (3, 1) and (1, 3) both become (1, 3), and
        // sorting brings them together for unique to merge.
        e = {std::min(e.first, e.second), std::max(e.first, e.second)};
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    two_way_ = shared_array<std::pair<int, int>>(std::move(edges));
}

// Counts reserved capacity, and arrays shared between copies in full for each copy.
std::size_t network::bytes() const {
    return pair_first_.capacity() * sizeof(int) + pair_to_.capacity() * sizeof(int) +
           pair_length_.capacity() * sizeof(double) + edge_first_.capacity() * sizeof(int) +
           edge_to_.capacity() * sizeof(int) + edge_length_.capacity() * sizeof(double) +
           edge_inv_length_.capacity() * sizeof(double) + reaches_food_.capacity() +
           positions_.capacity() * sizeof(position) + closed_.capacity() +
           two_way_.capacity() * sizeof(std::pair<int, int>);
}

// Fewer than two nodes give 0.0, and a step without a stored pair adds 0.0, so the sum does not
// show that a path is broken.
double path_length(const network& net, const std::vector<int>& nodes) {
    double sum = 0.0;
    for (std::size_t k = 1; k < nodes.size(); ++k) {
        sum = sum + net.length(nodes[k - 1], nodes[k]);
    }
    return sum;
}

std::string node_label(const network* names, int v) {
    return names != nullptr && names->named() ? names->name(v) : std::to_string(v);
}

}  // namespace colony
