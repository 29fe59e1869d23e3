// A study's trial line, written and read back: each field checked, whole
// numbers within their range before any conversion.
#include "internal/trial_line.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

namespace colony {

namespace {

// A whole number within [low, high] held by `j`, or nothing: a float, a
// negative or an overflowing count is no count.
template <class Int>
std::optional<Int> whole_number(const nlohmann::json& j, long long low, Int high) {
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(high) &&
            (low <= 0 || v >= static_cast<std::uint64_t>(low))) {
            return static_cast<Int>(v);
        }
    } else if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if (v >= low &&
            (v < 0 || static_cast<std::uint64_t>(v) <= static_cast<std::uint64_t>(high))) {
            return static_cast<Int>(v);
        }
    }
    return std::nullopt;
}

// The settings a trial ran with, as the line's fields, by line_setting_keys.
nlohmann::json line_settings(const finished_trial& trial) {
    using nlohmann::json;
    const run_parameters& params = *trial.params;
    json settings = {{"rate", params.rate}};
    add_method_settings(settings, params);
    if (params.heuristic == heuristic_kind::goal && trial.bounds != nullptr) {
        settings["landmarks"] = trial.bounds->landmarks.size();
        settings["bound_quality"] = trial.options != nullptr && trial.options->bound_quality > 0.0
                                        ? json(trial.options->bound_quality)
                                        : json(nullptr);
    }
    settings["stop_at_optimum"] = params.stop_at_optimum;
    settings["time_limit"] = params.time_limit ? json(*params.time_limit) : json(nullptr);
    if (!params.changes.empty()) {
        settings["restart_on_change"] = params.restart_on_change;
    }
    return settings;
}

}  // namespace

const std::vector<std::string>& line_setting_keys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k = {"method", "rate"};
        for (const setting_row& row : setting_table()) {
            if (std::find(k.begin(), k.end(), row.key) == k.end()) {
                k.emplace_back(row.key);
            }
        }
        for (const char* more :
             {"landmarks", "bound_quality", "stop_at_optimum", "time_limit", "restart_on_change"}) {
            k.emplace_back(more);
        }
        return k;
    }();
    return keys;
}

namespace {

constexpr long long most = std::numeric_limits<long long>::max();

// One line's JSON read field by field into a merged_line: each part false,
// with what is wrong in `why`, at the first field refused.
class line_fields {
  public:
    line_fields(const nlohmann::json& j, std::string& why) : j_(j), why_(why) {}

    // Where it belongs: the graph, the configuration, the seed and the job.
    bool labels(merged_line& line) const {
        for (auto [name, into] :
             {std::pair{"graph", &line.graph}, std::pair{"config", &line.config}}) {
            const nlohmann::json* v = field(name);
            if (v == nullptr || !v->is_string()) {
                return fail(name, "missing, or not a string");
            }
            *into = v->get<std::string>();
        }
        const nlohmann::json* seed = field("seed");
        const std::optional<unsigned> seed_value =
            seed != nullptr ? whole_number<unsigned>(*seed, 0, std::numeric_limits<unsigned>::max())
                            : std::nullopt;
        if (!seed_value) {
            return fail("seed", "missing, or not a whole number 0 .. 4294967295");
        }
        line.seed = *seed_value;
        if (const nlohmann::json* job = field("job")) {
            const std::optional<long long> v = whole_number<long long>(*job, 0, most);
            if (!v) {
                return fail("job", "not a whole number 0 or more");
            }
            line.job = *v;
        }
        if (const nlohmann::json* asked = field("walks_asked")) {
            const std::optional<long long> v = whole_number<long long>(*asked, 0, most);
            if (!v) {
                return fail("walks_asked", "not a whole number 0 or more");
            }
            line.walks_asked = *v;
        }
        return true;
    }

