// The choice rule: the roulette over the edges leaving a node, on a draw of
// the generator or a given one (header only, with choice.cpp). Its users are
// the methods and the classic record's choice; the rest of the program never
// sees it.
#pragma once

#include "colony/state.h"

namespace colony {

// The draw a generator result r gives: r / 2147483647.0, in [0, 1].
inline double draw_value(int r) {
    return static_cast<double>(r) / 2147483647.0;
}

// One edge leaving a node: its target, its length, the length's reciprocal,
// its pheromone level and, for an ant edge of a network, its slot (else -1).
struct out_edge {
    int to;
    double inv_length;
    double length;
    double level;
    int slot;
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

// The draw a generator gives. The roulette takes it with operator(); the
// listed choice takes a close value first, without the division, with
// near(), and the exact one of the same value later, if at all, with exact().
struct draw_from {
    random_source* random;
    int value = 0;
    double operator()() {
        value = (*random)();
        return draw_value(value);
    }
    double near() {
        value = (*random)();
        return static_cast<double>(value) * (1.0 / 2147483647.0);
    }
    double exact() const { return draw_value(value); }
};

// A draw given in advance, for the choice rule on a given draw.
struct given_draw {
    double value;
    double operator()() const { return value; }
    double near() const { return value; }
    double exact() const { return value; }
};

// The choice rule over the network's ant edges with the run's levels, on a
// given draw in [0, 1] instead of one from the generator.
int network_choice_for_draw(const run_state& state, int noeud, double draw);

}  // namespace colony
