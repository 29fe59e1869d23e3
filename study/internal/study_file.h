// A study: one JSON file naming graphs, configurations (any setting a list,
// expanded as a grid), the walks, the trials and their seeds; its jobs, each
// a block of seeds of one configuration on one graph, run here, listed as
// command lines for another engine, or run one alone.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "driver/driver.h"
#include "internal/trial_line.h"

namespace colony {

// One job: the command-line options it runs with (those of a run of the
// program, `--trials` and `-s` its block of seeds), and its names.
struct study_job {
    int number = 0;  // from 1, in the study's order
    std::string graph;
    std::string config;
    std::vector<std::string> args;  // as a command line gives them, the graph file last
    unsigned first_seed = 1;
    int trials = 0;
    int block = 1;  // the study's trials per job
};

// How many of the job's trials `done` holds (an output read back).
int trials_held(const study_job& job, const std::set<trial_key>& done);
// What a job's trials run with beyond their number and seeds, as one text:
// its options from the walks on, the graph file last.
std::string job_options(const study_job& job);

struct study {
    std::vector<study_job> jobs;
    // The files it reads, each by its JSON path ("graphs[1].changes") and name.
    std::vector<std::pair<std::string, std::string>> inputs;
};

// Reads and expands the study file; graph files are found relative to the
// study file's folder. Every configuration's and graph's options are parsed
// as a job's are, a configuration without a rate (where its method has no
// default) refused, and with `read_graphs` every graph read with its
// coordinates and changes. Nothing, with every fault said on `diag` as the
// JSON path of the fault ("configs[2].alpha: not a number"), when it is
// refused.
std::optional<study> read_study(const std::string& file, std::FILE* diag, bool read_graphs = true);

// The usage error the command line `args` gives, if any, in the program's
// words (what a warning would say is dropped); its options in
// `parsed_options` when it parses.
std::optional<std::string> refused_options(const std::vector<std::string>& args,
                                           run_options* parsed_options = nullptr);

}  // namespace colony
