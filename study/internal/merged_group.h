// What --merge keeps of one configuration's trials on one graph, and the
// study page made of them.
#pragma once

#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace colony {

// What the table needs of one configuration's trials on one graph.
struct config_group {
    std::string graph;
    std::string config;
    long long trials = 0;
    long long found = 0;
    long long optimal = 0;
    bool measured = false;     // an optimum was known
    std::vector<double> gaps;  // percent above the optimum, of the found paths
    std::map<unsigned, double> gap_by_seed;
    long long walks_asked = 0;
    long long first_job = std::numeric_limits<long long>::max();  // the study's order
    std::vector<double> walks_to_optimum;
    std::vector<double> seconds_to_optimum;
    std::vector<long long> epoch_trials;         // by epoch: the trials that had it
    std::vector<std::vector<double>> recovered;  // by epoch: the walks to recover it
    std::vector<double> agreement;               // the trails' at the end, along the best walks
    std::vector<double> exact_agreement;         // along the exact paths
    // The settings its first line carries (by line_setting_keys).
    std::vector<std::pair<std::string, nlohmann::json>> settings;
};

// Writes the study page to `file`: per graph, each configuration's sorted
// efforts to the optimum and final gaps, the signed-rank tests of every two
// configurations and Friedman's test of them all; then the table's `cells`.
bool study_page(const std::string& file, const std::vector<std::string>& inputs,
                const std::vector<config_group>& groups,
                const std::vector<std::vector<std::string>>& cells);

}  // namespace colony
