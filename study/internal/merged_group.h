// What --merge keeps of one configuration's trials on one graph, the rows
// of its table, the tables for people and the study page made of them.
#pragma once

#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "internal/statistics.h"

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
    std::vector<double> learned_anthill;         // the learned bound's, where it learned
    std::vector<double> learned_exact;
    // The settings its first line carries (by line_setting_keys).
    std::vector<std::pair<std::string, nlohmann::json>> settings;
};

// A configuration's row of the merged table: its group and the figures
// drawn from it.
struct merged_row {
    const config_group* g;
    estimate mean_gap;
    estimate median_gap;
    double median_walks;
    double median_seconds;
};

// The rows of each graph, graphs in the order they first come, each graph's
// rows in theirs; and the groups of some rows.
std::vector<std::vector<const merged_row*>> rows_by_graph(const std::vector<merged_row>& rows);
std::vector<const config_group*> groups_of(const std::vector<const merged_row*>& rows);

// A finite number as the program writes it, "-" for the others.
std::string number_or_dash(double v);
// The number by a printf format, "-" where it is not finite.
std::string figure(const char* format, double v);
// The percentage part / whole, NaN of nothing.
double share(long long part, long long whole);

// The table's cells, its header first: the Markdown table's and the page's,
// every figure with its interval.
std::vector<std::vector<std::string>> table_cells(const std::vector<merged_row>& rows,
                                                  std::size_t epochs);
// The cells as a Markdown table, on standard output (--wide).
void print_markdown(const std::vector<std::vector<std::string>>& cells);
// The table as a terminal shows it in 100 columns, on standard output: per
// graph a heading and a line per configuration, the figures aligned
// without their intervals; where the network changed, each epoch's
// recovery in a block of its own.
void print_console(const std::vector<merged_row>& rows, std::size_t epochs);

// The signed-rank tests of every two of a graph's configurations, each p
// beside Holm's adjustment for the graph's comparisons; Friedman's test of
// them all with their mean ranks, Nemenyi's critical difference and the
// groups it does not tell apart (as the page and --merge --json give them).
nlohmann::json signed_rank_tests(const std::vector<const config_group*>& of);
nlohmann::json friedman_json(const std::vector<const config_group*>& of);

// Writes the study page to `file`: per graph, each configuration's sorted
// efforts to the optimum and final gaps, the signed-rank tests of every two
// configurations and Friedman's test of them all; then the table's `cells`.
bool study_page(const std::string& file, const std::vector<std::string>& inputs,
                const std::vector<merged_row>& rows,
                const std::vector<std::vector<std::string>>& cells);

}  // namespace colony