    // What the trial found: the path, the optimum, the walks and the seconds.
    bool outcome(merged_line& line) const {
        const nlohmann::json* found = field("found");
        if (found == nullptr || !found->is_boolean()) {
            return fail("found", "missing, or not true or false");
        }
        line.found = found->get<bool>();
        const nlohmann::json* length = field("length");
        if (line.found) {
            if (length == nullptr || !length->is_number()) {
                return fail("length", "missing, or not a number, where the path was found");
            }
            line.length = length->get<double>();
        }
        const nlohmann::json* optimum = field("optimum");
        if (optimum == nullptr || !(optimum->is_null() || finite(optimum))) {
            return fail("optimum", "missing, or neither a finite number nor null");
        }
        if (!optimum->is_null()) {
            line.optimum = optimum->get<double>();
        }
        const nlohmann::json* after = field("optimum_after");
        if (after == nullptr || !(after->is_null() || whole_number<long long>(*after, 0, most))) {
            return fail("optimum_after", "missing, or neither a whole number 0 or more nor null");
        }
        if (!after->is_null()) {
            line.optimum_after = after->get<double>();
        }
        // The walks spent and the graph's size: lines written before they were
        // carried lack them.
        for (const auto& [key, into] :
             {std::pair{"walks", &line.walks}, std::pair{"nodes", &line.nodes},
              std::pair{"edges", &line.edges}}) {
            if (const nlohmann::json* count = field(key)) {
                const std::optional<long long> v = whole_number<long long>(*count, 0, most);
                if (!v) {
                    return fail(key, "not a whole number 0 or more");
                }
                *into = *v;
            }
        }
        const nlohmann::json* seconds = field("seconds");
        if (!finite(seconds) || seconds->get<double>() < 0.0) {
            return fail("seconds", "missing, or not a number 0 or more");
        }
        line.seconds = seconds->get<double>();
        return true;
    }

    // What only some lines carry: the shares, the recovery and the settings.
    bool extras(merged_line& line) const {
        // The trails' agreement: lines written before it was measured lack it.
        // The learned bound's shares: lines of runs that learned nothing lack them.
        for (const auto& [key, into] : {std::pair{"agreement", &line.agreement},
                                        std::pair{"exact_agreement", &line.exact_agreement},
                                        std::pair{"learned_anthill", &line.learned_anthill},
                                        std::pair{"learned_exact", &line.learned_exact}}) {
            if (const nlohmann::json* share = field(key)) {
                if (!share->is_null() &&
                    (!finite(share) || share->get<double>() < 0.0 || share->get<double>() > 1.0)) {
                    return fail(key, "neither a number from 0 to 1 nor null");
                }
                if (!share->is_null()) {
                    *into = share->get<double>();
                }
            }
        }
        if (const nlohmann::json* recovered = field("recovered_after")) {
            if (!recovered->is_array()) {
                return fail("recovered_after", "not a list");
            }
            line.has_recovered = true;
            for (const nlohmann::json& walks : *recovered) {
                if (!walks.is_null() && !whole_number<long long>(walks, 0, most)) {
                    return fail("recovered_after",
                                "holds what is neither a whole number 0 or more nor null");
                }
                line.recovered.push_back(
                    walks.is_null() ? std::nullopt : std::optional<double>(walks.get<double>()));
            }
        }
        // The settings: lines written before they were carried lack them.
        for (const std::string& key : line_setting_keys()) {
            if (const nlohmann::json* value = field(key.c_str())) {
                if (value->is_structured()) {
                    return fail(key.c_str(), "not a single value");
                }
                line.settings.emplace_back(key, *value);
            }
        }
        return true;
    }

  private:
    const nlohmann::json* field(const char* name) const {
        const auto it = j_.find(name);
        return it == j_.end() ? nullptr : &*it;
    }
    bool fail(const char* name, const char* what) const {
        why_ = std::string(name) + ": " + what;
        return false;
    }
    static bool finite(const nlohmann::json* v) {
        return v != nullptr && v->is_number() && std::isfinite(v->get<double>());
    }

    const nlohmann::json& j_;
    std::string& why_;
};

}  // namespace

