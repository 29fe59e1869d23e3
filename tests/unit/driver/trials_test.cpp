// Trials are independent colonies: each is exactly the single run with its
// seed, whatever the number of threads.
#include <gtest/gtest.h>

#include <signal.h>

#include <random>
#include <vector>

#include "driver/driver.h"
#include "graphe/graphe.h"
#include "internal/run_report.h"
#include "support.h"

namespace colony {
namespace {

// The single run with this seed, as the program makes it.
run_result single_run(graph g, unsigned seed, int ants, double rate) {
    // Rebuilds only the node count, the two end nodes and the lengths, so the run starts from
    // fresh pheromone and g keeps its own for the next comparison.
    fixture::graph_handle copy{create_graph(g->num, g->foumiliere, g->nourriture)};
    for (int r = 0; r < g->num; ++r) {
        for (int c = 0; c < g->num; ++c) {
            copy->edges->data[r][c] = g->edges->data[r][c];
        }
    }
    // The colony draws from this shared generator, so it is seeded right before the launch; any
    // draw in between would shift the whole run.
    program_random().seed(seed);
    run_result result;
    result.seed = seed;
    result.outcome.lost = launch_colonization(copy, ants, rate);
    result.path = find_colony_path(copy);
    return result;
}

fixture::graph_handle random_graph(std::mt19937& rng) {
    // The remainder is 0 to 11, so a graph has 4 to 15 nodes.
    const int n = 4 + static_cast<int>(rng() % 12);
    std::vector<fixture::edge_spec> edges;
    // The chain 0, 1, ..., n - 1 guarantees that the food at n - 1 can be reached from node 0.
    for (int v = 0; v + 1 < n; ++v) {
        edges.push_back({v, v + 1, 1.0 + static_cast<double>(rng() % 9)});
    }
    // These extra edges may be self-loops, and an ant that draws one is lost, so the lost counts
    // can differ from zero.
    for (int k = 0; k < 2 * n; ++k) {
        edges.push_back({static_cast<int>(rng() % n), static_cast<int>(rng() % n),
                         1.0 + static_cast<double>(rng() % 9)});
    }
    return fixture::make_graph(n, n - 1, edges);
}

TEST(Trials, EachIsTheSingleRunWithItsSeed) {
    std::mt19937 rng(12);
    int found = 0;
    for (int graph_case = 0; graph_case < 6; ++graph_case) {
        fixture::graph_handle g = random_graph(rng);
        // Both thread counts run on the same graph, so they are held to the same seven single
        // runs.
        for (const int jobs : {1, 3}) {
            trial_plan plan;
            plan.trials = 7;
            // Trials 0 to 3 take 4294967292 to 4294967295, and trials 4 to 6 take 1, 2 and 3.
            plan.params = {200, 0.2, 4294967292u};  // the seeds wrap past 2^32 - 1, skipping 0
            plan.jobs = jobs;
            std::vector<trial_result> results;
            plan.result = [&](int i, const trial_result& r) {
                EXPECT_EQ(i, static_cast<int>(results.size()));  // in trial order
                results.push_back(r);
            };
            ASSERT_TRUE(run_trials(network_from_graph(g), plan));
            // Fatal on a mismatch, because the loop below indexes results up to 6.
            ASSERT_EQ(results.size(), 7u);
            for (int i = 0; i < 7; ++i) {
                SCOPED_TRACE("graph " + std::to_string(graph_case) + ", jobs " +
                             std::to_string(jobs) + ", trial " + std::to_string(i));
                const unsigned seed = trial_seed(plan.params.seed, i);
                const run_result single = single_run(g, seed, plan.params.ants, plan.params.rate);
                const run_result& trial = results[i].run;
                EXPECT_EQ(trial.seed, seed);
                EXPECT_EQ(trial.outcome.lost, single.outcome.lost);
                EXPECT_EQ(trial.path.found, single.path.found);
                EXPECT_EQ(trial.path.nodes, single.path.nodes);
                EXPECT_EQ(trial.path.cost, single.path.cost);
                found += single.path.found ? 1 : 0;
            }
        }
    }
    // Out of 6 graphs x 2 thread counts x 7 trials = 84 comparisons.
    EXPECT_GT(found, 20);  // the comparison must have paths in it
}

TEST(Trials, AStopRequestEndsThemIncomplete) {
    fixture::graph_handle g = fixture::make_graph(3, 2, {{0, 1, 1}, {1, 0, 1}, {1, 2, 1}});
    trial_plan plan;
    plan.trials = 50;
    plan.params = {100000, 0.2, 1};
    plan.jobs = 1;  // one thread, so that the counter below needs no lock
    int asked = 0;
    // Answers false three times and true from the fourth call on, so the stop comes after the
    // trials have begun asking.
    plan.stop = [&asked] { return ++asked > 3; };
    EXPECT_FALSE(run_trials(network_from_graph(g), plan));
}

TEST(Trials, ABlockOfSeedsSkipsZero) {
    EXPECT_EQ(trial_seed(5, 0), 5u);
    EXPECT_EQ(trial_seed(5, 3), 8u);
    EXPECT_EQ(trial_seed(0, 0), 1u);  // 0 is the colony of 1: never both in one block
    EXPECT_EQ(trial_seed(0, 1), 2u);
    EXPECT_EQ(trial_seed(4294967295u, 0), 4294967295u);
    EXPECT_EQ(trial_seed(4294967295u, 1), 1u);
    // Trials 0 and 1 use up 4294967294 and 4294967295, trial 2 restarts at 1, and so trial i gets
    // i - 1.
    EXPECT_EQ(trial_seed(4294967294u, 2147483646), 2147483645u);
    EXPECT_EQ(trial_seed(1, 2147483646), 2147483647u);
}

// The trials catch Ctrl-C while they run and give the handler back after.
TEST(Trials, TheInterruptHandlerIsGivenBack) {
    struct sigaction before {};
    // With a null new action, sigaction only reads the handler in place.
    sigaction(SIGINT, nullptr, &before);
    // A one-way chain leaves the ants no other route, so both trials find the path.
    fixture::graph_handle g = fixture::make_graph(3, 2, {{0, 1, 1}, {1, 2, 1}});
    const network net = network_from_graph(g);
    run_options options;
    options.trials = 2;
    options.jobs = 1;
    const run_parameters params{5, 0.5, 1};
    run_replay replay(replay_request{}, net, params);
    const std::string out = fixture::capture_stdout([&] {
        EXPECT_EQ(
            report_trials(net, options, params, nullptr, nullptr, exact_path{}, replay, nullptr),
            0);
    });
    EXPECT_NE(out.find("found in 2 of 2 trials"), std::string::npos) << out;
    struct sigaction after {};
    sigaction(SIGINT, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}  // namespace
}  // namespace colony
