// The tests of one graph's configurations, as values: the signed-rank test
// of every two with Holm's adjustment, Friedman's test of them all with
// Nemenyi's critical difference, and a graph's size and optimum.
#include <algorithm>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "internal/merged_group.h"
#include "output/output.h"

namespace colony {

namespace {

// The seeds every configuration ran with a gap, a row of their gaps each.
std::vector<std::vector<double>> common_blocks(const std::vector<const config_group*>& of) {
    std::vector<std::vector<double>> table;
    if (of.empty()) {
        return table;
    }
    // Walking the first configuration's seeds is enough, since a seed missing there cannot be
    // common to them all. The map's order puts the rows in ascending seed order.
    for (const auto& [seed, gap] : of.front()->gap_by_seed) {
        std::vector<double> block;
        for (const config_group* g : of) {
            const auto it = g->gap_by_seed.find(seed);
            if (it == g->gap_by_seed.end()) {
                break;
            }
            block.push_back(it->second);
        }
        // The break above leaves a block short when a configuration lacks the seed. Such a block
        // is dropped whole, so each row kept has one gap per configuration, in the order of `of`.
        if (block.size() == of.size()) {
            table.push_back(std::move(block));
        }
    }
    return table;
}

}  // namespace

graph_tests tests_of(const std::vector<const config_group*>& of) {
    graph_tests out;
    std::vector<double> p;
    for (std::size_t i = 0; i < of.size(); ++i) {
        for (std::size_t j = i + 1; j < of.size(); ++j) {
            out.pairs.push_back({i, j, signed_rank(of[i]->gap_by_seed, of[j]->gap_by_seed), {}});
            // A pair without a p stays in `pairs` but does not count among the comparisons Holm's
            // adjustment multiplies by.
            if (out.pairs.back().test.p) {
                p.push_back(*out.pairs.back().test.p);
            }
        }
    }
    const std::vector<double> adjusted = holm_adjusted(p);
    // `adjusted` holds only the pairs that had a p, in the order of `pairs`, so this walk must
    // skip the same ones. If 0-2 of the pairs 0-1, 0-2, 1-2 has no p, adjusted[1] goes to 1-2.
    std::size_t next = 0;
    for (pair_test& t : out.pairs) {
        if (t.test.p) {
            t.p_holm = adjusted[next++];
        }
    }
    out.friedman = friedman(common_blocks(of));
    const friedman_test& f = out.friedman;
    // Returning here leaves `order` and `groups` empty and the critical difference 0; row_tests_of
    // checks for this before it reads `order`.
    if (!f.p || of.size() < 2) {
        return out;
    }
    const int k = static_cast<int>(of.size());
    out.critical_difference = critical_difference(k, f.blocks);
    out.order.resize(of.size());
    std::iota(out.order.begin(), out.order.end(), 0);
    // Equal mean ranks keep their places' order: ranks 2.5, 1, 2.5 give the order 1, 0, 2.
    std::stable_sort(out.order.begin(), out.order.end(), [&f](int x, int y) {
        return f.mean_ranks[static_cast<std::size_t>(x)] <
               f.mean_ranks[static_cast<std::size_t>(y)];
    });
    std::vector<double> ascending;
    for (const int c : out.order) {
        ascending.push_back(f.mean_ranks[static_cast<std::size_t>(c)]);
    }
    // The groups' ends are positions in `order`, not configuration places, so they must be looked
    // up through it.
    out.groups = untold_groups(ascending, out.critical_difference);
    return out;
}

// The pointer is into `tests.pairs` and lasts no longer than that vector's elements. Asking for a
// configuration against itself gives null, as tests_of pairs only i < j.
const pair_test* test_between(const graph_tests& tests, std::size_t a, std::size_t b) {
    for (const pair_test& t : tests.pairs) {
        if ((t.a == a && t.b == b) || (t.a == b && t.b == a)) {
            return &t;
        }
    }
    return nullptr;
}

graph_facts facts_of(const std::vector<const config_group*>& of) {
    graph_facts facts;
    for (const config_group* g : of) {
        // Nodes and edges come together from the first group that has nodes, so the two never mix
        // different groups.
        if (g->nodes && !facts.nodes) {
            facts.nodes = g->nodes;
            facts.edges = g->edges;
        }
        // A group that met no optimum still has its low at infinity and its high at minus
        // infinity, and is passed over.
        if (g->optimum_low <= g->optimum_high) {
            facts.optimum_low = std::min(facts.optimum_low, g->optimum_low);
            facts.optimum_high = std::max(facts.optimum_high, g->optimum_high);
        }
    }
    return facts;
}

// `of` must be the list `tests` was made from, in the same order, because places index both.
std::vector<row_tests> row_tests_of(const std::vector<const config_group*>& of,
                                    const graph_tests& tests) {
    std::vector<row_tests> rows(of.size());
    const friedman_test& f = tests.friedman;
    if (!f.p || tests.order.size() < 2) {
        return rows;
    }
    const auto best = static_cast<std::size_t>(tests.order[0]);
    const auto second = static_cast<std::size_t>(tests.order[1]);
    for (std::size_t k = 0; k < of.size(); ++k) {
        row_tests& r = rows[k];
        r.mean_rank = f.mean_ranks[k];
        r.friedman_p = f.p;
        r.friedman_kind = p_kind_name(f.kind);
        // With the order 2, 0, 1, row 2 is set against 0, and rows 0 and 1 against 2.
        const std::size_t other = k == best ? second : best;
        r.against = of[other]->config;
        if (const pair_test* t = test_between(tests, k, other)) {
            r.p = t->test.p;
            r.p_holm = t->p_holm;
        }
    }
    return rows;
}

std::string facts_text(const graph_facts& facts) {
    std::string text;
    if (facts.nodes && facts.edges) {
        text =
            std::to_string(*facts.nodes) + " nodes, " + std::to_string(*facts.edges) + " edges, ";
    }
    // With no optimum known, low is above high and neither branch adds text.
    if (facts.optimum_low == facts.optimum_high) {
        text += "optimum " + number_text(facts.optimum_low) + ", ";
    } else if (facts.optimum_low < facts.optimum_high) {
        text += "optima " + number_text(facts.optimum_low) + " to " +
                number_text(facts.optimum_high) + ", ";
    }
    if (!text.empty()) {
        // Each piece above ends in a comma and a space, so the last two characters can be swapped
        // whichever pieces were written.
        text.replace(text.size() - 2, 2, "; ");
    }
    return text;
}

}  // namespace colony
