// The study file read, checked whole and expanded into jobs.
#include "internal/study_file.h"
#include "internal/study_entries.h"
#include "internal/study_settings.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "sys/sys.h"

namespace colony {

namespace {

// A whole number of the object's member within low .. high, or `fallback`
// when it is not there.
std::optional<long long> whole_member(const ojson& object, const char* key, long long low,
                                      long long high, std::optional<long long> fallback,
                                      faults& f) {
    // A missing key is a fault only where there is no fallback. Either way the fallback is
    // returned, so a required key that is missing gives nothing.
    const auto it = object.find(key);
    if (it == object.end()) {
        if (!fallback) {
            f.add(key, "missing");
        }
        return fallback;
    }
    // The type is tested before the conversion, so 50.0 and "50" are refused. A value above the
    // range of long long wraps to a negative one in the conversion and falls below `low`, which is
    // 0 or 1 for the keys read here.
    if (!it->is_number_integer() || it->get<long long>() < low || it->get<long long>() > high) {
        f.add(key, "not a whole number in " + std::to_string(low) + " .. " + std::to_string(high));
        return std::nullopt;
    }
    return it->get<long long>();
}

}  // namespace

// The usage error a job's options give, if any: parsed as a command line.
std::optional<std::string> refused_options(const std::vector<std::string>& args,
                                           run_options* parsed_options) {
    std::vector<const char*> argv{"colony"};
    for (const std::string& a : args) {
        argv.push_back(a.c_str());
    }
    memory_stream err;
    if (err.file() == nullptr) {
        return std::nullopt;
    }
    run_options options;
    const parsed_command_line parsed =
        parse_command_line(static_cast<int>(argv.size()), argv.data(), options, stdout, err.file());
    const std::string said = err.text();
    if (parsed.run) {
        if (parsed_options != nullptr) {
            *parsed_options = std::move(options);
        }
        return std::nullopt;
    }
    // "colony: MESSAGE\nTry 'colony --help'.\n": the message.
    const std::size_t start = said.rfind("colony: ", 0) == 0 ? 8 : 0;
    // "colony: bad value\nTry ..." has its newline at 17, so 9 characters from 8 on are kept: "bad
    // value". Without a newline the count is huge and the rest of the text is kept.
    return said.substr(start, said.find('\n') - start);
}

namespace {

// The study file parsed, each key given twice in one object a fault;
// nothing when it cannot be read or is no JSON (said on `diag`).
std::optional<ojson> parsed_study(const std::string& file, std::FILE* diag, faults& f) {
    std::ifstream in(file);
    if (!in) {
        std::fprintf(diag, "colony: --study: cannot open '%s': %s\n", file.c_str(),
                     std::strerror(errno));
        return std::nullopt;
    }
    ojson doc;
    // A key given twice in one object: JSON keeps the last, silently.
    std::vector<std::set<std::string>> keys;
    // `keys` works as a stack with one set for each object still open, so the same key in two
    // sibling or nested objects is no fault, while {"seed": 1, "seed": 2} is. Parsing goes on
    // after a fault, so more than one can be said.
    const ojson::parser_callback_t twice = [&](int, ojson::parse_event_t event, ojson& parsed) {
        if (event == ojson::parse_event_t::object_start) {
            keys.emplace_back();
        } else if (event == ojson::parse_event_t::object_end && !keys.empty()) {
            keys.pop_back();
        } else if (event == ojson::parse_event_t::key && !keys.empty() &&
                   !keys.back().insert(parsed.get<std::string>()).second) {
            f.add(parsed.get<std::string>(), "given twice in one object");
        }
        return true;
    };
    try {
        doc = ojson::parse(in, twice);
    } catch (const ojson::parse_error& e) {
        std::fprintf(diag, "%s: not JSON: %s\n", file.c_str(), e.what());
        return std::nullopt;
    }
    return doc;
}

// What every job of the study shares: its walks, trials, seed and block, and
// the options of its time limit and stop.
struct study_totals {
    std::optional<long long> walks;
    std::optional<long long> trials;
    std::optional<long long> seed;
    std::optional<long long> block;
    std::vector<std::string> common;
};

// Faults are gathered rather than returned at the first, so one reading can tell of several. A
// total that is refused stays empty, and read_study must see that none is before planned_jobs uses
// them.
study_totals read_totals(const ojson& doc, faults& f) {
    for (const auto& [key, value] : doc.items()) {
        static const std::set<std::string> known = {"graphs",     "configs",        "walks",
                                                    "trials",     "seed",           "block",
                                                    "time_limit", "stop_at_optimum"};
        // "graphs" and "configs" are known here though read elsewhere. Any other key is a fault,
        // so a misspelt "blocks" cannot silently leave the block at 50.
        if (known.count(key) == 0) {
            f.add(key,
                  "not a key of a study (graphs, configs, walks, trials, seed, block, "
                  "time_limit, stop_at_optimum)");
        }
    }
    study_totals t;
    // The upper limits are those of the int and unsigned that planned_jobs casts to, so its casts
    // lose nothing. Walks may be 0, but trials and block may not: a block of 0 would keep the loop
    // over the trials from ending.
    t.walks = whole_member(doc, "walks", 0, std::numeric_limits<int>::max(), std::nullopt, f);
    t.trials = whole_member(doc, "trials", 1, std::numeric_limits<int>::max(), std::nullopt, f);
    t.seed = whole_member(doc, "seed", 0, std::numeric_limits<unsigned>::max(), 1, f);
    t.block = whole_member(doc, "block", 1, std::numeric_limits<int>::max(), 50, f);
    std::vector<std::string>& common = t.common;
    if (const auto it = doc.find("time_limit"); it != doc.end()) {
        if (!it->is_number()) {
            f.add("time_limit", "not a number");
        } else {
            common.push_back("--time-limit=" + it->dump());
        }
    }
    if (const auto it = doc.find("stop_at_optimum"); it != doc.end()) {
        if (!it->is_boolean()) {
            f.add("stop_at_optimum", "not true or false");
        } else if (it->get<bool>()) {
            common.emplace_back("--stop-at-optimum");
        }
    }
    // The shared options are tried here by themselves, so a bad one is said under a key of the
    // study and not under a graph. time_limit, when given, is first in the list and takes the
    // fault.
    if (!common.empty()) {
        if (const std::optional<std::string> refused = refused_options(common)) {
            f.add(common.front().rfind("--time-limit", 0) == 0 ? "time_limit" : "stop_at_optimum",
                  *refused);
        }
    }
    return t;
}

// The jobs: each graph's configurations, a block of seeds each.
study planned_jobs(const std::string& file, const study_totals& t,
                   const std::vector<graph_entry>& graphs,
                   const std::vector<config_entry>& configs) {
    const long long trials = *t.trials;
    const long long block = *t.block;
    const long long walks = *t.walks;
    const long long seed = *t.seed;
    const std::vector<std::string>& common = t.common;
    study s;
    s.inputs.emplace_back("the study file", file);
    for (const graph_entry& g : graphs) {
        s.inputs.insert(s.inputs.end(), g.inputs.begin(), g.inputs.end());
        for (const config_entry& c : configs) {
            // With 120 trials and a block of 50, `first` is 0, 50 and 100, giving jobs of 50, 50
            // and 20 trials. check_graphs finds jobs by this nesting of graph, configuration and
            // block, so the two must change together.
            for (long long first = 0; first < trials; first += block) {
                study_job job;
                job.number = static_cast<int>(s.jobs.size()) + 1;
                job.graph = g.name;
                job.config = c.name;
                // The trials' own seeds, 0 skipped: job by job or all at once,
                // trial `first` has the same seed.
                job.first_seed = trial_seed(static_cast<unsigned>(seed), static_cast<int>(first));
                job.trials = static_cast<int>(std::min(block, trials - first));
                job.block = static_cast<int>(block);
                // job_options skips the first two arguments by their place, so --trials and --seed
                // must stay in front.
                job.args = {"--trials=" + std::to_string(job.trials),
                            "--seed=" + std::to_string(job.first_seed),
                            "--ants=" + std::to_string(walks),
                            "--exact",
                            "--no-draw",
                            "--json"};
                job.args.insert(job.args.end(), common.begin(), common.end());
                job.args.insert(job.args.end(), g.args.begin(), g.args.end());
                job.args.insert(job.args.end(), c.args.begin(), c.args.end());
                // Ends the options, so a graph's file whose name starts with a dash is still taken
                // as a file.
                job.args.emplace_back("--");
                job.args.push_back(g.file);
                s.jobs.push_back(std::move(job));
            }
        }
    }
    return s;
}

// Every graph read, with its coordinates and changes, before any job runs:
// what a reader says is held back unless it refuses the file.
void check_graphs(const study& s, const study_totals& t, const std::vector<graph_entry>& graphs,
                  std::size_t configs, faults& f) {
    const long long trials = *t.trials;
    const long long block = *t.block;
    for (std::size_t g = 0; g < graphs.size(); ++g) {
        // The index of a graph's first job. Blocks are rounded up: 120 trials in blocks of 50 make
        // (120 + 49) / 50 = 3, so with 2 configurations graph 1 starts at index 6. That job alone
        // is checked for the graph.
        const study_job& first =
            s.jobs[g * configs * static_cast<std::size_t>((trials + block - 1) / block)];
        run_options options;
        if (const std::optional<std::string> refused = refused_options(first.args, &options)) {
            f.add("graphs[" + std::to_string(g) + "]", *refused);
            continue;
        }
        held_stderr held(true);
        const int status = check_run_inputs(options);
        // Released before the fault is added and later said, as the fault's text points back to
        // what the reader wrote.
        held.release(status != 0);
        if (status != 0) {
            f.add("graphs[" + std::to_string(g) + "]",
                  "'" + graphs[g].file + "' or a file it names cannot be used, as said above");
        }
    }
}

}  // namespace

// Each seed is derived from the job's first one and looked up with the names of the graph and
// configuration, the same key that key_of_line takes from a written line. The result equals
// job.trials when every trial of the job is in `done`.
int trials_held(const study_job& job, const std::set<trial_key>& done) {
    int held = 0;
    for (int i = 0; i < job.trials; ++i) {
        held += done.count({job.graph, job.config, trial_seed(job.first_seed, i)}) > 0 ? 1 : 0;
    }
    return held;
}

// --trials and --seed can differ from block to block; without them every job of one graph and
// configuration gives the same text.
std::string job_options(const study_job& job) {
    std::string text;
    for (std::size_t k = 2; k < job.args.size(); ++k) {  // past --trials and --seed
        text += (text.empty() ? "" : " ") + job.args[k];
    }
    return text;
}

std::optional<study> read_study(const std::string& file, std::FILE* diag, bool read_graphs) {
    faults f;
    const std::optional<ojson> doc = parsed_study(file, diag, f);
    if (!doc) {
        return std::nullopt;
    }
    if (!doc->is_object()) {
        f.add("(the file)", "not an object");
        f.say(file, diag);
        return std::nullopt;
    }
    const study_totals totals = read_totals(*doc, f);
    const std::vector<graph_entry> graphs = graphs_of(*doc, folder_of(file), f);
    const std::vector<config_entry> configs = read_configs(*doc, f);
    // Nothing is planned from a study with a fault. The tests of the four totals also cover
    // planned_jobs, which dereferences them unchecked.
    if (f.any() || !totals.walks || !totals.trials || !totals.seed || !totals.block) {
        f.say(file, diag);
        return std::nullopt;
    }
    study s = planned_jobs(file, totals, graphs, configs);
    // check_graphs picks its jobs out of the study, so the planning comes first. It may add
    // faults, hence the second look at `f`.
    if (read_graphs) {
        check_graphs(s, totals, graphs, configs.size(), f);
    }
    if (f.any()) {
        f.say(file, diag);
        return std::nullopt;
    }
    return s;
}

}  // namespace colony
