// The JSON document of a run.
#include "internal/run_report.h"

#include <cmath>
#include <cstdio>

#include "internal/changes.h"

namespace colony {

namespace {

// The names of the nodes, beside their numbers, for a named network.
void add_names(nlohmann::json& part, const network& net, const std::vector<int>& nodes) {
    // An unnamed network gets no "names" key at all, rather than an empty list.
    if (!net.named()) {
        return;
    }
    std::vector<std::string> names;
    for (const int v : nodes) {
        names.push_back(net.name(v));
    }
    // names[i] belongs to nodes[i], repeats included; an empty path gives an empty list.
    part["names"] = names;
}

// A node as the file names it: its name in a named network, else its number.
nlohmann::json node_named(const network& net, int v) {
    return net.named() && net.valid(v) ? nlohmann::json(net.name(v)) : nlohmann::json(v);
}

}  // namespace

// The keys come from the method's own table of settings, so the document follows that table
// without a list of its own here.
void add_method_settings(nlohmann::json& doc, const run_parameters& params) {
    doc["method"] = method_name(params.how);
    for (const setting_row* setting : settings_of(params.how)) {
        // A setting without a value under these parameters has no key. The visit hands json the
        // type the variant holds, so a number stays a number and a flag a flag.
        if (const std::optional<setting_value> value = setting->value(params)) {
            doc[setting->key] = std::visit([](const auto& v) { return nlohmann::json(v); }, *value);
        }
    }
}

namespace {

// The goal's bounds the run stood on, and their cost apart from the colony's
// seconds.
nlohmann::json goal_bounds_json(const run_record& run) {
    using nlohmann::json;
    json landmarks = json::array();
    for (const int v : run.bounds->landmarks) {
        landmarks.push_back(node_named(*run.net, v));
    }
    json bounds = {{"landmarks", landmarks},
                   {"landmark_nodes", run.bounds->landmarks},
                   {"seconds", run.bounds->seconds},
                   {"bytes", run.bounds->bytes},
                   {"quality", run.bounds->quality ? json(*run.bounds->quality) : json(nullptr)}};
    if (run.net->placed()) {
        bounds["scale"] = run.bounds->scale;
    }
    return bounds;
}

// What the learned bound came to: its value at the anthill, the nodes an
// ant left and, with the distances measured, how close it is to them.
nlohmann::json learned_json(const run_record& run) {
    using nlohmann::json;
    const colony_outcome& outcome = run.result->outcome;
    const auto share = [](const std::optional<double>& v) { return v ? json(*v) : json(nullptr); };
    json learned = {{"anthill", outcome.learned.values.front()}};
    long long visited = 0;
    for (const char v : outcome.learned.visited) {
        visited += v != 0 ? 1 : 0;
    }
    learned["visited"] = visited;
    if (const std::optional<learned_measure>& m = run.result->learned) {
        learned["anthill_ratio"] = share(m->anthill);
        learned["exact_share"] = share(m->exact_share);
    }
    return learned;
}

}  // namespace

nlohmann::json run_json(const run_record& run, bool with_files) {
    using nlohmann::json;
    json doc;
    const run_parameters& params = *run.params;
    const colony_outcome& outcome = run.result->outcome;
    const colony_path& path = run.result->path;
    doc["graph"] = run.options->graph_file;
    doc["nodes"] = run.net->num();
    doc["edges"] = run.net->edge_count();
    // The ends as the file names them; food_node is the food's number among
    // the run's own, as the paths' "nodes" give them.
    doc["anthill"] = node_named(*run.net, 0);
    doc["food"] = node_named(*run.net, run.net->food());
    doc["food_node"] = run.net->food();
    doc["ants"] = params.ants;
    doc["rate"] = params.rate;
    doc["seed"] = run.result->seed;
    doc["lost"] = outcome.lost;
    // "best_path" is the colony's path, its answer (colony_path); "best_walk"
    // the shortest walk an ant made; "exact" the optimum. cost: the
    // console's (for the classic rule truncated after every addition);
    // length: the sum in path order, as the exact cost is.
    const double length = run.result->length;
    const bool summed = run.net->rule() == edge_rule::positive;
    doc["best_path"] = {{"found", path.found},
                        {"nodes", path.nodes},
                        {"cost", !path.found ? json(nullptr)
                                 : summed    ? json(length)
                                             : json(path.cost)},
                        {"length", path.found ? json(length) : json(nullptr)}};
    add_names(doc["best_path"], *run.net, path.nodes);
    if (run.exact != nullptr) {
        json exact = {{"found", run.exact->found},
                      {"nodes", run.exact->nodes},
                      {"cost", run.exact->found ? json(run.exact->cost) : json(nullptr)}};
        if (!run.exact->reason.empty()) {
            exact["reason"] = run.exact->reason;
        }
        add_names(exact, *run.net, run.exact->nodes);
        doc["exact"] = exact;
    }
    add_method_settings(doc, params);
    if (run.bounds != nullptr) {
        doc["goal_bounds"] = goal_bounds_json(run);
    }
    const best_walk& w = outcome.walk;
    doc["best_walk"] = {{"found", w.found},
                        {"nodes", w.nodes},
                        {"length", w.found ? json(w.length) : json(nullptr)},
                        {"after", w.found ? json(w.after) : json(nullptr)}};
    add_names(doc["best_walk"], *run.net, w.nodes);
    if (run.exact != nullptr) {
        doc["optimum_after"] =
            outcome.optimum_after >= 0 ? json(outcome.optimum_after) : json(nullptr);
    }
    // What the trails learned: their agreement along the best walk and, when
    // measured, along the exact path.
    const auto share = [](const std::optional<double>& v) { return v ? json(*v) : json(nullptr); };
    doc["trail_agreement"] = {{"best_walk", share(run.result->agreement)}};
    // Which part of the answer the corridor search found.
    if (params.local_search && (method_info(params.how).settings & uses_local_search) != 0) {
        const colony_outcome::corridor_tally& c = outcome.corridor;
        doc["corridor"] = {{"searches", c.searches},
                           {"improved", c.improved},
                           {"mean_share_of_nodes",
                            c.mean_nodes() && run.net->num() > 0
                                ? json(*c.mean_nodes() / static_cast<double>(run.net->num()))
                                : json(nullptr)},
                           {"best_walk", c.best_walk}};
    }
    if (run.exact != nullptr) {
        doc["trail_agreement"]["exact"] = share(run.result->exact_agreement);
    }
    if (!outcome.learned.values.empty()) {
        doc["learned_bound"] = learned_json(run);
    }
    if (!params.changes.empty()) {
        doc["changes"] = changes_json(*run.net, params.changes, params.epoch_optima,
                                      &outcome.recovered_after, run.exact != nullptr);
        doc["restart_on_change"] = params.restart_on_change;
    }
    if (params.time_limit || params.stop_at_optimum) {
        doc["walks"] = outcome.walks;
        doc["stopped"] = run_end_name(run.result->stopped);
    }
    if (with_files) {
        doc["files"] = run.files;
    }
    doc["seconds"] = run.result->seconds;
    return doc;
}

std::string json_text(const nlohmann::json& doc) {
    // An indent of -1 keeps the text on one line. File and node names may hold bytes that are not
    // UTF-8; replace puts U+FFFD in their place, where the default handler would throw.
    return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace colony
