// The settings the methods may read, as the report and the page name them.
#include "colony/colony.h"

namespace colony {

// Ties each setting's flag to the names it goes by and a small function that reads its value from
// the run's parameters. settings_of filters this one table by a method's flag mask, so a setting
// is described here once and chosen per method. A reader returns nullopt where the setting has no
// value to give under those parameters, so callers must test the result before using it.
const std::vector<setting_row>& setting_table() {
    // Built on the first call and constant afterwards, so the row addresses that settings_of hands
    // out stay valid.
    static const std::vector<setting_row> rows = {
        {uses_alpha, "alpha", "alpha, beta", nullptr, nullptr,
         [](const run_parameters& p) { return std::optional<setting_value>(p.alpha); }},
        {uses_beta, "beta", "alpha, beta", nullptr, nullptr,
         [](const run_parameters& p) { return std::optional<setting_value>(p.beta); }},
        {uses_colony_size, "colony_size", "ants per iteration", nullptr, nullptr,
         [](const run_parameters& p) { return std::optional<setting_value>(p.colony_size); }},
        {uses_q0, "q0", "q0", nullptr, nullptr,
         [](const run_parameters& p) { return std::optional<setting_value>(p.q0); }},
        {uses_elitist_weight, "elitist_weight", "elitist weight", nullptr, nullptr,
         [](const run_parameters& p) {
             // Without a given weight the colony size stands in: 20 ants give 20.0.
             return std::optional<setting_value>(
                 p.elitist_weight.value_or(static_cast<double>(p.colony_size)));
         }},
        {uses_ranks, "ranks", "ranks", nullptr, nullptr,
         [](const run_parameters& p) { return std::optional<setting_value>(p.ranks); }},
        {uses_p_best, "p_best", "tau_min", "tau_max / 2n", "from p_best ",
         [](const run_parameters& p) {
             // An unset p_best still yields a value, one holding null, unlike the nullopt of
             // corridor_share or candidates.
             return std::optional<setting_value>(p.p_best ? setting_value(*p.p_best)
                                                          : setting_value(nullptr));
         }},
        {uses_local_search, "local_search", "local search", nullptr, nullptr,
         [](const run_parameters& p) { return std::optional<setting_value>(p.local_search); }},
        {uses_local_search, "corridor_share", "corridor share", nullptr, nullptr,
         [](const run_parameters& p) {
             // Shares its flag with the row above, so both are selected together, but has a value
             // only while the local search is on.
             return p.local_search ? std::optional<setting_value>(p.corridor_share) : std::nullopt;
         }},
        {uses_heuristic, "heuristic", nullptr, nullptr, nullptr,
         [](const run_parameters& p) {
             // Every kind but goal reads as "length", so a new kind needs its own case here.
             return std::optional<setting_value>(
                 std::string(p.heuristic == heuristic_kind::goal ? "goal" : "length"));
         }},
        {uses_deposit, "deposit", "deposit", nullptr, nullptr,
         [](const run_parameters& p) {
             return std::optional<setting_value>(
                 std::string(p.deposit == deposit_kind::rest ? "rest" : "walk"));
         }},
        {uses_learn, "learn", "learned bound", nullptr, nullptr,
         [](const run_parameters& p) { return std::optional<setting_value>(learns(p)); }},
        {uses_candidates, "candidates", nullptr, nullptr, nullptr,
         [](const run_parameters& p) {
             // Zero or less gives no value; 8 gives 8.
             return p.candidates > 0 ? std::optional<setting_value>(p.candidates) : std::nullopt;
         }},
    };
    return rows;
}

// The rows come in table order and belong to the table, not to the caller.
std::vector<const setting_row*> settings_of(method m) {
    std::vector<const setting_row*> read;
    for (const setting_row& row : setting_table()) {
        if ((method_info(m).settings & row.flag) != 0) {
            read.push_back(&row);
        }
    }
    return read;
}

}  // namespace colony
