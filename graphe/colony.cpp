// The colony: an ant's walk from node 0 with its pheromone update, and the
// run that sends the ants one after another.
#include <new>

#include "graphe/graphe.h"
#include "graphe/internal.h"
#include "graphe/roulette.h"

namespace colony {

namespace {

// Marks the pair as reinforced; the graph's marks exist throughout a run.
void mark_pair(graph g, int from, int to) {
    g->reinforced[pair_index(g, from, to)] = true;
}

// A step of a walk: the node it arrived at and, when the pair is a listed
// edge, the edge's slot in the list (else -1).
struct step {
    int to;
    int slot;
};

// A choice: the step and the length it adds.
struct choice {
    step taken;
    double length;
};

// The choice by scanning the node's row: every pheromone level is in the matrix.
struct full_row_choice {
    graph g;
    random_source* random;
    choice operator()(int at) const {
        const int next = path_choice_from(g, at, *random);
        return {{next, -1}, g->edges->data[at][next]};
    }
    double& level(int from, const step& s) const { return g->pheromone->data[from][s.to]; }
    void mark(int from, const step& s) const { mark_pair(g, from, s.to); }
};

// The choice over the node's listed edges: a listed edge's level is in the
// list, the level of any other pair (a boundary draw's) in the matrix.
struct listed_choice {
    graph g;
    edge_list* edges;
    random_source* random;
    choice operator()(int at) const {
        const listed_pick pick = pick_listed(*edges, at, draw_from{random});
        const int next = pick.next;
        if (pick.slot >= 0) {
            return {{next, pick.slot}, edges->length[static_cast<std::size_t>(pick.slot)]};
        }
        // A boundary draw moves to node 0, along an edge only if one leads there.
        const int first = edges->first[static_cast<std::size_t>(at)];
        if (next == 0 && first < edges->first[static_cast<std::size_t>(at) + 1] &&
            edges->to[static_cast<std::size_t>(first)] == 0) {
            return {{0, first}, edges->length[static_cast<std::size_t>(first)]};
        }
        return {{next, -1}, g->edges->data[at][next]};
    }
    double& level(int from, const step& s) const {
        return s.slot >= 0 ? edges->level[static_cast<std::size_t>(s.slot)]
                           : g->pheromone->data[from][s.to];
    }
    // A listed edge is marked in the list, and in the graph when the run ends.
    void mark(int from, const step& s) const {
        if (s.slot >= 0) {
            edges->updated[static_cast<std::size_t>(s.slot)] = 1;
        } else {
            mark_pair(g, from, s.to);
        }
    }
};

// What a colony run prepares once for all its ants.
struct walk_context {
    graph g;
    std::vector<char> reaches_food;
    std::vector<step> trail;  // the steps of the current walk, in order
};

// One walk from `start`: a forward phase that makes every choice and builds the
// total, then, when the food was reached, the updates, last step first.
template <class Choose>
int walk(walk_context& ctx, int start, double rho, frmi ant, const Choose& choose) {
    graph g = ctx.g;
    std::vector<step>& trail = ctx.trail;
    trail.clear();
    bool reached = false;
    int noeud = start;
    int distance = ant->distance;
    for (;;) {
        if (noeud == g->nourriture) {
            reached = true;
            break;
        }
        if (!valid_node(g, noeud) || ctx.reaches_food[static_cast<std::size_t>(noeud)] == 0 ||
            trail.size() >= static_cast<std::size_t>(max_walk_steps)) {
            break;
        }
        const choice chemin_aleatoire = choose(noeud);
        if (chemin_aleatoire.taken.to == noeud) {
            break;
        }
        const double total = static_cast<double>(distance) + chemin_aleatoire.length;
        if (!fits_int(total)) {
            break;
        }
        distance = static_cast<int>(total);
        trail.push_back(chemin_aleatoire.taken);
        noeud = chemin_aleatoire.taken.to;
    }
    ant->distance = distance;
    ant->depose_pheromone = reached ? 1 : 0;
    if (!reached) {
        return 1;
    }
    const double deposit = pheromone_depose(static_cast<double>(distance));
    for (std::size_t k = trail.size(); k-- > 0;) {
        const int from = k == 0 ? start : trail[k - 1].to;
        double& level = choose.level(from, trail[k]);
        level = ((1.0 - rho) * level) + deposit;
        choose.mark(from, trail[k]);
    }
    return 0;
}

// Ants one after another, each choice made by `choose`.
template <class Choose>
int colony_loop(walk_context& ctx, int nb_fourmi, double rho, long long* steps,
                const colony_progress& progress, const Choose& choose) {
    long long unreported = 0;  // steps since progress was last told
    int nb_fourmi_perdue = 0;
    for (int i = 0; i < nb_fourmi; ++i) {
        frmi ant = create_fourmi(ctx.g->num);
        if (ant == nullptr) {  // no memory for the ant: it never leaves the anthill
            ++nb_fourmi_perdue;
            continue;
        }
        try {
            nb_fourmi_perdue += walk(ctx, 0, rho, ant, choose);
        } catch (const std::bad_alloc&) {  // no room to record its steps: it is lost
            ++nb_fourmi_perdue;
        }
        destroy_fourmi(ant);
        unreported += static_cast<long long>(ctx.trail.size()) + 1;
        if (steps != nullptr) {
            *steps += static_cast<long long>(ctx.trail.size());
        }
        if (unreported >= 4096 && progress) {
            unreported = 0;
            if (!progress(i + 1, nb_fourmi)) {
                break;
            }
        }
    }
    return nb_fourmi_perdue;
}

}  // namespace

double pheromone_depose(double distance) {
    return 1.0 / distance;
}

int random_path(graph g, int noeud, double rho, frmi f) {
    if (g == nullptr || f == nullptr || !make_reinforced_marks(g)) {
        return 1;
    }
    walk_context ctx{g, nodes_reaching_food(g), {}};
    return walk(ctx, noeud, rho, f, full_row_choice{g, &program_random()});
}

int run_colony(graph g, int nb_fourmi, double rho, const colony_run_options& how) {
    if (g == nullptr || nb_fourmi <= 0) {
        return 0;
    }
    choice_rule rule = how.rule;
    random_source* random = how.random != nullptr ? how.random : &program_random();
    walk_context ctx{g, {}, {}};
    edge_list edges;
    try {
        ctx.reaches_food = nodes_reaching_food(g);
        if (!make_reinforced_marks(g)) {
            throw std::bad_alloc();
        }
        // Ants that end at once, without a step or a draw, need not be sent one by one.
        if (g->nourriture == 0) {
            return 0;
        }
        if (g->num < 1 || ctx.reaches_food[0] == 0) {
            return nb_fourmi;
        }
        if (rule != choice_rule::full_row) {
            const std::size_t count = count_edges(g, ctx.reaches_food);
            if (rule == choice_rule::edge_list || edge_list_fits(count, g->num)) {
                edges = list_edges(g, ctx.reaches_food, count);
                rule = choice_rule::edge_list;
            } else {
                rule = choice_rule::full_row;
            }
        }
    } catch (const std::bad_alloc&) {
        if (ctx.reaches_food.empty() || g->reinforced.empty()) {
            std::fputs("colony: not enough memory to send the ants\n", stderr);
            return nb_fourmi;
        }
        rule = choice_rule::full_row;  // the edge list did not fit: scan the rows
    }
    if (rule == choice_rule::edge_list) {
        const int lost = colony_loop(ctx, nb_fourmi, rho, how.steps, how.progress,
                                     listed_choice{g, &edges, random});
        store_levels(edges, g);
        return lost;
    }
    return colony_loop(ctx, nb_fourmi, rho, how.steps, how.progress, full_row_choice{g, random});
}

int launch_colonization(graph g, int nb_fourmi, double rho, const colony_progress& progress) {
    colony_run_options how;
    how.progress = progress;
    return run_colony(g, nb_fourmi, rho, how);
}

}  // namespace colony
