// The study page's data per graph, which --merge --json gives too: the
// configurations' efforts and gaps, the signed-rank tests of every two with
// Holm's adjustment, Friedman's test of them all with Nemenyi's critical
// difference, and the graph's size and optimum.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "internal/merged_group.h"
#include "internal/statistics.h"
#include "internal/trial_line.h"
#include "replay/replay.h"

namespace colony {

// The signed-rank tests of every two configurations' final gaps on the seeds
// both ran, each p beside Holm's adjustment for the graph's comparisons.
nlohmann::json signed_rank_tests(const std::vector<const config_group*>& of,
                                 const graph_tests& tests) {
    nlohmann::json out = nlohmann::json::array();
    for (const pair_test& pair : tests.pairs) {
        const signed_rank_test& t = pair.test;
        out.push_back({{"a", of[pair.a]->config},
                       {"b", of[pair.b]->config},
                       {"pairs", t.pairs},
                       {"nonzero", t.nonzero},
                       {"w", t.w},
                       {"exact", t.exact},
                       {"z", optional_json(t.z)},
                       {"p", optional_json(t.p)},
                       {"p_holm", optional_json(pair.p_holm)}});
    }
    return out;
}

// Friedman's test of the configurations' final gaps on the seeds every one
// of them ran with a gap: its p and how it was had, their mean ranks,
// Nemenyi's critical difference and the groups it does not tell apart
// (places in the order of the ranks).
nlohmann::json friedman_json(const std::vector<const config_group*>& of, const graph_tests& tests) {
    const friedman_test& t = tests.friedman;
    nlohmann::json out = {{"blocks", t.blocks}, {"mean_ranks", t.mean_ranks}};
    out["statistic"] = optional_json(t.statistic);
    out["df"] = of.size() >= 2 ? nlohmann::json(of.size() - 1) : nlohmann::json(nullptr);
    out["p"] = optional_json(t.p);
    if (!t.p || of.size() < 2) {
        return out;
    }
    out["p_kind"] = p_kind_name(t.kind);
    out["draws"] = t.draws;
    out["asymptotic_p"] = optional_json(t.asymptotic_p);
    nlohmann::json groups = nlohmann::json::array();
    for (const auto& [first, last] : tests.groups) {
        groups.push_back({first, last});
    }
    out["critical_difference"] = tests.critical_difference;
    out["order"] = tests.order;
    out["groups"] = groups;
    return out;
}

nlohmann::json facts_json(const graph_facts& facts) {
    const auto whole = [](const std::optional<long long>& v) {
        return v ? nlohmann::json(*v) : nlohmann::json(nullptr);
    };
    const bool known = facts.optimum_low <= facts.optimum_high;
    return {{"nodes", whole(facts.nodes)},
            {"edges", whole(facts.edges)},
            {"optimum", known && facts.optimum_low == facts.optimum_high
                            ? nlohmann::json(facts.optimum_low)
                            : nlohmann::json(nullptr)},
            {"optima", known ? nlohmann::json::array({facts.optimum_low, facts.optimum_high})
                             : nlohmann::json(nullptr)}};
}

bool study_page(const std::string& file, const std::vector<std::string>& inputs,
                const std::vector<merged_row>& rows,
                const std::vector<std::vector<std::string>>& cells) {
    nlohmann::json graphs = nlohmann::json::array();
    for (const std::vector<const merged_row*>& graph : rows_by_graph(rows)) {
        const std::vector<const config_group*> of = groups_of(graph);
        nlohmann::json configs = nlohmann::json::array();
        for (const config_group* g : of) {
            std::vector<double> walks = g->walks_to_optimum;
            std::vector<double> seconds = g->seconds_to_optimum;
            std::vector<double> gaps = g->gaps;
            std::sort(walks.begin(), walks.end());
            std::sort(seconds.begin(), seconds.end());
            std::sort(gaps.begin(), gaps.end());
            nlohmann::json recovered = nlohmann::json::array();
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
        const graph_tests tests = tests_of(of);
        nlohmann::json entry = {{"name", of.front()->graph},
                                {"configs", configs},
                                {"tests", signed_rank_tests(of, tests)},
                                {"friedman", friedman_json(of, tests)}};
        entry.update(facts_json(facts_of(of)));
        graphs.push_back(std::move(entry));
    }
    std::string title;
    for (const std::string& input : inputs) {
        title += (title.empty() ? "" : ", ") + input;
    }
    const nlohmann::json data = {{"graphs", graphs}, {"table", cells}};
    return write_study_page(file.c_str(), "study " + title,
                            data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace colony
