// A study's trial line: written for one trial, and read back by the merge
// (every field it reads, checked before any of it counts) and by a resumed
// study (the trial it is).
#pragma once

#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "driver/driver.h"

namespace colony {

// What a job's lines say of where their trials belong: the study's names of
// the graph and the configuration, and the job.
struct line_labels {
    std::string graph;
    std::string config;
    int job = 0;    // the first trial's job: trial i's is job + i / block
    int block = 1;  // the trials of a job
    // What the trials ran with beyond their seeds: the job's options, the
    // walks and the graph file among them (job_options). A resumed study
    // runs no trial whose line holds other options.
    std::string options;
};

// The line of one trial, with its newline: its graph, configuration, job and
// seed by the study's names, and what the merge needs of it.
std::string trial_line_text(const line_labels& labels, const finished_trial& trial);

// A trial by its graph, configuration and seed.
using trial_key = std::tuple<std::string, std::string, unsigned>;
// The trial a line is, when it names one (whatever else it holds: the merge
// says what is wrong with it).
std::optional<trial_key> key_of_line(const std::string& text);
// The options a trial line says its trial ran with ("" for a line written
// before they were carried, or none).
std::string options_of_line(const std::string& text);

// One trial line as the merge takes it.
struct merged_line {
    std::string graph;
    std::string config;
    unsigned seed = 0;
    long long job = std::numeric_limits<long long>::max();
    long long walks_asked = 0;
    bool found = false;
    std::optional<double> length;         // when found
    std::optional<double> optimum;        // when known
    std::optional<double> optimum_after;  // walks, when the optimum was reached
    double seconds = 0.0;
    std::optional<long long> walks;  // spent, to its end
    std::optional<long long> nodes;  // the graph's
    std::optional<long long> edges;
    std::optional<double> agreement;        // the trails' along the best walk, when measured
    std::optional<double> exact_agreement;  // along the exact path, when measured
    // With learning: the learned bound at the anthill over its distance, and
    // the share of the nodes ants left whose value is their distance.
    std::optional<double> learned_anthill;
    std::optional<double> learned_exact;
    bool has_recovered = false;
    std::vector<std::optional<double>> recovered;  // by epoch
    // The settings it ran with, by line_setting_keys.
    std::vector<std::pair<std::string, nlohmann::json>> settings;
};

// A number the line or a table may lack, as JSON: null where there is none.
nlohmann::json optional_json(const std::optional<double>& v);

// The settings a line carries besides its configuration's name, as JSON
// fields of the run's own names (method, rate, alpha, ..., landmarks, ...),
// in the order --merge --csv gives them as columns.
const std::vector<std::string>& line_setting_keys();

// The line read, or nothing with what is wrong with it in `why` ("seconds:
// missing, or not a number 0 or more").
std::optional<merged_line> read_merged_line(const std::string& text, std::string& why);

}  // namespace colony