std::optional<merged_line> read_merged_line(const std::string& text, std::string& why) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception&) {
        why = "not JSON";
        return std::nullopt;
    }
    if (!j.is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    const line_fields fields(j, why);
    merged_line line;
    if (!fields.labels(line) || !fields.outcome(line) || !fields.extras(line)) {
        return std::nullopt;
    }
    return line;
}

std::string trial_line_text(const line_labels& labels, const finished_trial& trial) {
    using nlohmann::json;
    const run_parameters& params = *trial.params;
    const run_result& r = *trial.run;
    const exact_path* exact = trial.exact;
    json line = {{"graph", labels.graph},
                 {"config", labels.config},
                 {"job", labels.job + trial.index / std::max(1, labels.block)},
                 {"seed", r.seed},
                 {"walks_asked", params.ants},
                 {"found", r.path.found},
                 {"length", r.path.found ? json(r.length) : json(nullptr)},
                 {"optimum", exact != nullptr && exact->found && std::isfinite(exact->cost)
                                 ? json(exact->cost)
                                 : json(nullptr)},
                 {"optimum_after",
                  r.outcome.optimum_after >= 0 ? json(r.outcome.optimum_after) : json(nullptr)},
                 {"walks", r.outcome.walks},
                 {"lost", r.outcome.lost},
                 {"nodes", trial.net->num()},
                 {"edges", trial.net->edge_count()},
                 {"stopped", run_end_name(r.stopped)}};
    if (!params.changes.empty()) {
        json recovered = json::array();
        for (std::size_t k = 0; k < params.changes.size(); ++k) {
            const std::vector<long long>& after = r.outcome.recovered_after;
            recovered.push_back(k < after.size() && after[k] >= 0 ? json(after[k]) : json(nullptr));
        }
        line["recovered_after"] = recovered;
    }
    line["agreement"] = r.agreement ? json(*r.agreement) : json(nullptr);
    if (params.local_search) {  // which part of the answer the corridor found
        const colony_outcome::corridor_tally& c = r.outcome.corridor;
        line["corridor_improved"] =
            c.searches > 0 ? json(static_cast<double>(c.improved) / static_cast<double>(c.searches))
                           : json(nullptr);
        line["best_from_corridor"] = c.best_walk;
        line["corridor_nodes"] = c.mean_nodes() ? json(*c.mean_nodes()) : json(nullptr);
    }
    line["exact_agreement"] = r.exact_agreement ? json(*r.exact_agreement) : json(nullptr);
    if (r.learned) {  // the learned bound against the distances to the food
        line["learned_anthill"] = r.learned->anthill ? json(*r.learned->anthill) : json(nullptr);
        line["learned_exact"] =
            r.learned->exact_share ? json(*r.learned->exact_share) : json(nullptr);
    }
    line["seconds"] = r.seconds;
    const best_walk& best = r.outcome.walk;
    line["walks_to_best"] = best.found ? json(best.after) : json(nullptr);
    line["seconds_to_best"] = best.found ? json(best.seconds) : json(nullptr);
    line.update(line_settings(trial));
    if (!labels.options.empty()) {
        line["options"] = labels.options;
    }
    return line.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

std::string options_of_line(const std::string& text) {
    try {
        const nlohmann::json line = nlohmann::json::parse(text);
        const auto it = line.find("options");
        return it != line.end() && it->is_string() ? it->get<std::string>() : std::string();
    } catch (const nlohmann::json::exception&) {
        return "";
    }
}

std::optional<trial_key> key_of_line(const std::string& text) {
    try {
        const nlohmann::json line = nlohmann::json::parse(text);
        const nlohmann::json& seed = line.at("seed");
        if (seed.is_number_unsigned() &&
            seed.get<std::uint64_t>() <= std::numeric_limits<unsigned>::max()) {
            return trial_key{line.at("graph").get<std::string>(),
                             line.at("config").get<std::string>(), seed.get<unsigned>()};
        }
    } catch (const nlohmann::json::exception&) {
        // not a trial line
    }
    return std::nullopt;
}

}  // namespace colony
