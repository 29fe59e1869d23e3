// The graph as read: one immutable adjacency structure that a reader builds
// once and everything later shares const (every run, every trial thread, the
// exact path, the pictures). It owns the nodes, their names where the file
// gives them, every node's stored pairs in target order with their lengths,
// which of them the ants may take, the anthill and the food, and which nodes
// reach the food. It shares the edge rule (which lengths are edges) and the
// sizes the readers weigh a graph by. O(V + E).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace colony {

// ---- the edge rule ----------------------------------------------------------

// True when v, truncated toward zero, lies within the int range, so that
// converting it is defined. False for NaN.
inline bool fits_int(double v) {
    using limits = std::numeric_limits<int>;
    return v > static_cast<double>(limits::min()) - 1.0 &&
           v < static_cast<double>(limits::max()) + 1.0;
}

// v truncated toward zero, or the nearest end of the int range beyond it.
inline int saturate_to_int(double v) {
    if (fits_int(v)) {
        return static_cast<int>(v);
    }
    return v < 0.0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
}

// Whether ants may take a pair of this length: its truncation toward zero is
// not 0. A NaN, an infinity or a length beyond the int range is an edge.
inline bool is_ant_edge(double length) {
    return !fits_int(length) || static_cast<int>(length) != 0;
}

// ---- storage that copies of a network share ---------------------------------

// An array that the copies of one network share until one of them changes
// it: copying is a pointer's; own() gives the copy an array of its own
// first (copy on write). Read as a vector is, through a kept data pointer.
// Copies in several threads may read it at once; only a network's own copy
// is changed, by its one owner.
template <class T>
class shared_array {
  public:
    shared_array() = default;
    explicit shared_array(std::vector<T> values)
        : held_(std::make_shared<std::vector<T>>(std::move(values))) {
        keep();
    }

    const T& operator[](std::size_t k) const { return data_[k]; }
    const T* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::size_t capacity() const { return held_ ? held_->capacity() : 0; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }

    // The array, this copy's alone. Throws std::bad_alloc.
    std::vector<T>& own() {
        if (!held_) {
            held_ = std::make_shared<std::vector<T>>();
        } else if (held_.use_count() > 1) {
            held_ = std::make_shared<std::vector<T>>(*held_);
        }
        return *held_;
    }
    // Takes the array's new size and place after own() changed it.
    void keep() {
        data_ = held_ ? held_->data() : nullptr;
        size_ = held_ ? held_->size() : 0;
    }

  private:
    std::shared_ptr<std::vector<T>> held_;
    const T* data_ = nullptr;
    std::size_t size_ = 0;
};

// ---- the graph: network.cpp ------------------------------------------------

// Which stored pairs the ants may take: the classic file's rule (the
// length's truncation toward zero is not 0), or, for the other formats, a
// positive finite length.
enum class edge_rule { truncation, positive };

// A node's position, where the file gives them: DIMACS coordinates, GraphML's
// x and y, DOT's pos.
struct position {
    double x;
    double y;
};

class network {
  public:
    // One stored pair: a length the file gave from one node to another.
    struct pair_entry {
        int from;
        int to;
        double length;
    };

    // A graph of one node, without pairs.
    network();
    // The graph of num nodes (0 or more) with the given pairs, each ordered
    // pair at most once and both nodes within 0 .. num-1, in any order.
    // Throws std::bad_alloc when memory runs out.
    network(int num, int anthill, int food, std::vector<pair_entry> pairs,
            edge_rule rule = edge_rule::truncation, std::vector<std::string> names = {},
            bool undirected = false);

    int num() const { return num_; }
    int anthill() const { return anthill_; }  // stored as read: the ants start at node 0
    int food() const { return food_; }        // may lie outside the graph
    bool valid(int v) const { return v >= 0 && v < num_; }

    // Every stored pair, node by node in ascending target order: node v's are
    // the slots pair_first(v) .. pair_first(v + 1) - 1.
    std::size_t pair_count() const { return pair_to_.size(); }
    int pair_first(int v) const { return pair_first_[static_cast<std::size_t>(v)]; }
    int pair_to(int slot) const { return pair_to_[static_cast<std::size_t>(slot)]; }
    double pair_length(int slot) const { return pair_length_[static_cast<std::size_t>(slot)]; }
    // The stored length of a pair, 0.0 where none is stored.
    double length(int from, int to) const;

    // The ant edges: the stored pairs that is_ant_edge accepts, with the same
    // order and layout (node v's are edge_first(v) .. edge_first(v + 1) - 1).
    // Where every stored pair is an ant edge (as a file of positive lengths
    // gives them), the two layouts are one, held once.
    std::size_t edge_count() const { return edge_inv_length_.size(); }
    int edge_first(int v) const {
        return (shared_ ? pair_first_ : edge_first_)[static_cast<std::size_t>(v)];
    }
    // Every node's edge_first, num() + 1 of them.
    const int* edge_firsts() const { return (shared_ ? pair_first_ : edge_first_).data(); }
    const int* edge_targets() const { return shared_ ? pair_to_.data() : edge_to_.data(); }
    const double* edge_lengths() const {
        return shared_ ? pair_length_.data() : edge_length_.data();
    }
    const double* edge_inv_lengths() const { return edge_inv_length_.data(); }
    // The slot of the ant edge from -> to, or -1.
    int find_edge(int from, int to) const;

    // True when the food can be reached from v along ant edges.
    bool reaches_food(int v) const { return reaches_food_[static_cast<std::size_t>(v)] != 0; }

    // True when the exact path may use the stored pair: an ant edge of finite
    // length by the classic rule; any finite length otherwise.
    bool exact_usable(int slot) const {
        const double length = pair_length(slot);
        return std::isfinite(length) && (rule_ == edge_rule::positive || is_ant_edge(length));
    }
    // True when the stored pair is an ant edge.
    bool ant_pair(int slot) const { return ant_length(pair_length(slot)); }

