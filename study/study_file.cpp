// The study file read, checked whole and expanded into jobs.
#include "internal/study_file.h"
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

// The faults of a study file, each with its JSON path.
class faults {
  public:
    void add(const std::string& path, const std::string& what) {
        said_.push_back(path + ": " + what);
    }
    bool any() const { return !said_.empty(); }
    void say(const std::string& file, std::FILE* diag) const {
        for (const std::string& s : said_) {
            std::fprintf(diag, "%s: %s\n", file.c_str(), s.c_str());
        }
    }

  private:
    std::vector<std::string> said_;
};

// A whole number of the object's member within low .. high, or `fallback`
// when it is not there.
std::optional<long long> whole_member(const ojson& object, const char* key, long long low,
                                      long long high, std::optional<long long> fallback,
                                      faults& f) {
    const auto it = object.find(key);
    if (it == object.end()) {
        if (!fallback) {
            f.add(key, "missing");
        }
        return fallback;
    }
    if (!it->is_number_integer() || it->get<long long>() < low || it->get<long long>() > high) {
        f.add(key, "not a whole number in " + std::to_string(low) + " .. " + std::to_string(high));
        return std::nullopt;
    }
    return it->get<long long>();
}

// The folder of a file's path, with its slash ("" for the working directory).
std::string folder_of(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    return slash == std::string::npos ? "" : file.substr(0, slash + 1);
}

std::string resolved(const std::string& folder, const std::string& path) {
    return !path.empty() && path[0] == '/' ? path : folder + path;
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
    return said.substr(start, said.find('\n') - start);
}

