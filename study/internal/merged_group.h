// What --merge keeps of one configuration's trials on one graph, the rows
// of its table, the tables for people and the study page made of them.
#pragma once

#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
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
    // The walks its trials spent, each to its optimum or to its end, while
    // every line said (lines written before they did leave it NaN).
    double walks_spent = 0.0;
    // The graph's size (where its lines give it) and the optima they met.
    std::optional<long long> nodes;
    std::optional<long long> edges;
    double optimum_low = std::numeric_limits<double>::infinity();
    double optimum_high = -std::numeric_limits<double>::infinity();
    // The settings its first line carries (by line_setting_keys).
    std::vector<std::pair<std::string, nlohmann::json>> settings;
};

// Bootstrap intervals of fewer gaps than this are marked: too few to trust.
inline constexpr std::size_t bootstrap_small_below = 10;

// A configuration's row of the merged table: its group and the figures
// drawn from it.
struct merged_row {
    const config_group* g;
    estimate mean_gap;
    estimate median_gap;
    double median_walks;
    double median_seconds;
};

// The walks spent over the trials that reached the optimum: what a run to
// the optimum costs, restarts counted (the expected running time). NaN where
// none reached it or a line did not say its walks.
double expected_walks(const config_group& g);

// One signed-rank test of two configurations (places in the graph's rows),
// with its p after Holm's adjustment over the graph's tests.
struct pair_test {
    std::size_t a;
    std::size_t b;
    signed_rank_test test;
    std::optional<double> p_holm;
};
// A graph's tests: every two configurations' in order (0 1, 0 2, ..., 1 2,
// ...), and Friedman's of them all on the seeds each ran with a gap, with
// Nemenyi's critical difference, the places in the order of the mean ranks
// and the groups it does not tell apart (where Friedman's has a p).
struct graph_tests {
    std::vector<pair_test> pairs;
    friedman_test friedman;
    double critical_difference = 0.0;
    std::vector<int> order;
    std::vector<std::pair<int, int>> groups;
};
graph_tests tests_of(const std::vector<const config_group*>& of);
// The test of configurations a and b, either way round; null where none.
const pair_test* test_between(const graph_tests& tests, std::size_t a, std::size_t b);

// One configuration's tests on its graph: its mean rank and Friedman's p
// (the graph's), and the signed-rank test against the best by mean rank (the
// best's against the second), its p and Holm's.
struct row_tests {
    double mean_rank = std::numeric_limits<double>::quiet_NaN();
    std::optional<double> friedman_p;
    std::string friedman_kind;
    std::string against;
    std::optional<double> p;
    std::optional<double> p_holm;
};
std::vector<row_tests> row_tests_of(const std::vector<const config_group*>& of,
                                    const graph_tests& tests);

// What a graph's lines say of it: its nodes and edges, and the lowest and
// the highest optimum its trials met (the same but under changes).
struct graph_facts {
    std::optional<long long> nodes;
    std::optional<long long> edges;
    double optimum_low = std::numeric_limits<double>::infinity();
    double optimum_high = -std::numeric_limits<double>::infinity();
};
graph_facts facts_of(const std::vector<const config_group*>& of);
// "16 nodes, 40 edges, optimum 12; " as far as the lines say.
std::string facts_text(const graph_facts& facts);

// The rows of each graph, graphs in the order they first come, each graph's
// rows in theirs; and the groups of some rows.
std::vector<std::vector<const merged_row*>> rows_by_graph(const std::vector<merged_row>& rows);
std::vector<const config_group*> groups_of(const std::vector<const merged_row*>& rows);

// A finite number as the program writes it, "-" for the others.
std::string number_or_dash(double v);
// The number by a printf format, "-" where it is not finite.
std::string figure(const char* format, double v);
// Walks to one decimal below 100, whole beyond.
std::string walks_figure(double v);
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
nlohmann::json signed_rank_tests(const std::vector<const config_group*>& of,
                                 const graph_tests& tests);
nlohmann::json friedman_json(const std::vector<const config_group*>& of, const graph_tests& tests);
// A graph's nodes, edges and optima as JSON fields (null where unknown).
nlohmann::json facts_json(const graph_facts& facts);

// Writes the study page to `file`: per graph, each configuration's sorted
// efforts to the optimum and final gaps, the signed-rank tests of every two
// configurations and Friedman's test of them all; then the table's `cells`.
bool study_page(const std::string& file, const std::vector<std::string>& inputs,
                const std::vector<merged_row>& rows,
                const std::vector<std::vector<std::string>>& cells);

}  // namespace colony
