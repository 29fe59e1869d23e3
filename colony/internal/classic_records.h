// The classic ants' edges as one record each, for a run of many ants: what
// a step reads of an edge before it can choose the next (its target, where
// the target's own edges lie, its reciprocal length and its level) in one
// place, with its length, so that a step on a large graph waits for one
// load from memory, not for the node's edge range, then its edges, then the
// length of the one it took. 40 bytes an edge.
#pragma once

#include <cstddef>
#include <memory>

#include "colony/colony.h"

namespace colony {

struct classic_edge {
    double inv_length;
    double level;
    double length;
    int to;
    int to_begin;  // the slots of the target's ant edges: to_begin .. to_end
    int to_end;
    bool closed;
    bool to_reaches_food;
};

// The records of a network's ant edges by slot, with the levels of a run's
// state: taken from it, and written back before anything else reads them.
class classic_records {
  public:
    classic_records() = default;  // none yet: take() makes them
    bool empty() const { return count_ == 0; }

    // The network's edges and the levels (again after a change, or a new
    // start). Throws std::bad_alloc, leaving none.
    void take(const network& net, const double* levels) {
        if (count_ != net.edge_count()) {
            edges_.reset();
            count_ = 0;
            edges_.reset(new classic_edge[net.edge_count()]);  // untouched until filled below
            count_ = net.edge_count();
        }
        const int* first = net.edge_firsts();
        for (int v = 0; v < net.num(); ++v) {
            for (int s = first[v]; s < first[v + 1]; ++s) {
                const int to = net.edge_targets()[s];
                edges_[static_cast<std::size_t>(s)] = classic_edge{net.edge_inv_lengths()[s],
                                                                   levels[s],
                                                                   net.edge_lengths()[s],
                                                                   to,
                                                                   first[to],
                                                                   first[to + 1],
                                                                   net.edge_closed(s),
                                                                   net.reaches_food(to)};
            }
        }
    }
    void give_back(double* levels) const {
        for (std::size_t s = 0; s < count_; ++s) {
            levels[s] = edges_[s].level;
        }
    }

    const classic_edge* data() const { return edges_.get(); }
    classic_edge* data() { return edges_.get(); }

  private:
    std::unique_ptr<classic_edge[]> edges_;
    std::size_t count_ = 0;
};

}  // namespace colony
