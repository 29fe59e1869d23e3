// The choice over a network node's ant edges: the roulette of colony.h, and
// the same decided without its divisions where that is certain.
#pragma once

#include "colony/choice.h"
#include "colony/colony.h"

namespace colony {

// A network node's ant edges with a run's levels, in the form the roulette reads them.
class listed_edges {
  public:
    // `skip`: a slot taken as of no attractiveness (-1: none).
    listed_edges(const network& net, const double* levels, int noeud, int skip = -1)
        : skip_(skip),
          to_(net.edge_targets()),
          inv_(net.edge_inv_lengths()),
          length_(net.edge_lengths()),
          level_(levels),
          begin_(net.edge_first(noeud)),
          end_(net.edge_first(noeud + 1)) {}

    class iterator {
      public:
        iterator(const listed_edges& list, int at) : list_(&list), at_(at) {}
        out_edge operator*() const {
            return {list_->to_[at_], list_->inv_[at_], list_->length_[at_],
                    at_ == list_->skip_ ? 0.0 : list_->level_[at_], at_};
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
    int skip_;
    const int* to_;
    const double* inv_;
    const double* length_;
    const double* level_;
    int begin_;
    int end_;
};

// A choice over a network node's ant edges: the next node and, when it was
// reached along one of them, that edge's slot (else -1).
struct listed_pick {
    int next;
    int slot;
};

// The roulette over a network node's ant edges, decided where that is certain by
// comparing the running sums of the attractiveness with draw * sum, which
// spares the divisions. Those sums lie within a few units in the last place
// of the roulette's cumulative values times the sum, far inside 2^-40, as
// long as every attractiveness is finite and non-negative, the node has at
// most 64 edges and the sum is neither tiny nor infinite; the draw is then
// taken without its division, within an ulp. A draw that falls within 2^-40
// of a boundary, a draw of 0.0, and every other node, go to the roulette
// itself, with the same exact draw: the result is the roulette's, always.
// `Skipping`: whether `skip` is a slot at all, decided at compile time so
// that the common choice pays nothing for it.
template <bool Skipping, class Draw>
listed_pick pick_listed_impl(const network& net, const double* levels, int noeud, Draw&& draw,
                             int skip) {
    const int begin = net.edge_first(noeud);
    const int degree = net.edge_first(noeud + 1) - begin;
    const int* to = net.edge_targets() + begin;
    const double* inv = net.edge_inv_lengths() + begin;
    const double* level = levels + begin;
    double chemin_probabiliste = -1.0;  // not drawn yet
    if (degree > 0 && degree <= 64) {
        double running_sum[64];
        double sum = 0.0;
        bool tame = true;
        for (int k = 0; k < degree; ++k) {
            double attractiveness = inv[k] * level[k];
            if constexpr (Skipping) {
                attractiveness = begin + k == skip ? 0.0 : attractiveness;
            }
            tame = tame & (attractiveness >= 0.0);  // false for NaN
            sum = sum + attractiveness;
            running_sum[k] = sum;
        }
        if (sum == 0.0) {
            return {noeud, -1};
        }
        if (tame && sum > 1e-290 && sum < 1e290) {
            const double near = draw.near();
            const double target = near * sum;
            const double below = target * (1.0 - 0x1p-40);
            const double above = target * (1.0 + 0x1p-40);
            for (int k = 0; near > 0.0 && k < degree; ++k) {
                if (running_sum[k] > above) {
                    return {to[k], begin + k};
                }
                if (!(running_sum[k] < below)) {
                    break;  // too close to call
                }
            }
            chemin_probabiliste = draw.exact();
        }
    }
    out_edge taken{};
    taken.slot = -1;
    int next = 0;
    if (chemin_probabiliste >= 0.0) {
        const double drawn = chemin_probabiliste;
        next = roulette(
            listed_edges(net, levels, noeud, skip), noeud, [drawn] { return drawn; }, &taken);
    } else {
        next = roulette(listed_edges(net, levels, noeud, skip), noeud, draw, &taken);
    }
    return {next, taken.slot};
}

// The choice over a network node's ant edges; `skip`, when not -1, is a slot
// taken as of no attractiveness (the edge back, in an undirected graph).
template <class Draw>
listed_pick pick_listed(const network& net, const double* levels, int noeud, Draw&& draw,
                        int skip = -1) {
    if (skip < 0) {
        return pick_listed_impl<false>(net, levels, noeud, draw, -1);
    }
    return pick_listed_impl<true>(net, levels, noeud, draw, skip);
}

}  // namespace colony
