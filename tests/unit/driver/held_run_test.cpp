// A run on a graph its caller holds is the run on the same graph read from a
// file: the same JSON document, for one run and for the trials, with no
// result file written; and a held graph's faults are said.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "support.h"

namespace colony {
namespace {

// The document without what two runs of one colony do not share: the
// seconds taken and the files written.
nlohmann::json shared(nlohmann::json doc) {
    // Works on its own copy and goes down through objects and arrays, so a key is dropped at
    // whatever depth it stands; any key with "seconds" somewhere in its name counts as a time.
    if (doc.is_object()) {
        for (auto it = doc.begin(); it != doc.end();) {
            const std::string& key = it.key();
            if (key.find("seconds") != std::string::npos || key == "files") {
                // Erasing makes the old iterator invalid, so the loop goes on from the one
                // returned and steps forward itself only when the entry is kept.
                it = doc.erase(it);
            } else {
                *it = shared(*it);
                ++it;
            }
        }
    } else if (doc.is_array()) {
        for (nlohmann::json& part : doc) {
            part = shared(part);
        }
    }
    return doc;
}

// Nodes 0 .. n-1 first met in that order (a chain), then random edges.
std::vector<held_edge> random_edges(std::mt19937& rng, int n) {
    std::vector<held_edge> edges;
    // The chain also gives a path from node 0 to node n - 1, the two ends the runs use, whatever
    // the random edges turn out to be.
    for (int v = 0; v + 1 < n; ++v) {
        edges.push_back({v, v + 1, 1.0 + static_cast<double>(rng() % 20)});
    }
    for (int k = 0; k < 3 * n; ++k) {
        // Nothing filters these edges, so loops on one node and repeated pairs occur. Values in
        // braces are evaluated left to right, which keeps the order of the three draws fixed.
        edges.push_back({static_cast<int>(rng() % n), static_cast<int>(rng() % n),
                         0.5 + static_cast<double>(rng() % 30)});
    }
    return edges;
}

run_options parsed(std::vector<std::string> arguments) {
    // The pointers lead into the strings of arguments, which must stay unchanged until parsing is
    // done; "colony" fills the place of the program name.
    std::vector<const char*> argv{"colony"};
    for (const std::string& a : arguments) {
        argv.push_back(a.c_str());
    }
    run_options options;
    const parsed_command_line p =
        parse_command_line(static_cast<int>(argv.size()), argv.data(), options, stdout, stderr);
    EXPECT_TRUE(p.run);
    return options;
}

TEST(HeldRun, IsTheRunOfTheSameGraphReadFromAFile) {
    struct held_case {
        std::vector<std::string> options;
        bool undirected;
    };
    // The last case asks for four trials on two jobs, which puts the document for trials to the
    // test as well as that for one run.
    const std::vector<held_case> cases = {
        {{"--method=mmas", "--exact"}, false},
        {{"--method=mmas", "--heuristic=goal", "--local-search", "--exact"}, true},
        {{"--method=acs", "--q0=0.5"}, false},
        {{"--method=classic", "--rate=0.2"}, false},
        {{"--method=eas", "--trials=4", "--jobs=2", "--exact"}, true},
    };
    std::mt19937 rng(5);
    const std::filesystem::path here = std::filesystem::current_path();
    for (const held_case& c : cases) {
        const int n = 6 + static_cast<int>(rng() % 20);
        const std::vector<held_edge> edges = random_edges(rng, n);
        const fixture::scratch_dir dir;
        std::string text;
        for (const held_edge& e : edges) {
            // Six decimals lose nothing here, since each length is whole or ends in .5: 7.5 is
            // written as 7.500000 and reads back as the same double.
            text += std::to_string(e.from) + " " + std::to_string(e.to) + " " +
                    std::to_string(e.length) + "\n";
        }
        fixture::write_file(dir / "graph.edgelist", text);
        std::vector<std::string> arguments = {dir / "graph.edgelist",
                                              "--from=0",
                                              "--to=" + std::to_string(n - 1),
                                              "--ants=300",
                                              "--seed=11",
                                              "--json",
                                              "--no-draw"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        // The direction has to be given twice, here for the run that reads the file and below to
        // network_of_edges for the held graph.
        if (c.undirected) {
            arguments.emplace_back("--undirected");
        }
        const run_options options = parsed(arguments);
        // The result file is looked for by its bare name, so the working directory moves to this
        // case's own scratch directory, where no earlier case can have left one.
        std::filesystem::current_path(dir.path());
        const std::optional<network> net =
            network_of_edges(n, edges, 0, n - 1, c.undirected, "held", stderr);
        ASSERT_TRUE(net);
        held_run held;
        EXPECT_EQ(run_held_graph(*net, options, held), 0);
        // This check stands before run_program, so that a result file could only have come from
        // the held run.
        EXPECT_FALSE(fixture::file_exists(result_file_name));
        int status = -1;
        const std::string printed = fixture::capture_stdout([&] { status = run_program(options); });
        std::filesystem::current_path(here);
        EXPECT_EQ(status, 0);
        // Both runs had the same options, seed included, so once times and files are taken out the
        // documents must agree in every value.
        EXPECT_EQ(shared(nlohmann::json::parse(held.document)),
                  shared(nlohmann::json::parse(printed)))
            << c.options.front();
    }
}

TEST(HeldRun, AHeldGraphsFaultsAreSaid) {
    struct fault_case {
        int nodes;
        std::vector<held_edge> edges;
        int food;
        const char* said;
    };
    // Edges are counted from 0 in the messages, so the infinite length in second place is edge 1.
    // With three nodes the valid numbers are 0 to 2, which rules out node 3 and food 5. In the
    // last case food 0 is no node either, but the empty graph is what gets reported.
    const std::vector<fault_case> cases = {
        {3, {{0, 3, 1.0}}, 2, "held: edge 0: its node 3 is not one of the 3 nodes\n"},
        {3,
         {{0, 1, 1.0}, {1, 2, INFINITY}},
         2,
         "held: edge 1 (1 -> 2): the length inf is not a finite number\n"},
        {3, {{0, 1, NAN}}, 2, "held: edge 0 (0 -> 1): the length nan is not a finite number\n"},
        {3, {{0, 1, 1.0}}, 5, "held: the food is not one of its 3 nodes\n"},
        {0, {}, 0, "held: the graph holds no node\n"},
    };
    for (const fault_case& c : cases) {
        // A new stream for each case keeps the text to that case's message, which must match
        // whole.
        memory_stream said;
        EXPECT_FALSE(network_of_edges(c.nodes, c.edges, 0, c.food, false, "held", said.file()));
        EXPECT_EQ(said.text(), c.said);
    }
}

}  // namespace
}  // namespace colony
