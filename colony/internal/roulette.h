// The choice over a network node's ant edges: the roulette of colony.h, and
// the same decided without its divisions where that is certain.
#pragma once

#include "colony/choice.h"
#include "colony/colony.h"
#include "internal/classic_records.h"

namespace colony {

// A choice over a network node's ant edges: the next node and, when it was
// reached along one of them, that edge's slot (else -1).
struct listed_pick {
    int next;
    int slot;
};

// What the listed choice reads of a node's ant edges, by slot: the
// network's arrays and a run's levels, or the classic run's records
// (classic_records.h).
struct array_source {
    const network& net;
    const double* levels;
    int to(int s) const { return net.edge_targets()[s]; }
    double inv(int s) const { return net.edge_inv_lengths()[s]; }
    double length(int s) const { return net.edge_lengths()[s]; }
    double level(int s) const { return levels[s]; }
};
struct record_source {
    const classic_edge* edges;
    int to(int s) const { return edges[s].to; }
    double inv(int s) const { return edges[s].inv_length; }
    double length(int s) const { return edges[s].length; }
    double level(int s) const { return edges[s].level; }
};

// A node's ant edges (the slots begin .. end) from a source, in the form the
// roulette reads them; `skip`: a slot taken as of no attractiveness (-1: none).
template <class Source>
class source_edges {
  public:
    source_edges(const Source& source, int begin, int end, int skip)
        : source_(&source), begin_(begin), end_(end), skip_(skip) {}

    class iterator {
      public:
        iterator(const source_edges& list, int at) : list_(&list), at_(at) {}
        out_edge operator*() const {
            const Source& e = *list_->source_;
            return {e.to(at_), e.inv(at_), e.length(at_), at_ == list_->skip_ ? 0.0 : e.level(at_),
                    at_};
        }
        iterator& operator++() {
            ++at_;
            return *this;
        }
        bool operator!=(const iterator& o) const { return at_ != o.at_; }

      private:
        const source_edges* list_;
        int at_;
    };

    iterator begin() const { return {*this, begin_}; }
    iterator end() const { return {*this, end_}; }

  private:
    const Source* source_;
    int begin_;
    int end_;
    int skip_;
};

// The roulette over a node's ant edges (the slots begin .. end), decided where that is certain by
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
template <bool Skipping, class Source, class Draw>
listed_pick pick_from(const Source& source, int noeud, int begin, int end, Draw&& draw, int skip) {
    const int degree = end - begin;
    double chemin_probabiliste = -1.0;  // not drawn yet
    if (degree > 0 && degree <= 64) {
        double running_sum[64];
        double sum = 0.0;
        bool tame = true;
        for (int k = 0; k < degree; ++k) {
            double attractiveness = source.inv(begin + k) * source.level(begin + k);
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
                    return {source.to(begin + k), begin + k};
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
            source_edges(source, begin, end, skip), noeud, [drawn] { return drawn; }, &taken);
    } else {
        next = roulette(source_edges(source, begin, end, skip), noeud, draw, &taken);
    }
    return {next, taken.slot};
}

template <bool Skipping, class Draw>
listed_pick pick_listed_impl(const network& net, const double* levels, int noeud, Draw&& draw,
                             int skip) {
    return pick_from<Skipping>(array_source{net, levels}, noeud, net.edge_first(noeud),
                               net.edge_first(noeud + 1), draw, skip);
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
