// A study's trial line read back: each field checked, whole numbers within
// their range before any conversion.
#include "internal/trial_line.h"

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
    const auto field = [&](const char* name) -> const nlohmann::json* {
        const auto it = j.find(name);
        return it == j.end() ? nullptr : &*it;
    };
    const auto fail = [&](const char* name, const char* what) {
        why = std::string(name) + ": " + what;
        return std::nullopt;
    };
    const auto finite = [](const nlohmann::json* v) {
        return v != nullptr && v->is_number() && std::isfinite(v->get<double>());
    };
    merged_line line;
    for (auto [name, into] : {std::pair{"graph", &line.graph}, std::pair{"config", &line.config}}) {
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
    constexpr long long most = std::numeric_limits<long long>::max();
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
    const nlohmann::json* seconds = field("seconds");
    if (!finite(seconds) || seconds->get<double>() < 0.0) {
        return fail("seconds", "missing, or not a number 0 or more");
    }
    line.seconds = seconds->get<double>();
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
            line.recovered.push_back(walks.is_null() ? std::nullopt
                                                     : std::optional<double>(walks.get<double>()));
        }
    }
    return line;
}

}  // namespace colony