std::optional<study> read_study(const std::string& file, std::FILE* diag, bool read_graphs) {
    std::ifstream in(file);
    if (!in) {
        std::fprintf(diag, "colony: --study: cannot open '%s': %s\n", file.c_str(),
                     std::strerror(errno));
        return std::nullopt;
    }
    ojson doc;
    faults f;
    // A key given twice in one object: JSON keeps the last, silently.
    std::vector<std::set<std::string>> keys;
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
    if (!doc.is_object()) {
        f.add("(the file)", "not an object");
        f.say(file, diag);
        return std::nullopt;
    }
    for (const auto& [key, value] : doc.items()) {
        static const std::set<std::string> known = {"graphs",     "configs",        "walks",
                                                    "trials",     "seed",           "block",
                                                    "time_limit", "stop_at_optimum"};
        if (known.count(key) == 0) {
            f.add(key,
                  "not a key of a study (graphs, configs, walks, trials, seed, block, "
                  "time_limit, stop_at_optimum)");
        }
    }
    const std::optional<long long> walks =
        whole_member(doc, "walks", 0, std::numeric_limits<int>::max(), std::nullopt, f);
    const std::optional<long long> trials =
        whole_member(doc, "trials", 1, std::numeric_limits<int>::max(), std::nullopt, f);
    const std::optional<long long> seed =
        whole_member(doc, "seed", 0, std::numeric_limits<unsigned>::max(), 1, f);
    const std::optional<long long> block =
        whole_member(doc, "block", 1, std::numeric_limits<int>::max(), 50, f);
    std::vector<std::string> common;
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
    if (!common.empty()) {
        if (const std::optional<std::string> refused = refused_options(common)) {
            f.add(common.front().rfind("--time-limit", 0) == 0 ? "time_limit" : "stop_at_optimum",
                  *refused);
        }
    }
    // The graphs: a name, a file and how to read it.
    struct graph_entry {
        std::string name;
        std::string file;
        std::vector<std::string> args;
        std::vector<std::pair<std::string, std::string>> inputs;  // its files, by JSON path
    };
    std::vector<graph_entry> graphs;
    const std::string folder = folder_of(file);
    const auto graphs_it = doc.find("graphs");
    if (graphs_it == doc.end() || !graphs_it->is_array() || graphs_it->empty()) {
        f.add("graphs", "missing, or not a list of graphs");
    } else {
        std::set<std::string> names;
        for (std::size_t g = 0; g < graphs_it->size(); ++g) {
            const ojson& entry = (*graphs_it)[g];
            const std::string path = "graphs[" + std::to_string(g) + "]";
            if (!entry.is_object()) {
                f.add(path, "not an object");
                continue;
            }
            graph_entry graph;
            for (const auto& [key, value] : entry.items()) {
                const std::string at = path + "." + key;
                if (key == "name" || key == "file") {
                    if (!value.is_string() || value.get<std::string>().empty()) {
                        f.add(at, "not a string");
                    } else {
                        (key == "name" ? graph.name : graph.file) = value.get<std::string>();
                    }
                    continue;
                }
                const setting* s = find_setting(graph_settings(), key);
                if (s == nullptr) {
                    f.add(at, "not a key of a graph");
                    continue;
                }
                // The ends may be numbers, as in the file.
                const bool end = key == "from" || key == "to";
                if (!of_kind(value, s->type) && !(end && value.is_number_integer())) {
                    f.add(at, std::string("not ") + kind_name(s->type));
                    continue;
                }
                if (key == "coordinates" || key == "changes") {
                    const std::string named = resolved(folder, value.get<std::string>());
                    add_option(graph.args, *s, named);
                    graph.inputs.emplace_back(at, named);
                } else {
                    add_option(graph.args, *s, value);
                }
            }
            if (graph.file.empty()) {
                f.add(path + ".file", "missing");
                continue;
            }
            if (graph.file == "-") {
                f.add(path + ".file", "'-', standard input, which every job cannot read");
                continue;
            }
            if (const std::optional<std::string> refused = refused_options(graph.args)) {
                f.add(path, *refused);
            }
            if (graph.name.empty()) {
                graph.name = graph.file;
            }
            if (!names.insert(graph.name).second) {
                f.add(path + ".name", "'" + graph.name + "' names another graph too");
            }
            graph.file = resolved(folder, graph.file);
            graph.inputs.emplace_back(path + ".file", graph.file);
            graphs.push_back(std::move(graph));
        }
    }
    // The configurations, each expanded into the grid of its lists.
    struct config_entry {
        std::string name;
        std::vector<std::string> args;
    };
    std::vector<config_entry> configs;
    const auto configs_it = doc.find("configs");
    if (configs_it == doc.end() || !configs_it->is_array() || configs_it->empty()) {
        f.add("configs", "missing, or not a list of configurations");
    } else {
        std::set<std::string> names;
        for (std::size_t c = 0; c < configs_it->size(); ++c) {
            const ojson& entry = (*configs_it)[c];
            const std::string path = "configs[" + std::to_string(c) + "]";
            if (!entry.is_object()) {
                f.add(path, "not an object");
                continue;
            }
            std::string name;
            std::vector<std::pair<const setting*, std::vector<ojson>>> axes;
            bool sound = true;
            for (const auto& [key, value] : entry.items()) {
                const std::string at = path + "." + key;
                if (key == "name") {
                    if (!value.is_string() || value.get<std::string>().empty()) {
                        f.add(at, "not a string");
                        sound = false;
                    } else {
                        name = value.get<std::string>();
                    }
                    continue;
                }
                const setting* s = find_setting(config_settings(), key);
                if (s == nullptr) {
                    f.add(at, "not a setting of a configuration");
                    sound = false;
                    continue;
                }
                std::vector<ojson> values;
                if (value.is_array()) {
                    if (value.empty()) {
                        f.add(at, "an empty list");
                        sound = false;
                    }
                    for (std::size_t k = 0; k < value.size(); ++k) {
                        if (!of_kind(value[k], s->type)) {
                            f.add(at + "[" + std::to_string(k) + "]",
                                  std::string("not ") + kind_name(s->type));
                            sound = false;
                        }
                        values.push_back(value[k]);
                    }
                } else if (!of_kind(value, s->type)) {
                    f.add(at, std::string("not ") + kind_name(s->type));
                    sound = false;
                } else {
                    values.push_back(value);
                }
                axes.emplace_back(s, std::move(values));
            }
            if (!sound) {
                continue;
            }
            if (name.empty()) {
                const auto method = entry.find("method");
                name = method != entry.end() && method->is_string() ? method->get<std::string>()
                                                                    : "classic";
            }
            // The grid, the last list varying fastest.
            std::vector<std::size_t> at(axes.size(), 0);
            for (bool more = true; more;) {
                config_entry config{name, {}};
                for (std::size_t a = 0; a < axes.size(); ++a) {
                    const ojson& v = axes[a].second[at[a]];
                    add_option(config.args, *axes[a].first, v);
                    if (axes[a].second.size() > 1) {
                        config.name += " " + std::string(axes[a].first->key) + "=" + option_text(v);
                    }
                }
                if (!names.insert(config.name).second) {
                    f.add(path + ".name", "'" + config.name + "' names another configuration too");
                }
                run_options parsed;
                if (const std::optional<std::string> refused =
                        refused_options(config.args, &parsed)) {
                    f.add(path, *refused + " (in '" + config.name + "')");
                } else if (!parsed.rate && !method_info(parsed.params.how).rate) {
                    // A study never asks: a rate the method has no default of is given.
                    f.add(path, std::string("no rate, and ") + method_name(parsed.params.how) +
                                    " has none of its own: a study never asks (in '" + config.name +
                                    "')");
                }
                configs.push_back(std::move(config));
                more = false;
                for (std::size_t a = axes.size(); a-- > 0;) {
                    if (++at[a] < axes[a].second.size()) {
                        more = true;
                        break;
                    }
                    at[a] = 0;
                }
            }
        }
    }
    if (f.any() || !walks || !trials || !seed || !block) {
        f.say(file, diag);
        return std::nullopt;
    }
    study s;
    s.inputs.emplace_back("the study file", file);
    for (const graph_entry& g : graphs) {
        s.inputs.insert(s.inputs.end(), g.inputs.begin(), g.inputs.end());
        for (const config_entry& c : configs) {
            for (long long first = 0; first < *trials; first += *block) {
                study_job job;
                job.number = static_cast<int>(s.jobs.size()) + 1;
                job.graph = g.name;
                job.config = c.name;
                // The trials' own seeds, 0 skipped: job by job or all at once,
                // trial `first` has the same seed.
                job.first_seed = trial_seed(static_cast<unsigned>(*seed), static_cast<int>(first));
                job.trials = static_cast<int>(std::min(*block, *trials - first));
                job.block = static_cast<int>(*block);
                job.args = {"--trials=" + std::to_string(job.trials),
                            "--seed=" + std::to_string(job.first_seed),
                            "--ants=" + std::to_string(*walks),
                            "--exact",
                            "--no-draw",
                            "--json"};
                job.args.insert(job.args.end(), common.begin(), common.end());
                job.args.insert(job.args.end(), g.args.begin(), g.args.end());
                job.args.insert(job.args.end(), c.args.begin(), c.args.end());
                job.args.emplace_back("--");
                job.args.push_back(g.file);
                s.jobs.push_back(std::move(job));
            }
        }
    }
    // Every graph read, with its coordinates and changes, before any job
    // runs: what a reader says is held back unless it refuses the file.
    for (std::size_t g = 0; read_graphs && g < graphs.size(); ++g) {
        const study_job& first =
            s.jobs[g * configs.size() * static_cast<std::size_t>((*trials + *block - 1) / *block)];
        run_options options;
        if (const std::optional<std::string> refused = refused_options(first.args, &options)) {
            f.add("graphs[" + std::to_string(g) + "]", *refused);
            continue;
        }
        held_stderr held(true);
        const int status = check_run_inputs(options);
        held.release(status != 0);
        if (status != 0) {
            f.add("graphs[" + std::to_string(g) + "]",
                  "'" + graphs[g].file + "' or a file it names cannot be used, as said above");
        }
    }
    if (f.any()) {
        f.say(file, diag);
        return std::nullopt;
    }
    return s;
}

}  // namespace colony
