// The next-node choice on the classic record: one roulette draw over the
// edges of the node's matrix row, each weighted by (1.0 / length) * pheromone,
// from the program's generator.
#include "colony/choice.h"
#include "graphe/graphe.h"
#include "internal/record.h"

namespace colony {

namespace {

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

}  // namespace

random_source& program_random() {
    static random_source random;
    return random;
}

double ph_x_dist(graph g, int from, int to) {
    const double r = 1.0 / g->edges->data[from][to];
    return r * g->pheromone->data[from][to];
}

int path_probability_taken(graph g, int noeud) {
    return path_choice_from(g, noeud, program_random());
}

int path_choice_from(graph g, int noeud, random_source& random) {
    if (!valid_node(g, noeud)) {
        return noeud;
    }
    return roulette(row_edges(g, noeud), noeud, draw_from{&random});
}

int path_choice_for_draw(graph g, int noeud, double draw) {
    if (!valid_node(g, noeud)) {
        return noeud;
    }
    return roulette(row_edges(g, noeud), noeud, [draw] { return draw; });
}

}  // namespace colony
