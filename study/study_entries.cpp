// A study file's graphs and configurations read, each entry checked, and
// each configuration expanded into the grid of its lists.
#include "internal/study_entries.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "internal/study_file.h"

namespace colony {

namespace {

// An absolute path stays as it is. Any other is put straight after the folder, which must
// therefore be empty or end in a slash, as folder_of leaves it.
std::string resolved(const std::string& folder, const std::string& path) {
    return !path.empty() && path[0] == '/' ? path : folder + path;
}

// The graph at `path`, its files found from `folder`; nothing when it is refused.
std::optional<graph_entry> read_graph(const ojson& entry, const std::string& path,
                                      const std::string& folder, faults& f) {
    if (!entry.is_object()) {
        f.add(path, "not an object");
        return std::nullopt;
    }
    graph_entry graph;
    // A bad key is noted and the loop goes on, so that one reading tells the faults of all the
    // keys.
    for (const auto& [key, value] : entry.items()) {
        const std::string at = path + "." + key;
        // These two are kept in the entry itself and are not looked up among the settings.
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
        // These settings name files: the path is resolved before it becomes an option, and is also
        // listed among the inputs with its place in the study file, beside the graph's own file.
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
        return std::nullopt;
    }
    // Checked before the folder is put in front, which would turn '-' into a path such as
    // 'data/-'.
    if (graph.file == "-") {
        f.add(path + ".file", "'-', standard input, which every job cannot read");
        return std::nullopt;
    }
    // The options are tried together once each has passed alone. A refusal is noted but the graph
    // is still returned, so its name still counts in the check for duplicates.
    if (const std::optional<std::string> refused = refused_options(graph.args)) {
        f.add(path, *refused);
    }
    // Taken before the path is resolved, so the default name is the file as the study writes it,
    // without the folder.
    if (graph.name.empty()) {
        graph.name = graph.file;
    }
    graph.file = resolved(folder, graph.file);
    graph.inputs.emplace_back(path + ".file", graph.file);
    return graph;
}

// A configuration as its settings give it: its name, and each setting's
// values (one, or a list that is an axis of the grid).
struct config_axes {
    std::string name;
    // The settings are pointed to, not copied, so what find_setting returns must outlive the axes.
    std::vector<std::pair<const setting*, std::vector<ojson>>> axes;
};

// The configuration at `path`; nothing when a setting is refused.
std::optional<config_axes> read_axes(const ojson& entry, const std::string& path, faults& f) {
    if (!entry.is_object()) {
        f.add(path, "not an object");
        return std::nullopt;
    }
    config_axes read;
    std::string& name = read.name;
    auto& axes = read.axes;
    // Cleared at a fault instead of returning at once, so that the remaining settings are still
    // checked; the axes are then dropped as a whole.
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
            // An axis without values must not reach expand_grid, which reads the first value of
            // each axis before it checks any length.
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
        return std::nullopt;
    }
    // A list of methods is not a string, so the name falls back to 'classic' there too;
    // expand_grid then adds the method to each name if the list has more than one value.
    if (name.empty()) {
        const auto method = entry.find("method");
        name =
            method != entry.end() && method->is_string() ? method->get<std::string>() : "classic";
    }
    return read;
}

// The configurations of one entry, each point of its grid, the last list
// varying fastest; each checked as a job's options are.
void expand_grid(const config_axes& read, const std::string& path, std::set<std::string>& names,
                 faults& f, std::vector<config_entry>& configs) {
    const std::string& name = read.name;
    const auto& axes = read.axes;
    // One place per axis, moved on like the digits of a counter. Without axes the loop still runs
    // once and gives one configuration with no options.
    std::vector<std::size_t> at(axes.size(), 0);
    for (bool more = true; more;) {
        config_entry config{name, {}};
        for (std::size_t a = 0; a < axes.size(); ++a) {
            const ojson& v = axes[a].second[at[a]];
            add_option(config.args, *axes[a].first, v);
            // Only axes that vary are named. 'base' with x of 1, 2 and y of 3, 4 gives 'base x=1
            // y=3', then 'base x=1 y=4', 'base x=2 y=3' and 'base x=2 y=4'.
            if (axes[a].second.size() > 1) {
                config.name += " " + std::string(axes[a].first->key) + "=" + option_text(v);
            }
        }
        // The set is shared by all the entries, so a point of one grid can clash with a point of
        // another.
        if (!names.insert(config.name).second) {
            f.add(path + ".name", "'" + config.name + "' names another configuration too");
        }
        run_options parsed;
        // The rate is looked at only when the options are accepted, as `parsed` is relied on only
        // then.
        if (const std::optional<std::string> refused = refused_options(config.args, &parsed)) {
            f.add(path, *refused + " (in '" + config.name + "')");
        } else if (!parsed.rate && !method_info(parsed.params.how).rate) {
            // A study never asks: a rate the method has no default of is given.
            f.add(path, std::string("no rate, and ") + method_name(parsed.params.how) +
                            " has none of its own: a study never asks (in '" + config.name + "')");
        }
        configs.push_back(std::move(config));
        more = false;
        // The last axis moves first; one that runs out returns to 0 and carries to the axis before
        // it. With lengths 2 and 3, places 0, 2 become 1, 0. When the first axis runs out too,
        // `more` stays false and the grid is done.
        for (std::size_t a = axes.size(); a-- > 0;) {
            if (++at[a] < axes[a].second.size()) {
                more = true;
                break;
            }
            at[a] = 0;
        }
    }
}

}  // namespace

// The slash is kept so that a path can follow directly: 'a/b.json' gives 'a/', and 'b.json' gives
// an empty folder.
std::string folder_of(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    return slash == std::string::npos ? "" : file.substr(0, slash + 1);
}

std::vector<graph_entry> graphs_of(const ojson& doc, const std::string& folder, faults& f) {
    std::vector<graph_entry> graphs;
    const auto graphs_it = doc.find("graphs");
    if (graphs_it == doc.end() || !graphs_it->is_array() || graphs_it->empty()) {
        f.add("graphs", "missing, or not a list of graphs");
        return graphs;
    }
    std::set<std::string> names;
    for (std::size_t g = 0; g < graphs_it->size(); ++g) {
        const std::string path = "graphs[" + std::to_string(g) + "]";
        if (std::optional<graph_entry> graph = read_graph((*graphs_it)[g], path, folder, f)) {
            // A repeated name is noted, but the graph is kept and the reading goes on; the caller
            // has to look at the faults before it uses the list.
            if (!names.insert(graph->name).second) {
                f.add(path + ".name", "'" + graph->name + "' names another graph too");
            }
            graphs.push_back(std::move(*graph));
        }
    }
    return graphs;
}

std::vector<config_entry> read_configs(const ojson& doc, faults& f) {
    std::vector<config_entry> configs;
    const auto configs_it = doc.find("configs");
    if (configs_it == doc.end() || !configs_it->is_array() || configs_it->empty()) {
        f.add("configs", "missing, or not a list of configurations");
        return configs;
    }
    // Declared outside the loop because names must differ across the whole list, not only within
    // one entry's grid.
    std::set<std::string> names;
    for (std::size_t c = 0; c < configs_it->size(); ++c) {
        const std::string path = "configs[" + std::to_string(c) + "]";
        // An entry with a refused setting is not expanded, while the entries after it are still
        // read for their faults.
        if (const std::optional<config_axes> read = read_axes((*configs_it)[c], path, f)) {
            expand_grid(*read, path, names, f, configs);
        }
    }
    return configs;
}

}  // namespace colony
