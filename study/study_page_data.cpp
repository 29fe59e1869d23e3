// The study page's data per graph: the configurations' efforts and gaps,
// the signed-rank tests of every two with Holm's adjustment, and Friedman's
// test of them all with Nemenyi's critical difference.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "internal/merged_group.h"
#include "internal/statistics.h"
#include "replay/replay.h"

namespace colony {

// The signed-rank tests of every two configurations' final gaps on the seeds
// both ran, each p beside Holm's adjustment for the graph's comparisons.
nlohmann::json signed_rank_tests(const std::vector<const config_group*>& of) {
    // `tests` and `pairs` run side by side, one entry per comparison; `p` holds only the values of
    // tests that gave one. Three configurations give the pairs (0,1), (0,2), (1,2).
    std::vector<signed_rank_test> tests;
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    std::vector<double> p;
    for (std::size_t i = 0; i < of.size(); ++i) {
        for (std::size_t j = i + 1; j < of.size(); ++j) {
            tests.push_back(signed_rank(of[i]->gap_by_seed, of[j]->gap_by_seed));
            pairs.emplace_back(i, j);
            // A test without a p does not count among the comparisons that Holm's adjustment
            // corrects for.
            if (tests.back().p) {
                p.push_back(*tests.back().p);
            }
        }
    }
    const std::vector<double> adjusted = holm_adjusted(p);
    nlohmann::json out = nlohmann::json::array();
    // Walks `adjusted`, which must be in the order of `p`, and moves on only at a test with a p.
    // If tests 0 and 2 have one, test 2 takes adjusted[1]; indexing by k would run past the end.
    std::size_t next = 0;
    for (std::size_t k = 0; k < tests.size(); ++k) {
        const signed_rank_test& t = tests[k];
        nlohmann::json test = {{"a", of[pairs[k].first]->config},
                               {"b", of[pairs[k].second]->config},
                               {"pairs", t.pairs},
                               {"nonzero", t.nonzero},
                               {"w", t.w},
                               {"exact", t.exact}};
        test["z"] = t.z ? nlohmann::json(*t.z) : nlohmann::json(nullptr);
        test["p"] = t.p ? nlohmann::json(*t.p) : nlohmann::json(nullptr);
        test["p_holm"] = t.p ? nlohmann::json(adjusted[next++]) : nlohmann::json(nullptr);
        out.push_back(test);
    }
    return out;
}

// Friedman's test of the configurations' final gaps on the seeds every one
// of them ran with a gap, their mean ranks, Nemenyi's critical difference and
// the groups it does not tell apart (places in the order of the ranks).
nlohmann::json friedman_json(const std::vector<const config_group*>& of) {
    std::vector<std::vector<double>> table;
    if (!of.empty()) {
        for (const auto& [seed, gap] : of.front()->gap_by_seed) {
            std::vector<double> block;
            for (const config_group* g : of) {
                const auto it = g->gap_by_seed.find(seed);
                if (it == g->gap_by_seed.end()) {
                    break;
                }
                block.push_back(it->second);
            }
            // A row cut short by the break above is dropped: each row needs one gap per
            // configuration, in the order of `of`, for the ranks to compare the same seed.
            if (block.size() == of.size()) {
                table.push_back(std::move(block));
            }
        }
    }
    const friedman_test t = friedman(table);
    nlohmann::json out = {{"blocks", t.blocks}, {"mean_ranks", t.mean_ranks}};
    out["statistic"] = t.statistic ? nlohmann::json(*t.statistic) : nlohmann::json(nullptr);
    // Guarded because the size is unsigned: 0 - 1 would wrap to a huge number. Three
    // configurations give 2.
    out["df"] = of.size() >= 2 ? nlohmann::json(of.size() - 1) : nlohmann::json(nullptr);
    out["p"] = t.p ? nlohmann::json(*t.p) : nlohmann::json(nullptr);
    // Without a p the object ends here, so whoever reads it must expect critical_difference, order
    // and groups to be absent.
    if (!t.p || of.size() < 2) {
        return out;
    }
    const int k = static_cast<int>(of.size());
    const double difference = critical_difference(k, t.blocks);
    std::vector<int> order(of.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts places, not ranks, so `order` leads back to the configurations. Mean ranks 2.5, 1.0,
    // 2.5 give the order 1, 0, 2 and ascending ranks 1.0, 2.5, 2.5; stable sorting keeps tied
    // configurations in their given order.
    std::stable_sort(order.begin(), order.end(), [&t](int x, int y) {
        return t.mean_ranks[static_cast<std::size_t>(x)] <
               t.mean_ranks[static_cast<std::size_t>(y)];
    });
    std::vector<double> ascending;
    for (const int c : order) {
        ascending.push_back(t.mean_ranks[static_cast<std::size_t>(c)]);
    }
    nlohmann::json groups = nlohmann::json::array();
    // Both ends are places in `ascending`, and `order` leads from them to the configurations. With
    // the order 1, 0, 2, the pair 1, 2 means configurations 0 and 2.
    for (const auto& [first, last] : untold_groups(ascending, difference)) {
        groups.push_back({first, last});
    }
    out["critical_difference"] = difference;
    out["order"] = order;
    out["groups"] = groups;
    return out;
}

// Each graph is tested on its own, so Holm's adjustment never spans two graphs. `cells` goes into
// the page data as it came, and the result is that of write_study_page.
bool study_page(const std::string& file, const std::vector<std::string>& inputs,
                const std::vector<merged_row>& rows,
                const std::vector<std::vector<std::string>>& cells) {
    nlohmann::json graphs = nlohmann::json::array();
    for (const std::vector<const merged_row*>& graph : rows_by_graph(rows)) {
        const std::vector<const config_group*> of = groups_of(graph);
        nlohmann::json configs = nlohmann::json::array();
        for (const config_group* g : of) {
            // Copies, as the groups are const. Each list is sorted by itself, so the same place in
            // walks and seconds need not be the same trial.
            std::vector<double> walks = g->walks_to_optimum;
            std::vector<double> seconds = g->seconds_to_optimum;
            std::vector<double> gaps = g->gaps;
            std::sort(walks.begin(), walks.end());
            std::sort(seconds.begin(), seconds.end());
            std::sort(gaps.begin(), gaps.end());
            nlohmann::json recovered = nlohmann::json::array();
            // Taken by value so that sorting leaves the group alone; the epochs keep their order,
            // only the values inside each are sorted.
            for (std::vector<double> epoch : g->recovered) {
                std::sort(epoch.begin(), epoch.end());
                recovered.push_back(epoch);
            }
            configs.push_back({{"name", g->config},
                               {"recovered", recovered},
                               {"epoch_trials", g->epoch_trials},
                               {"trials", g->trials},
                               {"optimal", g->optimal},
                               {"walks_asked", g->walks_asked},
                               {"walks", walks},
                               {"seconds", seconds},
                               {"gaps", gaps}});
        }
        graphs.push_back({{"name", of.front()->graph},
                          {"configs", configs},
                          {"tests", signed_rank_tests(of)},
                          {"friedman", friedman_json(of)}});
    }
    std::string title;
    for (const std::string& input : inputs) {
        title += (title.empty() ? "" : ", ") + input;
    }
    const nlohmann::json data = {{"graphs", graphs}, {"table", cells}};
    // Names may hold bytes that are not UTF-8; dump would throw on them by default, while
    // `replace` writes U+FFFD in their place.
    return write_study_page(file.c_str(), "study " + title,
                            data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace colony
