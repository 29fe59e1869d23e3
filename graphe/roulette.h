// The roulette wheel by which an ant chooses its next node, over the edges of
// a node as its matrix row or its edge list gives them.
#pragma once

#include "graphe/graphe.h"
#include "graphe/internal.h"

namespace colony {

// One edge leaving a node: its target, its length, the length's reciprocal,
// its pheromone level and, for a listed edge, its slot in the list (else -1).
struct out_edge {
    int to;
    double inv_length;
    double length;
    double level;
    int slot;
};

// The edges that leave one node, read from the length matrix row as has_edge
// sees them, in increasing target order.
class row_edges {
  public:
    row_edges(graph g, int noeud) : g_(g), noeud_(noeud) {}

    class iterator {
      public:
        iterator(graph g, int noeud, int at) : g_(g), noeud_(noeud), at_(at) { skip(); }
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

// The draw a generator gives, for the roulette.
struct draw_from {
    random_source* random;
    double operator()() const { return draw_value((*random)()); }
};

}  // namespace colony
