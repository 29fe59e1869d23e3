// A study's trial line, written and read back from one table of its fields
// (trial_fields): each field checked, whole numbers within their range
// before any conversion.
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
    // The unsigned test comes first because is_number_integer also holds for unsigned values. The
    // comparison is made in 64 bits before the cast: 4294967296 for a seed is refused here, where
    // a cast alone would turn it into 0. `high` must not be negative.
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(high) &&
            (low <= 0 || v >= static_cast<std::uint64_t>(low))) {
            return static_cast<Int>(v);
        }
    } else if (j.is_number_integer()) {
        // Negative numbers come here and pass only where `low` is negative too. `v < 0` is tested
        // before the cast to unsigned, which would make them huge.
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
    // Each key set here has to be in line_setting_keys too, or read_merged_line passes over it.
    // Some keys are left out where their condition does not hold, while others are written as null
    // when they have no value.
    const run_parameters& params = *trial.params;
    json settings = {{"rate", params.rate}};
    add_method_settings(settings, params);
    // With the goal heuristic but no bounds, neither field is written. With bounds, a quality that
    // is not above 0 goes out as null.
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

// Built once, at the first call. The order is fixed: method, rate, the option table's keys, then
// five more; read_merged_line gathers the settings in it.
const std::vector<std::string>& line_setting_keys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k = {"method", "rate"};
        for (const setting_row& row : setting_table()) {
            // A key the table repeats, or that is already in front, is kept at its first place.
            if (std::find(k.begin(), k.end(), row.key) == k.end()) {
                k.emplace_back(row.key);
            }
        }
        // Added without that test, so a table row with one of these keys would list it twice and
        // its setting would be read twice.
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

// What a field holds, as the merge checks it.
enum class holds {
    text,             // a string
    seed,             // a whole number 0 .. 4294967295
    count,            // a whole number 0 or more
    count_or_null,    // the same, or null
    number_or_null,   // a finite number, or null
    number_if_found,  // a number where the path was found
    share_or_null,    // a number from 0 to 1, or null
    flag,             // true or false
    seconds,          // a finite number 0 or more
    counts_or_nulls,  // a list of counts and nulls
    shown,            // written for people and pandas, not read back
};

// What a field's check says of a value it refuses (after "missing, or "
// where the field is required).
const char* refusal(holds kind) {
    // Each text follows "key: " or "key: missing, or ", as in "seed: missing, or not a whole
    // number 0 .. 4294967295", and so starts in lower case.
    switch (kind) {
        case holds::text:
            return "not a string";
        case holds::seed:
            return "not a whole number 0 .. 4294967295";
        case holds::count:
            return "not a whole number 0 or more";
        case holds::count_or_null:
            return "neither a whole number 0 or more nor null";
        case holds::number_or_null:
            return "neither a finite number nor null";
        case holds::number_if_found:
            return "not a number, where the path was found";
        case holds::share_or_null:
            return "neither a number from 0 to 1 nor null";
        case holds::flag:
            return "not true or false";
        case holds::seconds:
            return "not a number 0 or more";
        case holds::counts_or_nulls:
            return "not a list";
        case holds::shown:
            break;
    }
    return "";
}

bool finite(const nlohmann::json& v) {
    return v.is_number() && std::isfinite(v.get<double>());
}

// Whether `v` is what `kind` holds (a list's items checked apart).
bool holds_kind(holds kind, const nlohmann::json& v) {
    // Passing here is what lets the readers in merged_fields convert without a test of their own;
    // a kind widened here needs its readers looked at as well.
    switch (kind) {
        case holds::text:
            return v.is_string();
        case holds::seed:
            return whole_number<unsigned>(v, 0, std::numeric_limits<unsigned>::max()).has_value();
        case holds::count:
            return whole_number<long long>(v, 0, most).has_value();
        case holds::count_or_null:
            return v.is_null() || whole_number<long long>(v, 0, most).has_value();
        case holds::number_or_null:
            return v.is_null() || finite(v);
        case holds::number_if_found:
            return v.is_number();
        case holds::share_or_null:
            return v.is_null() || (finite(v) && v.get<double>() >= 0.0 && v.get<double>() <= 1.0);
        case holds::flag:
            return v.is_boolean();
        case holds::seconds:
            return finite(v) && v.get<double>() >= 0.0;
        case holds::counts_or_nulls:
            return v.is_array();
        case holds::shown:
            break;
    }
    return true;
}

// Null becomes nothing. Any other value must already be known to be a number, or the conversion
// throws.
std::optional<double> number_or_none(const nlohmann::json& v) {
    return v.is_null() ? std::nullopt : std::optional<double>(v.get<double>());
}

// What a trial's line is written from.
struct trial_facts {
    const line_labels& labels;
    const finished_trial& trial;
};

using nlohmann::json;

// A field of the trial line: its key, what it holds, whether a line must
// have it (lines written before a field was carried lack it), where the
// merge keeps it (null: not read back), and its value for a trial (none:
// the trial does not carry it).
struct trial_field {
    const char* key;
    holds kind;
    bool required;
    // A plain function pointer, so the lambdas in the tables cannot capture anything. It is called
    // only with a value that holds_kind has accepted.
    void (*read)(const json& v, merged_line& line);
    // No value leaves the key out of the line; a JSON null keeps it there as null.
    std::optional<json> (*write)(const trial_facts& t);
};

using trial_in = const trial_facts&;
using line_out = merged_line&;

// The fields the merge reads back, in the order it checks them (the first
// refused is the one said).
std::vector<trial_field> merged_fields() {
    // "found" has to stand before "length", since read_field looks at line.found to decide whether
    // a length is needed. One row both writes and reads a field, so a key cannot differ between
    // the two.
    return {
        {"graph", holds::text, true,
         [](const json& v, line_out l) { l.graph = v.get<std::string>(); },
         [](trial_in f) -> std::optional<json> { return json(f.labels.graph); }},
        {"config", holds::text, true,
         [](const json& v, line_out l) { l.config = v.get<std::string>(); },
         [](trial_in f) -> std::optional<json> { return json(f.labels.config); }},
        {"seed", holds::seed, true, [](const json& v, line_out l) { l.seed = v.get<unsigned>(); },
         [](trial_in f) -> std::optional<json> { return json(f.trial.run->seed); }},
        {"job", holds::count, false, [](const json& v, line_out l) { l.job = v.get<long long>(); },
         [](trial_in f) -> std::optional<json> {
             // A run of several blocks counts its jobs on: with job 4 and a block of 50, index 120
             // gives 4 + 120 / 50 = 6. A block of 0 counts as 1, which keeps the division defined.
             return json(f.labels.job + f.trial.index / std::max(1, f.labels.block));
         }},
        {"walks_asked", holds::count, false,
         [](const json& v, line_out l) { l.walks_asked = v.get<long long>(); },
         [](trial_in f) -> std::optional<json> { return json(f.trial.params->ants); }},
        {"found", holds::flag, true, [](const json& v, line_out l) { l.found = v.get<bool>(); },
         [](trial_in f) -> std::optional<json> { return json(f.trial.run->path.found); }},
        {"length", holds::number_if_found, false,
         [](const json& v, line_out l) { l.length = v.get<double>(); },
         [](trial_in f) -> std::optional<json> {
             // The null is not refused when read back: read_field passes over the length where no
             // path was found.
             return f.trial.run->path.found ? json(f.trial.run->length) : json(nullptr);
         }},
        {"optimum", holds::number_or_null, true,
         [](const json& v, line_out l) { l.optimum = number_or_none(v); },
         [](trial_in f) -> std::optional<json> {
             // Null covers three cases: no exact result, one without a path, and one whose cost is
             // not finite, which JSON cannot write as a number.
             const exact_path* e = f.trial.exact;
             return e != nullptr && e->found && std::isfinite(e->cost) ? json(e->cost)
                                                                       : json(nullptr);
         }},
        {"optimum_after", holds::count_or_null, true,
         [](const json& v, line_out l) { l.optimum_after = number_or_none(v); },
         [](trial_in f) -> std::optional<json> {
             const long long after = f.trial.run->outcome.optimum_after;
             return after >= 0 ? json(after) : json(nullptr);
         }},
        {"walks", holds::count, false,
         [](const json& v, line_out l) { l.walks = v.get<long long>(); },
         [](trial_in f) -> std::optional<json> { return json(f.trial.run->outcome.walks); }},
        {"nodes", holds::count, false,
         [](const json& v, line_out l) { l.nodes = v.get<long long>(); },
         [](trial_in f) -> std::optional<json> { return json(f.trial.net->num()); }},
        {"edges", holds::count, false,
         [](const json& v, line_out l) { l.edges = v.get<long long>(); },
         [](trial_in f) -> std::optional<json> { return json(f.trial.net->edge_count()); }},
        {"seconds", holds::seconds, true,
         [](const json& v, line_out l) { l.seconds = v.get<double>(); },
         [](trial_in f) -> std::optional<json> { return json(f.trial.run->seconds); }},
        {"agreement", holds::share_or_null, false,
         [](const json& v, line_out l) { l.agreement = number_or_none(v); },
         [](trial_in f) -> std::optional<json> { return optional_json(f.trial.run->agreement); }},
        {"exact_agreement", holds::share_or_null, false,
         [](const json& v, line_out l) { l.exact_agreement = number_or_none(v); },
         [](trial_in f) -> std::optional<json> {
             return optional_json(f.trial.run->exact_agreement);
         }},
        // The learned bound against the distances to the food, where the ants learned.
        {"learned_anthill", holds::share_or_null, false,
         [](const json& v, line_out l) { l.learned_anthill = number_or_none(v); },
         [](trial_in f) -> std::optional<json> {
             const auto& learned = f.trial.run->learned;
             // Three outcomes: no key where `learned` is empty, null where it is there without a
             // share, else the share.
             return learned ? std::optional<json>(optional_json(learned->anthill)) : std::nullopt;
         }},
        {"learned_exact", holds::share_or_null, false,
         [](const json& v, line_out l) { l.learned_exact = number_or_none(v); },
         [](trial_in f) -> std::optional<json> {
             const auto& learned = f.trial.run->learned;
             return learned ? std::optional<json>(optional_json(learned->exact_share))
                            : std::nullopt;
         }},
        // Where the network changed: each epoch's walks to its optimum again.
        {"recovered_after", holds::counts_or_nulls, false, nullptr,
         [](trial_in f) -> std::optional<json> {
             const std::size_t epochs = f.trial.params->changes.size();
             if (epochs == 0) {
                 return std::nullopt;
             }
             // The list gets one entry for each change even if `after` is shorter, so places match
             // epochs: 3 changes with `after` = {12, -1} give [12, null, null].
             const std::vector<long long>& after = f.trial.run->outcome.recovered_after;
             json recovered = json::array();
             for (std::size_t k = 0; k < epochs; ++k) {
                 recovered.push_back(k < after.size() && after[k] >= 0 ? json(after[k])
                                                                       : json(nullptr));
             }
             return recovered;
         }},
    };
}

// The fields written for people and pandas alone.
std::vector<trial_field> shown_fields() {
    // `read` is null in these rows because read_merged_line skips the kind `shown` before it would
    // be called. A field to be merged belongs in merged_fields.
    return {
        {"lost", holds::shown, false, nullptr,
         [](trial_in f) -> std::optional<json> { return json(f.trial.run->outcome.lost); }},
        {"stopped", holds::shown, false, nullptr,
         [](trial_in f) -> std::optional<json> {
             return json(run_end_name(f.trial.run->stopped));
         }},
        {"walks_to_best", holds::shown, false, nullptr,
         [](trial_in f) -> std::optional<json> {
             const best_walk& best = f.trial.run->outcome.walk;
             return best.found ? json(best.after) : json(nullptr);
         }},
        {"seconds_to_best", holds::shown, false, nullptr,
         [](trial_in f) -> std::optional<json> {
             const best_walk& best = f.trial.run->outcome.walk;
             return best.found ? json(best.seconds) : json(nullptr);
         }},
        // Which part of the answer the corridor found, with the local search.
        {"corridor_improved", holds::shown, false, nullptr,
         [](trial_in f) -> std::optional<json> {
             if (!f.trial.params->local_search) {
                 return std::nullopt;
             }
             const colony_outcome::corridor_tally& c = f.trial.run->outcome.corridor;
             // 3 improved of 4 searches give 0.75. The casts keep the division from being a
             // whole-number one, and no searches give null, not a division by 0.
             return c.searches > 0
                        ? json(static_cast<double>(c.improved) / static_cast<double>(c.searches))
                        : json(nullptr);
         }},
        {"best_from_corridor", holds::shown, false, nullptr,
         [](trial_in f) -> std::optional<json> {
             return f.trial.params->local_search
                        ? std::optional<json>(json(f.trial.run->outcome.corridor.best_walk))
                        : std::nullopt;
         }},
        {"corridor_nodes", holds::shown, false, nullptr,
         [](trial_in f) -> std::optional<json> {
             return f.trial.params->local_search ? std::optional<json>(optional_json(
                                                       f.trial.run->outcome.corridor.mean_nodes()))
                                                 : std::nullopt;
         }},
        {"options", holds::shown, false, nullptr,
         [](trial_in f) -> std::optional<json> {
             // options_of_line reads a line without the key as the same empty text, so nothing is
             // lost by leaving it out.
             return f.labels.options.empty() ? std::nullopt
                                             : std::optional<json>(json(f.labels.options));
         }},
    };
}

// The trial line, every field once: written by this table and read back by
// it.
const std::vector<trial_field>& trial_fields() {
    static const std::vector<trial_field> fields = [] {
        std::vector<trial_field> all = merged_fields();
        const std::vector<trial_field> shown = shown_fields();
        all.insert(all.end(), shown.begin(), shown.end());
        return all;
    }();
    return fields;
}

// A field's value read into the line: false, with what is wrong in `why`.
bool read_field(const trial_field& f, const json& j, merged_line& line, std::string& why) {
    const auto it = j.find(f.key);
    const bool needed = f.required || (f.kind == holds::number_if_found && line.found);
    // With `found` false, a length is passed over whatever it holds, even a string. An optional
    // key that is missing leaves the line's member as it was.
    if (it == j.end() || (f.kind == holds::number_if_found && !line.found)) {
        if (needed) {
            why = std::string(f.key) + ": missing, or " + refusal(f.kind);
            return false;
        }
        return true;
    }
    if (!holds_kind(f.kind, *it)) {
        why = std::string(f.key) + ": " + (needed ? "missing, or " : "") + refusal(f.kind);
        return false;
    }
    if (f.kind == holds::counts_or_nulls) {
        // Set even for an empty list, so that a line with the field differs from one without.
        line.has_recovered = true;
        for (const json& walks : *it) {
            if (!walks.is_null() && !whole_number<long long>(walks, 0, most)) {
                why = std::string(f.key) +
                      ": holds what is neither a whole number 0 or more nor null";
                return false;
            }
            // A null keeps its place as an empty entry, so entry k still belongs to epoch k.
            line.recovered.push_back(number_or_none(walks));
        }
        // Returns before f.read, which is null for this field.
        return true;
    }
    f.read(*it, line);
    return true;
}

}  // namespace

