// The colony methods: classic through run_method is the classic run to the
// bit, each variant's deposits and bounds follow its rule on a hand-worked
// graph, and every variant finds the shortest path where it is known.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "colony/colony.h"
#include "internal/walks.h"
#include "network_of.h"

namespace colony {
namespace {

using fixture::network_of;

TEST(Methods, ClassicIsTheClassicRunToTheBitAndKeepsItsBestWalk) {
    // From node 1 the ant goes back to 0 or on to the food 2.
    const network net = network_of(3, 2, {{0, 1, 2}, {1, 0, 1}, {1, 2, 3}});
    run_state plain(net, 7);
    run_state kept(net, 7);
    const run_parameters params{50, 0.3, 7};
    const int lost = run_method(plain, params, nullptr, std::nullopt, false).lost;
    const colony_outcome outcome = run_method(kept, params, nullptr, 5.0);
    EXPECT_EQ(outcome.lost, lost);
    EXPECT_EQ(std::memcmp(plain.levels(), kept.levels(), sizeof(double) * net.edge_count()), 0);
    EXPECT_EQ(plain.random()(), kept.random()());
    // Every walk, its loops erased, is 0 1 2 of length 5: the first walk.
    ASSERT_TRUE(outcome.walk.found);
    EXPECT_EQ(outcome.walk.nodes, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(outcome.walk.length, 5.0);
    EXPECT_EQ(outcome.walk.after, 1);
    EXPECT_EQ(outcome.optimum_after, 1);
}

// A forced route 0 1 2 3 4 5 of unit lengths, and 0 -> 6 into a dead end that
// no ant takes (the food cannot be reached from 6): the rate 0.5 and one seed.
struct MethodsByHand : ::testing::Test {
    const network net =
        network_of(7, 5, {{0, 1, 1}, {1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {0, 6, 1}});
    double level(const run_state& state, int from, int to) const {
        return state.levels()[net.find_edge(from, to)];
    }
    static run_parameters params(method how, int ants, int colony_size) {
        run_parameters p{ants, 0.5, 1};
        p.how = how;
        p.colony_size = colony_size;
        return p;
    }
    run_state run(const run_parameters& p) const {
        run_state state(net, 1);
        const colony_outcome outcome = run_method(state, p);
        EXPECT_EQ(outcome.lost, 0);
        EXPECT_EQ(outcome.walk.nodes, (std::vector<int>{0, 1, 2, 3, 4, 5}));
        return state;
    }
};

TEST_F(MethodsByHand, AntSystemEvaporatesEverywhereAndEveryAntDeposits) {
    // tau0 = m / L = 2 / 5; then 0.5 * 0.4, plus 1/5 from each of the 2 ants.
    const run_state state = run(params(method::as, 2, 2));
    EXPECT_DOUBLE_EQ(level(state, 0, 1), 0.6);
    EXPECT_DOUBLE_EQ(level(state, 4, 5), 0.6);
    EXPECT_DOUBLE_EQ(level(state, 0, 6), 0.2);
}

TEST_F(MethodsByHand, ElitistAntSystemAddsTheBestWalksWeightedDeposit) {
    // e = 3: tau0 = (e + m) / (rho L) = 5 / 2.5 = 2; after two iterations the
    // route holds 0.5 tau + 2 (1/5) + 3/5 = tau (its fixed point: without the
    // elitist deposit it would fall to 1.4 and then 1.1) and the dead end 0.5.
    run_parameters p = params(method::eas, 4, 2);
    p.elitist_weight = 3.0;
    const run_state state = run(p);
    EXPECT_DOUBLE_EQ(level(state, 0, 1), 2.0);
    EXPECT_DOUBLE_EQ(level(state, 3, 4), 2.0);
    EXPECT_DOUBLE_EQ(level(state, 0, 6), 0.5);
    // The default weight is the colony size: tau0 = (2 + 2) / 2.5.
    const run_state by_default = run(params(method::eas, 2, 2));
    EXPECT_DOUBLE_EQ(level(by_default, 0, 6), 0.5 * 1.6);
}

TEST_F(MethodsByHand, RankBasedAntSystemLetsTheBestRanksDeposit) {
    // w = 3, 3 ants: tau0 = w (w - 1) / (2 rho L) = 6 / 5; the iteration's
    // ranks 1 and 2 deposit (3 - 1)/5 and (3 - 2)/5, the third nothing, the
    // best so far 3/5: 0.6 + 0.4 + 0.2 + 0.6.
    run_parameters p = params(method::ras, 3, 3);
    p.ranks = 3;
    const run_state state = run(p);
    EXPECT_DOUBLE_EQ(level(state, 0, 1), 1.8);
    EXPECT_DOUBLE_EQ(level(state, 4, 5), 1.8);
    EXPECT_DOUBLE_EQ(level(state, 0, 6), 0.6);
}

TEST_F(MethodsByHand, MaxMinKeepsEveryLevelWithinItsBounds) {
    // tau_max = 1 / (rho L) = 0.4 and the route stays there, 0.5 * 0.4 + 1/5;
    // the dead end halves 5 times, to 0.0125, below tau_min, where it is held.
    // tau_min = tau_max / 2n by default, n = 7; from p_best = 0.5,
    // tau_max (1 - 0.5^(1/7)) / ((2 - 1) 0.5^(1/7)), and 0.05 would give more
    // than tau_max / 2, which is where it is kept.
    const double root = std::pow(0.5, 1.0 / 7.0);
    for (const auto& [p_best, tau_min] :
         {std::pair<std::optional<double>, double>{std::nullopt, 0.4 / 14.0},
          {0.5, 0.4 * (1.0 - root) / root},
          {0.05, 0.2}}) {
        SCOPED_TRACE(p_best.value_or(0.0));
        run_parameters p = params(method::mmas, 5, 1);
        p.p_best = p_best;
        const run_state state = run(p);
        EXPECT_DOUBLE_EQ(level(state, 0, 1), 0.4);
        EXPECT_DOUBLE_EQ(level(state, 2, 3), 0.4);
        EXPECT_DOUBLE_EQ(level(state, 0, 6), tau_min);
    }
}

TEST_F(MethodsByHand, ColonySystemUpdatesLocallyThenByTheBestWalk) {
    // tau0 = 1 / (n L) = 1/25 for the greedy walk's n = 5 steps and L = 5;
    // a local update keeps tau0 there; the global one gives
    // (1 - rho) tau0 + rho / L on the best walk alone.
    const run_state state = run(params(method::acs, 1, 1));
    const double tau0 = 1.0 / 25.0;
    EXPECT_DOUBLE_EQ(level(state, 0, 1), 0.5 * tau0 + 0.5 / 5.0);
    EXPECT_DOUBLE_EQ(level(state, 3, 4), 0.5 * tau0 + 0.5 / 5.0);
    EXPECT_DOUBLE_EQ(level(state, 0, 6), tau0);
}

TEST(Methods, TheGoalWeighsEachEdgeByItsReducedCost) {
    // 0 -> 1 -> 3 is 1 + 5, 0 -> 2 -> 3 is 2 + 1: by length the greedy walk
    // takes the first step of the long way, by the goal the short way, whose
    // reduced costs are 0. h is the exact distance left.
    const network net = network_of(4, 3, {{0, 1, 1}, {1, 3, 5}, {0, 2, 2}, {2, 3, 1}});
    const std::vector<double> h{3, 5, 1, 0};
    run_parameters params{10, 0.1, 1};
    params.how = method::mmas;
    EXPECT_EQ(greedy_walk(net, params, heuristic_weights(net, params)).length, 6.0);
    params.heuristic = heuristic_kind::goal;
    params.goal_bound = h;
    const std::vector<double> eta = heuristic_weights(net, params);
    const auto weight = [&](int from, int to) { return eta[net.find_edge(from, to)]; };
    const double share = params.goal_share;
    EXPECT_DOUBLE_EQ(weight(0, 1), 1.0 / ((3 + share) * (3 + share)));  // 1 + 5 - 3
    EXPECT_DOUBLE_EQ(weight(0, 2), 1.0 / ((2 * share) * (2 * share)));  // 2 + 1 - 3
    EXPECT_DOUBLE_EQ(weight(1, 3), 1.0 / ((5 * share) * (5 * share)));
    EXPECT_DOUBLE_EQ(weight(2, 3), 1.0 / (share * share));
    const greedy_result greedy = greedy_walk(net, params, eta);
    EXPECT_EQ(greedy.length, 3.0);
    EXPECT_EQ(greedy.steps, 2);
}

TEST(Methods, CandidateListsOfferTheOtherEdgesOnlyWhenTheListIsTaken) {
    // From 0: 1 and 2 (lengths 1, 2) lead to the food by 100, 3 (length 3)
    // by 1. With lists of 2 the first step is 1 or 2 whatever the draws;
    // from 1 the list {0, 4} holds only 4 free, so 1 -> 2 (length 150, the
    // edge outside the list) is never taken, and the best walk is 0 1 4.
    // With lists of 1, node 1's list {0} is taken from the start: the ant
    // goes on by 4 or 2, never back, and the best walk is 0 1 4 again. With
    // lists of 3, or none, the optimum 4 is found.
    const network net = network_of(5, 4,
                                   {{0, 1, 1},
                                    {0, 2, 2},
                                    {0, 3, 3},
                                    {1, 0, 1},
                                    {1, 4, 100},
                                    {1, 2, 150},
                                    {2, 4, 100},
                                    {3, 4, 1}});
    const struct {
        int candidates;
        double best;
    } cases[] = {{2, 101}, {1, 101}, {3, 4}, {0, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.candidates);
        for (const method how : {method::as, method::mmas, method::acs}) {
            run_state state(net, 1);
            run_parameters params{200, 0.1, 1};
            params.how = how;
            params.candidates = c.candidates;
            const colony_outcome outcome = run_method(state, params);
            EXPECT_EQ(outcome.walk.length, c.best) << method_name(how);
            EXPECT_EQ(outcome.lost, 0);
        }
    }
}

// The seeds 1 to 10 that reach the optimum within `walks` walks.
int reaching(const network& net, method how, double optimum, int walks,
             deposit_kind deposit = deposit_kind::walk) {
    int reached = 0;
    for (unsigned seed = 1; seed <= 10; ++seed) {
        run_state state(net, seed);
        run_parameters params{walks, 0.1, seed};
        params.how = how;
        params.deposit = deposit;
        const colony_outcome outcome = run_method(state, params, nullptr, optimum);
        reached += outcome.walk.found && outcome.walk.length == optimum ? 1 : 0;
        for (std::size_t k = 1; k < outcome.walk.nodes.size(); ++k) {  // a walk on the edges
            EXPECT_GE(net.find_edge(outcome.walk.nodes[k - 1], outcome.walk.nodes[k]), 0);
        }
        if (outcome.walk.length == optimum) {
            EXPECT_EQ(outcome.optimum_after, outcome.walk.after);
        }
    }
    return reached;
}

TEST(Methods, EveryVariantFindsTheShortestPath) {
    // The example graph: the optimum 0 2 1 4 7 of length 11 among several routes.
    const network example = network_of(8, 7,
                                       {{0, 1, 4},
                                        {0, 2, 2},
                                        {0, 3, 7},
                                        {1, 2, 1},
                                        {1, 4, 5},
                                        {2, 1, 1},
                                        {2, 3, 3},
                                        {2, 5, 8},
                                        {3, 5, 2},
                                        {3, 6, 6},
                                        {4, 7, 3},
                                        {5, 4, 2},
                                        {5, 7, 6},
                                        {6, 3, 1},
                                        {6, 7, 2}});
    for (const method_row& row : method_table()) {
        if (row.id != method::classic) {
            EXPECT_EQ(reaching(example, row.id, 11.0, 500), 10) << row.name;
            EXPECT_EQ(reaching(example, row.id, 11.0, 500, deposit_kind::rest), 10)
                << row.name << " --deposit rest";
        }
    }
    // A trap for the length heuristic: the short first edge leads the long
    // way (0 1 3, 9), the long one the short way (0 2 3, 6). MAX-MIN's lower
    // bound keeps the other edge in play until the colony finds it.
    const network trap = network_of(4, 3, {{0, 1, 1}, {1, 3, 8}, {0, 2, 5}, {2, 3, 1}});
    EXPECT_EQ(reaching(trap, method::mmas, 6.0, 500), 10);
}

// The rest rule pays an edge by the best way known to its start plus the
// walk's rest from there; the walk rule pays every edge 1 / the walk.
TEST(Methods, TheRestDepositIsNotPaidForEarlierDetours) {
    // 0 -> 1 -> 3 (3), and the detour 0 -> 2 -> 1 -> 3 (8).
    const network net = network_of(4, 3, {{0, 1, 1}, {0, 2, 5}, {2, 1, 1}, {1, 3, 2}});
    const std::vector<int> straight = {net.find_edge(0, 1), net.find_edge(1, 3)};
    const std::vector<int> detour = {net.find_edge(0, 2), net.find_edge(2, 1), net.find_edge(1, 3)};
    for (const deposit_kind kind : {deposit_kind::walk, deposit_kind::rest}) {
        walk_credit credit(net, kind);
        credit.learn(straight);
        credit.learn(detour);
        std::vector<double> shares;
        credit.share(detour, 8.0, 2.0, [&](int, double share) { shares.push_back(share); });
        if (kind == deposit_kind::walk) {
            EXPECT_EQ(shares, (std::vector<double>{0.25, 0.25, 0.25}));
        } else {
            // 0 -> 2: 2 / (0 + 8); 2 -> 1: 2 / (5 + 3); 1 -> 3: 2 / (1 + 2), node 1
            // reached in 1 by the straight walk.
            EXPECT_EQ(shares, (std::vector<double>{0.25, 0.25, 2.0 / 3.0}));
            credit.forget();  // a change of the network: the ways are learned again
            credit.learn(detour);
            shares.clear();
            credit.share(detour, 8.0, 2.0, [&](int, double share) { shares.push_back(share); });
            EXPECT_EQ(shares, (std::vector<double>{0.25, 0.25, 0.25}));
        }
    }
}

TEST(Methods, ALocalSearchTakesTheWalksOwnShortcuts) {
    // The walk 0 1 2 3 4 (length 4); 0 -> 3 (length 2) saves 1, 1 -> 4 (length
    // 1.5) saves 1.5 but starts later: the pass from the start takes 0 -> 3.
    const network net = network_of(
        5, 4, {{0, 1, 1}, {1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {0, 3, 2}, {1, 4, 1.5}, {2, 0, 1}});
    std::vector<int> nodes{0, 1, 2, 3, 4};
    std::vector<int> slots;
    for (std::size_t k = 1; k < nodes.size(); ++k) {
        slots.push_back(net.find_edge(nodes[k - 1], nodes[k]));
    }
    const zeroed_array<int> at(5);
    shorten(net, nodes, slots, at);
    EXPECT_EQ(nodes, (std::vector<int>{0, 3, 4}));
    EXPECT_EQ(slots, (std::vector<int>{net.find_edge(0, 3), net.find_edge(3, 4)}));
    EXPECT_EQ(std::vector<int>(at.data(), at.data() + 5), (std::vector<int>(5, 0)));  // left so
}

// Ants that end at once are not sent one by one, by any method.
TEST(Methods, TheLargestColonyWhereNoAntWalks) {
    const network at_food = network_of(2, 0, {{0, 1, 1}, {1, 0, 1}});
    const network cut_off = network_of(3, 2, {{0, 1, 1}});
    for (const method_row& row : method_table()) {
        SCOPED_TRACE(row.name);
        run_parameters params{2147483647, 0.5, 1};
        params.how = row.id;
        run_state first(at_food, 1);
        const colony_outcome done = run_method(first, params, nullptr, 0.0);
        EXPECT_EQ(done.lost, 0);
        EXPECT_EQ(done.walk.nodes, std::vector<int>{0});
        EXPECT_EQ(done.optimum_after, 1);
        run_state second(cut_off, 1);
        EXPECT_EQ(run_method(second, params).lost, 2147483647);
    }
}

TEST(Methods, ALocalSearchTakesTheShortestWayOfTheWalksCorridor) {
    // The walk 0 1 2 3 (length 15); node 4, one edge from the walk, opens
    // 0 4 3 (length 2); node 5 lies two edges away and stays out.
    const network net = network_of(
        6, 3,
        {{0, 1, 5}, {1, 2, 5}, {2, 3, 5}, {0, 4, 1}, {4, 3, 1}, {4, 5, 1}, {0, 5, 9}, {5, 3, 0.5}});
    std::vector<int> nodes{0, 1, 2, 3};
    std::vector<int> slots{net.find_edge(0, 1), net.find_edge(1, 2), net.find_edge(2, 3)};
    std::vector<int> in(6, 0);
    // Held to no share of the graph, the corridor holds the walk's own four
    // nodes and no more: the walk stays.
    colony_outcome::corridor_tally tally;
    corridor_shortest(net, nodes, slots, in, nullptr, 0.0, tally);
    EXPECT_EQ(nodes, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(tally.settled, 4.0);
    // A sixth of the graph is one node besides the walk's: node 4.
    corridor_shortest(net, nodes, slots, in, nullptr, 1.0 / 6.0, tally);
    EXPECT_EQ(nodes, (std::vector<int>{0, 4, 3}));
    EXPECT_EQ(slots, (std::vector<int>{net.find_edge(0, 4), net.find_edge(4, 3)}));
    EXPECT_EQ(in, std::vector<int>(6, 0));
    // A walk that is already the corridor's shortest stays as it is.
    corridor_shortest(net, nodes, slots, in, nullptr, 1.0, tally);
    EXPECT_EQ(nodes, (std::vector<int>{0, 4, 3}));
    EXPECT_EQ(tally.searches, 3);
    EXPECT_EQ(tally.improved, 1);
}

TEST(Methods, TheCorridorJoinedWithTheBestSoFarTakesTheBetterHalfOfEach) {
    // Two walks of 35 from 0 to 6 through 3: 0 1 2 3 (30) then 3 4 5 13 14 6
    // (5), and 0 7 8 9 12 3 (5) then 3 10 11 6 (30). Neither corridor holds
    // both short halves (12 and 14 lie four edges from the other walk, one
    // more than the corridor's width); joined, they give 10.
    const network net = network_of(15, 6,
                                   {{0, 1, 10},
                                    {1, 2, 10},
                                    {2, 3, 10},
                                    {3, 4, 1},
                                    {4, 5, 1},
                                    {5, 13, 1},
                                    {13, 14, 1},
                                    {14, 6, 1},
                                    {0, 7, 1},
                                    {7, 8, 1},
                                    {8, 9, 1},
                                    {9, 12, 1},
                                    {12, 3, 1},
                                    {3, 10, 10},
                                    {10, 11, 10},
                                    {11, 6, 10}});
    const std::vector<int> first{0, 1, 2, 3, 4, 5, 13, 14, 6};
    const std::vector<int> second{0, 7, 8, 9, 12, 3, 10, 11, 6};
    const auto slots_of = [&](const std::vector<int>& nodes) {
        std::vector<int> slots;
        for (std::size_t k = 0; k + 1 < nodes.size(); ++k) {
            slots.push_back(net.find_edge(nodes[k], nodes[k + 1]));
        }
        return slots;
    };
    std::vector<int> in(15, 0);
    for (const std::vector<int>* alone : {&first, &second}) {
        std::vector<int> nodes = *alone;
        std::vector<int> slots = slots_of(nodes);
        colony_outcome::corridor_tally tally;
        corridor_shortest(net, nodes, slots, in, nullptr, 1.0, tally);
        EXPECT_EQ(nodes, *alone);
    }
    std::vector<int> nodes = first;
    std::vector<int> slots = slots_of(first);
    colony_outcome::corridor_tally tally;
    corridor_shortest(net, nodes, slots, in, &second, 1.0, tally);
    EXPECT_EQ(nodes, (std::vector<int>{0, 7, 8, 9, 12, 3, 4, 5, 13, 14, 6}));
    EXPECT_EQ(slots, slots_of(nodes));
    EXPECT_EQ(in, std::vector<int>(15, 0));
}

// A copy of a network shares its arrays until it changes one; the runs that
// meet changes share each epoch's network, made once, and run to the bit as
// a run that changes its own copy.
TEST(Methods, RunsShareTheEpochsNetworks) {
    // Two ways from 0 to 3: through 1 (2 in all) and through 2 (10).
    const network net = network_of(4, 3, {{0, 1, 1}, {1, 3, 1}, {0, 2, 5}, {2, 3, 5}});
    network copy = net;
    EXPECT_EQ(copy.edge_lengths(), net.edge_lengths());
    const int closing = net.find_edge(1, 3);
    copy.change_edges({{closing, std::nullopt}});
    EXPECT_NE(copy.edge_lengths(), net.edge_lengths());  // its own lengths now
    EXPECT_EQ(copy.edge_targets(), net.edge_targets());  // the layout still shared
    EXPECT_TRUE(copy.edge_closed(closing));
    EXPECT_FALSE(net.edge_closed(closing));
    EXPECT_EQ(net.edge_lengths()[closing], 1.0);

    const std::vector<change_epoch> epochs = {{200, {{closing, std::nullopt}}},
                                              {600, {{closing, 1.0}}}};
    std::vector<network> networks;
    network now = net;
    for (const change_epoch& e : epochs) {
        now.change_edges(e.changes);
        networks.push_back(now);
    }
    for (const method how : {method::classic, method::as, method::mmas, method::acs}) {
        SCOPED_TRACE(method_name(how));
        run_parameters params{1000, 0.2, 3};
        params.how = how;
        params.changes = epochs;
        run_state own(net, 3);
        const colony_outcome changed_own = run_method(own, params, nullptr, 2.0);
        params.epoch_networks = networks;
        run_state shared(net, 3);
        const colony_outcome changed_shared = run_method(shared, params, nullptr, 2.0);
        EXPECT_EQ(changed_shared.walk.nodes, changed_own.walk.nodes);
        EXPECT_EQ(changed_shared.walk.after, changed_own.walk.after);
        EXPECT_EQ(changed_shared.recovered_after, changed_own.recovered_after);
        EXPECT_EQ(changed_shared.lost, changed_own.lost);
        EXPECT_EQ(std::memcmp(own.levels(), shared.levels(), sizeof(double) * net.edge_count()), 0);
        // The shared run holds no lengths of its own.
        EXPECT_EQ(shared.net().edge_lengths(), networks.back().edge_lengths());
    }
}

// On a large graph the classic ants walk on records of their own, an edge's
// target, range, length and level in one place: to the same bits as on the
// network's arrays, on random graphs of both kinds, with boundary draws to
// node 0, the edge back skipped in an undirected graph, a closed edge, a
// change, kept walks and a watch.
TEST(Methods, ClassicOnItsRecordsIsTheClassicRunToTheBit) {
    std::mt19937_64 rng(3);
    long long steps = 0;
    for (int trial = 0; trial < 300; ++trial) {
        SCOPED_TRACE(trial);
        const int num = 2 + static_cast<int>(rng() % 14);
        const bool undirected = trial % 3 == 0;
        const edge_rule rule = trial % 4 == 1 ? edge_rule::positive : edge_rule::truncation;
        std::map<std::pair<int, int>, double> given;
        for (int k = 0; k < 3 * num; ++k) {
            const int from = static_cast<int>(rng() % num);
            const int to = static_cast<int>(rng() % num);
            if (from != to) {
                const double length = rule == edge_rule::positive
                                          ? 0.25 + static_cast<double>(rng() % 40) / 8.0
                                          : 1.0 + static_cast<double>(rng() % 9);
                given[{from, to}] = length;
                if (undirected) {
                    given[{to, from}] = length;
                }
            }
        }
        std::vector<network::pair_entry> pairs;
        for (const auto& [ends, length] : given) {
            pairs.push_back({ends.first, ends.second, length});
        }
        const int food = static_cast<int>(rng() % num);
        const network net(num, 0, food, pairs, rule, {}, undirected);
        run_parameters params{150, 0.3, static_cast<unsigned>(rng())};
        std::vector<change_epoch> epochs;
        if (trial % 5 == 2 && net.edge_count() > 0) {
            const int slot = static_cast<int>(rng() % net.edge_count());
            epochs = {{40, {{slot, std::nullopt}}}, {100, {{slot, 2.0}}}};
            params.changes = epochs;
        }
        const bool keep = trial % 2 == 0;
        int moments[2] = {0, 0};
        run_state plain(net, params.seed);
        run_state recorded(net, params.seed);
        if (!epochs.empty()) {  // as run_method does: each run changes its own copy
            plain.begin_changes();
            recorded.begin_changes();
        }
        const colony_watch watch_plain{7, [&](const colony_moment&) { ++moments[0]; }};
        const colony_watch watch_recorded{7, [&](const colony_moment&) { ++moments[1]; }};
        const colony_outcome a = run_classic(plain, params, nullptr, std::nullopt, keep,
                                             trial % 7 == 0 ? &watch_plain : nullptr, SIZE_MAX);
        const colony_outcome b = run_classic(recorded, params, nullptr, std::nullopt, keep,
                                             trial % 7 == 0 ? &watch_recorded : nullptr, 0);
        EXPECT_EQ(a.lost, b.lost);
        EXPECT_EQ(a.steps, b.steps);
        EXPECT_EQ(a.walk.nodes, b.walk.nodes);
        EXPECT_EQ(a.walk.after, b.walk.after);
        EXPECT_EQ(moments[0], moments[1]);
        EXPECT_EQ(std::memcmp(plain.levels(), recorded.levels(), sizeof(double) * net.edge_count()),
                  0);
        for (int v = 0; v < num; ++v) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(plain.pheromone(v, 0)),
                      std::bit_cast<std::uint64_t>(recorded.pheromone(v, 0)));
            for (int s = net.edge_first(v); s < net.edge_first(v + 1); ++s) {
                EXPECT_EQ(plain.edge_marked(s), recorded.edge_marked(s));
            }
        }
        EXPECT_EQ(plain.random()(), recorded.random()());
        steps += a.steps;
    }
    EXPECT_GT(steps, 100000);  // the runs walked, for the comparison to mean anything
}

// A 7 x 7 grid, both ways, of lengths 1 .. 5 by a fixed rule, with one
// dead-end spur at its first corner; the food at the far corner.
network small_grid() {
    const int side = 7;
    std::vector<fixture::edge_spec> edges;
    const auto id = [side](int r, int c) { return r * side + c; };
    for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c) {
            const int length = 1 + (r * 3 + c * 5) % 5;
            if (c + 1 < side) {
                edges.push_back({id(r, c), id(r, c + 1), 1.0 * length});
                edges.push_back({id(r, c + 1), id(r, c), 1.0 * length});
            }
            if (r + 1 < side) {
                edges.push_back({id(r, c), id(r + 1, c), 6.0 - length});
                edges.push_back({id(r + 1, c), id(r, c), 6.0 - length});
            }
        }
    }
    edges.push_back({0, side * side, 1.0});  // into a dead end
    return network_of(side * side + 1, side * side - 1, edges);
}

// The levels evaporate lazily, an edge brought up to date when it is read:
// on a graph where the best walk improves many times (tau_min rising under
// levels that fell to it) and the trails start again on stagnation, every
// level still ends within [tau_min, tau_max] of the best walk.
TEST(Methods, MaxMinsLazyLevelsStayWithinTheBoundsOfItsBestWalk) {
    const network net = small_grid();
    run_parameters params{3000, 0.1, 5};
    params.how = method::mmas;
    run_state state(net, 5);
    const colony_outcome outcome = run_method(state, params);
    ASSERT_TRUE(outcome.walk.found);
    const double tau_max = 1.0 / (params.rate * outcome.walk.length);
    const double tau_min = tau_max / (2.0 * net.num());
    for (std::size_t s = 0; s < net.edge_count(); ++s) {
        EXPECT_GE(state.levels()[s], tau_min * (1 - 1e-12)) << s;
        EXPECT_LE(state.levels()[s], tau_max * (1 + 1e-12)) << s;
    }
}

// An iteration's ants walk side by side, each from its own stream: the
// same seed gives the same run to the bit on one thread or many, with
// iterations that fill the team several times over and some that do not,
// candidate lists, the local search and its rest deposit, and a change.
TEST(Methods, TheAnswerIsTheSameOnAnyNumberOfThreads) {
    const network net = small_grid();
    const auto id = [](int r, int c) { return r * 7 + c; };
    const int changed = net.find_edge(id(3, 3), id(3, 4));
    const std::vector<change_epoch> epochs = {{300, {{changed, std::nullopt}}}};
    for (const method_row& row : method_table()) {
        if (!row.ants_side_by_side) {
            continue;
        }
        for (const int variant : {0, 1, 2}) {
            SCOPED_TRACE(std::string(row.name) + " variant " + std::to_string(variant));
            run_parameters params{700, 0.2, 11};
            params.how = row.id;
            params.colony_size = 13;
            params.local_search = variant == 1;
            params.deposit = variant == 1 ? deposit_kind::rest : deposit_kind::walk;
            params.candidates = variant == 2 ? 2 : 0;
            params.changes = variant == 2 ? std::span<const change_epoch>(epochs)
                                          : std::span<const change_epoch>();
            run_state one(net, 11);
            const colony_outcome alone = run_method(one, params, nullptr, 22.0);
            for (const int threads : {2, 5, 16}) {
                params.threads = threads;
                run_state many(net, 11);
                const colony_outcome side_by_side = run_method(many, params, nullptr, 22.0);
                EXPECT_EQ(side_by_side.walk.nodes, alone.walk.nodes) << threads;
                EXPECT_EQ(side_by_side.walk.after, alone.walk.after) << threads;
                EXPECT_EQ(side_by_side.optimum_after, alone.optimum_after) << threads;
                EXPECT_EQ(side_by_side.steps, alone.steps) << threads;
                EXPECT_EQ(side_by_side.lost, alone.lost) << threads;
                EXPECT_EQ(side_by_side.corridor.improved, alone.corridor.improved) << threads;
                EXPECT_EQ(
                    std::memcmp(one.levels(), many.levels(), sizeof(double) * net.edge_count()), 0)
                    << threads;
            }
        }
    }
}

TEST(Methods, NamesAndBack) {
    for (const method_row& row : method_table()) {
        method back = method::classic;
        ASSERT_TRUE(method_from_name(row.name, back));
        EXPECT_EQ(back, row.id);
    }
    method unknown = method::as;
    EXPECT_FALSE(method_from_name("aco", unknown));
}

}  // namespace
}  // namespace colony
