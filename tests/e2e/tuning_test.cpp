// Tuning with irace through the real tools: each method's parameter file as
// irace's own reader takes it, and a tuning on a tiny budget against two
// small graphs by the target runner the program ships.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "program_fixture.h"

namespace colony {
namespace {

class Tuning : public Program {};

// irace reads every method's file, and finds in it the settings the method
// reads: q0 for acs alone, the elitist weight for eas, the ranks for ras,
// and the conditions of the landmarks and the corridor's share.
TEST_F(Tuning, IraceReadsEveryMethodsParameters) {
    const struct {
        const char* method;
        const char* names;
    } cases[] = {
        {"classic", "method rate"},
        {"as",
         "method rate alpha beta colony_size heuristic learn landmarks candidates deposit "
         "local_search corridor_share"},
        {"eas",
         "method rate alpha beta colony_size elitist_weight heuristic learn landmarks candidates "
         "deposit local_search corridor_share"},
        {"ras",
         "method rate alpha beta colony_size ranks heuristic learn landmarks candidates deposit "
         "local_search corridor_share"},
        {"mmas",
         "method rate alpha beta colony_size heuristic learn landmarks candidates deposit "
         "local_search corridor_share"},
        {"acs",
         "method rate alpha beta colony_size q0 heuristic learn landmarks candidates deposit "
         "local_search corridor_share"},
        {"lrta", "method heuristic landmarks"},
    };
    for (const auto& c : cases) {
        const std::string file = std::string(c.method) + ".txt";
        ASSERT_EQ(shell(std::string("colony --irace-parameters ") + c.method + " > " + file).status,
                  0);
        const program_run read =
            shell("Rscript -e 'suppressMessages(library(irace)); p <- readParameters(\"" + file +
                  "\"); cat(p$names, \"\\n\"); cat(p$depends$landmarks, p$depends$corridor_share, "
                  "\"\\n\")'");
        ASSERT_EQ(read.status, 0) << read.err;
        std::istringstream lines(read.out);
        std::string names;
        std::string depends;
        std::getline(lines, names);
        std::getline(lines, depends);
        EXPECT_EQ(names, std::string(c.names) + " ") << c.method;
        const std::string method = c.method;
        EXPECT_EQ(depends, method == "classic" ? " "
                           : method == "lrta"  ? "heuristic "
                                               : "heuristic local_search ")
            << c.method;
    }
    EXPECT_EQ(with("--irace-parameters ants").err,
              "colony: --irace-parameters: 'ants' is not a method (classic, as, eas, ras, mmas, "
              "acs or lrta)\nTry 'colony --help'.\n");
}

// irace tunes mmas on the example graph and the road grid, 300 runs of 200
// walks, through the shipped runner and scenario; its best configurations
// are command lines the program takes.
TEST_F(Tuning, IraceTunesOnATinyBudget) {
    for (const char* file : {"target-runner", "scenario.txt"}) {
        write_file(work(file), read_file(std::string(COLONY_TUNING "/") + file));
    }
    write_file(work("graphe.csv"), read_file(COLONY_EXAMPLES "/graphe.csv"));
    write_file(work("roads.gr"), read_file(COLONY_EXAMPLES "/roads.gr"));
    write_file(work("instances.txt"), "graphe.csv\nroads.gr --from 1 --to 16\n");
    const program_run tuned = shell(
        "chmod +x target-runner && colony --irace-parameters mmas > parameters.txt && WALKS=200 "
        "\"$(Rscript -e 'cat(system.file(package = \"irace\"))')/bin/irace\" --scenario "
        "scenario.txt --max-experiments 300 --parallel 4 --seed 1");
    ASSERT_EQ(tuned.status, 0) << tuned.out << tuned.err;
    const std::size_t at = tuned.out.find("# Best configurations as commandlines");
    ASSERT_NE(at, std::string::npos) << tuned.out;
    std::istringstream best(tuned.out.substr(at));
    std::string line;
    std::getline(best, line);
    int checked = 0;
    while (std::getline(best, line) && !line.empty() && line[0] != '#') {
        std::istringstream words(line);
        std::string id;
        std::string settings;
        words >> id;
        std::getline(words, settings);
        const program_run run = shell("./target-runner " + id + " 1 5 graphe.csv" + settings);
        EXPECT_EQ(run.status, 0) << line << run.err;
        EXPECT_EQ(run.out, "0.0\n") << line;  // the example's optimum, whatever the settings
        // The line pastes back into the program as irace prints it.
        EXPECT_EQ(shell("colony -n 200 -s 5 --no-draw --json graphe.csv" + settings).status, 0)
            << line;
        ++checked;
    }
    EXPECT_GE(checked, 1) << tuned.out;
}

// The runner writes nothing where irace runs, and reads a run's document
// whatever its size: a 12,000-node chain's paths make one of 200 KiB and more.
TEST_F(Tuning, TheRunnerWritesNothingAndReadsLargeDocuments) {
    write_file(work("target-runner"), read_file(COLONY_TUNING "/target-runner"));
    std::string chain = "12000 0 11999\n";
    for (int v = 0; v + 1 < 12000; ++v) {
        chain += std::to_string(v) + " " + std::to_string(v + 1) + " 1\n";
    }
    write_file(work("chain.csv"), chain);
    const program_run run = shell(
        "chmod +x target-runner && WALKS=2 ./target-runner 1 1 3 chain.csv --method=mmas "
        "--local-search=true --learn=false");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "0.0\n");
    EXPECT_FALSE(file_exists(work("le_plus_court_chemin.txt")));
}

}  // namespace
}  // namespace colony