    edge_rule rule() const { return rule_; }
    // Every edge stored both ways, from an undirected file: walks and the
    // best-path trace do not go straight back along the edge they came by.
    bool undirected() const { return undirected_; }
    // True when from -> to and to -> from are one undirected edge: in an
    // undirected network every edge, in a mixed one (GraphML's undirected
    // edges among directed ones) those the file gave as undirected.
    bool two_way(int from, int to) const;
    // Marks the undirected edges of a mixed network, each by its two nodes
    // in either order, before the network is shared.
    void set_two_way(std::vector<std::pair<int, int>> edges);

    // The nodes' names, where the file gives them (empty: the numbers are the names).
    bool named() const { return !names_.empty(); }
    const std::string& name(int v) const { return names_[static_cast<std::size_t>(v)]; }

    // The nodes' positions, where the file gives them (empty: it gives none).
    bool placed() const { return !positions_.empty(); }
    const position& place(int v) const { return positions_[static_cast<std::size_t>(v)]; }
    // Gives the nodes their positions, one per node in node order, before the
    // network is shared. Throws std::invalid_argument for another count.
    void set_positions(std::vector<position> positions);

    // The memory the structure holds, in bytes.
    std::size_t bytes() const;

    // ---- a network that changes while a colony runs: changes.cpp ----------
    // A run that meets changes works on its own copy, which it changes
    // between two walks; the pair and ant-edge layout never changes.

    // One change of an ant edge, by its slot: a new length (finite, and one
    // the rule takes as an ant edge's), or none: the edge closes.
    struct edge_change {
        int slot;
        std::optional<double> length;
    };
    // Applies the changes in order, then finds the food's reach again. A
    // closed edge keeps its slot with the length +infinity (its stored pair
    // too) and the reciprocal 0; a length given to it opens it again. O(V + E).
    void change_edges(const std::vector<edge_change>& changes);
    // False while no change has closed any edge.
    bool any_closed() const { return !closed_.empty(); }
    // True when a change closed the ant edge.
    bool edge_closed(int slot) const {
        return !closed_.empty() && closed_[static_cast<std::size_t>(slot)] != 0;
    }
    // The node the ant edge leaves. O(log V).
    int edge_source(int slot) const;

  private:
    // Whether a length makes a pair an ant edge, by the network's rule.
    bool ant_length(double length) const;
    // Marks the nodes from which the food can be reached along ant edges.
    void find_food_reach();

    int num_ = 1;
    int anthill_ = 0;
    int food_ = 0;
    edge_rule rule_ = edge_rule::truncation;
    // Every array is shared by the network's copies (a run's, an epoch's)
    // until one changes it: a copy costs what it changes.
    shared_array<std::string> names_;
    shared_array<position> positions_;
    bool undirected_ = false;
    shared_array<int> pair_first_;
    shared_array<int> pair_to_;
    shared_array<double> pair_length_;
    bool shared_ = false;  // the ant edges are the pairs: edge_first_ .. edge_length_ stay empty
    shared_array<int> edge_first_;
    shared_array<int> edge_to_;
    shared_array<double> edge_length_;
    shared_array<double> edge_inv_length_;  // 1.0 / length, rounded as the rule rounds it
    shared_array<char> reaches_food_;
    shared_array<char> closed_;  // by ant edge: closed by a change (empty until one is)
    shared_array<std::pair<int, int>> two_way_;  // a mixed network's undirected edges, (low, high)
};

// Changes of a network that take effect together once `walks` walks of a
// colony are done: before its next iteration (a variant's) or its next ant
// (classic). The epochs of a run come in increasing order of walks.
struct change_epoch {
    long long walks = 0;
    std::vector<network::edge_change> changes;
};

// Groups the pairs by source in place, each source's in their given order (a
// counting sort, O(V + E)), and returns where each source's begin: num + 1
// offsets, the last the pairs' count.
std::vector<std::size_t> group_by_source(int num, std::vector<network::pair_entry>& pairs);

// An undirected edge's change comes twice, its two directions one after the
// other: true for the second, which is not said again.
bool said_with_the_one_before(const network& net, const std::vector<network::edge_change>& changes,
                              std::size_t c);

// The memory a network of num nodes holds beside its pairs, per node, and
// what each pair adds (a stored pair that is an ant edge, with its run
// state), in bytes; for the refusal of graphs too large.
inline constexpr std::uint64_t network_bytes_per_node = 40;
inline constexpr std::uint64_t network_bytes_per_pair = 64;

// The nodes reached from `start` along the stored pairs whose slot
// usable(slot) accepts, each marked 1; all 0 when `start` is not a node.
template <class Usable>
std::vector<char> reached_from(const network& net, int start, const Usable& usable) {
    std::vector<char> reached(static_cast<std::size_t>(net.num()), 0);
    if (!net.valid(start)) {
        return reached;
    }
    std::vector<int> queue{start};
    reached[static_cast<std::size_t>(start)] = 1;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int at = queue[head];
        for (int s = net.pair_first(at); s < net.pair_first(at + 1); ++s) {
            const auto to = static_cast<std::size_t>(net.pair_to(s));
            if (reached[to] == 0 && usable(s)) {
                reached[to] = 1;
                queue.push_back(static_cast<int>(to));
            }
        }
    }
    return reached;
}

// The sum of the stored lengths along `nodes`, added in path order.
double path_length(const network& net, const std::vector<int>& nodes);

// A node as the reports write it: its name in a named network, else its number.
std::string node_label(const network* names, int v);

}  // namespace colony