json optional_json(const std::optional<double>& v) {
    return v ? json(*v) : json(nullptr);
}

// All or nothing: the first value refused ends the reading with its reason in `why`, and a
// half-filled line is never handed out. Keys that neither trial_fields nor line_setting_keys names
// are ignored.
std::optional<merged_line> read_merged_line(const std::string& text, std::string& why) {
    json j;
    try {
        j = json::parse(text);
    } catch (const json::exception&) {
        why = "not JSON";
        return std::nullopt;
    }
    if (!j.is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    merged_line line;
    for (const trial_field& f : trial_fields()) {
        if (f.kind != holds::shown && !read_field(f, j, line, why)) {
            return std::nullopt;
        }
    }
    // The settings: lines written before they were carried lack them.
    for (const std::string& key : line_setting_keys()) {
        const auto it = j.find(key);
        if (it != j.end()) {
            // Objects and lists are refused. A null passes, as time_limit is written as null when
            // there is no limit.
            if (it->is_structured()) {
                why = key + ": not a single value";
                return std::nullopt;
            }
            // Gathered in the order of line_setting_keys, whatever the order in the text, so equal
            // settings give equal lists.
            line.settings.emplace_back(key, *it);
        }
    }
    return line;
}

// Fields go in by the table, but nlohmann::json keeps an object's keys sorted, so the written line
// does not follow the table's order.
std::string trial_line_text(const line_labels& labels, const finished_trial& trial) {
    const trial_facts facts{labels, trial};
    json line = json::object();
    for (const trial_field& f : trial_fields()) {
        if (std::optional<json> value = f.write(facts)) {
            line[f.key] = std::move(*value);
        }
    }
    // update overwrites, so a setting that shared a key with a field would replace the field's
    // value.
    line.update(line_settings(trial));
    // An indent of -1 keeps the trial on one line, and invalid UTF-8 in a name is replaced instead
    // of making dump throw.
    return line.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

// No options, a value that is no string and text that is no JSON all give the same empty string,
// so the result does not tell them apart. On a value that is no object, find finds nothing.
std::string options_of_line(const std::string& text) {
    try {
        const nlohmann::json line = nlohmann::json::parse(text);
        const auto it = line.find("options");
        return it != line.end() && it->is_string() ? it->get<std::string>() : std::string();
    } catch (const nlohmann::json::exception&) {
        return "";
    }
}

// Asks for far less than read_merged_line: only graph, config and seed, the three that trials_held
// looks up.
std::optional<trial_key> key_of_line(const std::string& text) {
    try {
        const nlohmann::json line = nlohmann::json::parse(text);
        // at() throws where the key is missing or the line is no object, and get<std::string>()
        // below throws where a name is no string; the catch turns each into no key.
        const nlohmann::json& seed = line.at("seed");
        // Tested in 64 bits before the narrowing: 4294967296 would become 0 and pass for the trial
        // with seed 0.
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
