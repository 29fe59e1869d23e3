// --merge: the studies' trial lines read back, duplicates counted once, and
// the table per graph and configuration, with bootstrap intervals, on the
// console, as CSV or as JSON.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <boost/math/distributions/normal.hpp>

#include "internal/study.h"
#include "replay/replay.h"

namespace colony {

namespace {

// What the table needs of one configuration's trials on one graph.
struct group {
    // With `config` this is the group's key: merge_studies keeps one group for each pair of the
    // two, however many files the trials came from.
    std::string graph;
    std::string config;
    long long trials = 0;
    long long found = 0;
    // Counts trials whose length equals the line's optimum exactly, with no tolerance, so it grows
    // even for an optimum of 0, where no gap can be given.
    long long optimal = 0;
    // Tells "none reached the optimum" from "no optimum to compare with": while it is false, the
    // outputs leave the optimal count blank or null instead of showing 0.
    bool measured = false;     // an optimum was known
    // May hold fewer values than `found`: a found path adds a gap only where its line gives an
    // optimum above 0, because the gap is divided by it.
    std::vector<double> gaps;  // percent above the optimum, of the found paths
    // The same gaps by seed, so that signed_rank can pair two configurations. A seed cannot be
    // overwritten here, since a repeated graph, configuration and seed is dropped before it
    // reaches the group.
    std::map<unsigned, double> gap_by_seed;
    long long walks_asked = 0;
    // The smallest job number among the group's lines. It starts at the largest value, so groups
    // whose lines carry no job sort after the numbered ones.
    long long first_job = std::numeric_limits<long long>::max();  // the study's order
    // Holds the trials that reached the optimum and no others, so its median says nothing of those
    // that failed: read it beside the optimal count.
    std::vector<double> walks_to_optimum;
    std::vector<double> seconds_to_optimum;
    // Grows together with `recovered`, so that the same index is valid in both. It is the
    // denominator of an epoch's recovered share, and can be below `trials` when some lines list
    // fewer epochs.
    std::vector<long long> epoch_trials;         // by epoch: the trials that had it
    std::vector<std::vector<double>> recovered;  // by epoch: the walks to recover it
};

// A generator of its own for the bootstrap, so that the table is the same
// on every machine: splitmix64.
class resampler {
  public:
    // Gives a number in 0 .. n - 1. n must not be 0, as it is the divisor; bootstrap returns on
    // empty values before it draws.
    std::size_t below(std::size_t n) {
        // The unsigned sum wraps around by definition, so the state can step on without end.
        state_ += 0x9e3779b97f4a7c15ULL;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        z ^= z >> 31;
        return static_cast<std::size_t>(z % n);  // n is small: the bias is below 2^-40
    }

  private:
    // A fixed start, with a new generator for each bootstrap call: a group's intervals depend on
    // its own values alone, not on how many groups were treated before it.
    std::uint64_t state_ = 1;
};

// Takes its own copy because the selection below reorders the values. Empty input gives NaN, which
// the outputs turn into null, "-" or an empty field.
double median_of(std::vector<double> values) {
    if (values.empty()) {
        return std::nan("");
    }
    // For {4, 1, 3, 2}, mid is 2 and the selection puts 3 there; the largest of the two values
    // before it is 2, so the median is 2.5.
    const std::size_t mid = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid),
                     values.end());
    const double high = values[mid];
    if (values.size() % 2 == 1) {
        return high;
    }
    // After nth_element nothing before `mid` is greater than `high`, so the lower middle value is
    // simply their maximum and no second selection is needed.
    const double low =
        *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid));
    return std::midpoint(low, high);
}

double mean_of(const std::vector<double>& values) {
    double sum = 0.0;
    for (const double v : values) {
        sum += v;
    }
    return values.empty() ? std::nan("") : sum / static_cast<double>(values.size());
}

// A statistic and its 95 % percentile bootstrap interval (1000 resamples).
struct estimate {
    // NaN stands for "no value" in all three, which is what a group without gaps keeps.
    double value = std::nan("");
    double low = std::nan("");
    double high = std::nan("");
};

// The mean and the median of the values, each with its bootstrap interval,
// from the same resamples. With the values sorted, a resample's median is
// the value at the median of its drawn places, which a count of the places
// gives in O(n): no resample is sorted.
std::pair<estimate, estimate> bootstrap(std::vector<double> values) {
    // `first` is the mean's estimate and `second` the median's; the caller unpacks them in that
    // order.
    std::pair<estimate, estimate> e;
    if (values.empty()) {
        return e;
    }
    // The counting below relies on this order: a smaller place must mean a value no greater. It
    // also makes the draws independent of the order in which the lines were read.
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    e.first.value = mean_of(values);
    e.second.value = median_of(values);
    constexpr int resamples = 1000;
    resampler draw;
    std::vector<double> means(resamples);
    std::vector<double> medians(resamples);
    std::vector<unsigned> count(n);
    for (int b = 0; b < resamples; ++b) {
        // The counts are reused from one resample to the next, so they must be cleared or earlier
        // draws would shift the ranks.
        std::fill(count.begin(), count.end(), 0U);
        double sum = 0.0;
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t at = draw.below(n);
            ++count[at];
            sum += values[at];
        }
        means[static_cast<std::size_t>(b)] = sum / static_cast<double>(n);
        // The places of order (n - 1) / 2 and n / 2 among the drawn ones.
        const std::size_t low_rank = (n - 1) / 2;
        const std::size_t high_rank = n / 2;
        double low = 0.0;
        double high = 0.0;
        // `seen` is the number of draws at places before `at`, so place `at` covers the ranks seen
        // .. seen + count[at] - 1. With n = 4 and counts 2, 0, 1, 1 the ranks wanted are 1 and 2:
        // place 0 covers 0 and 1 and gives `low`, place 2 covers 2 and gives `high`.
        std::size_t seen = 0;
        for (std::size_t at = 0; at < n; ++at) {
            if (count[at] == 0) {
                continue;
            }
            if (low_rank >= seen && low_rank < seen + count[at]) {
                low = values[at];
            }
            if (high_rank >= seen && high_rank < seen + count[at]) {
                high = values[at];
                // Stopping here is right because high_rank is never below low_rank: `low` has been
                // set by now, at this place or an earlier one.
                break;
            }
            seen += count[at];
        }
        medians[static_cast<std::size_t>(b)] = std::midpoint(low, high);
    }
    for (auto [stats, into] : {std::pair{&means, &e.first}, std::pair{&medians, &e.second}}) {
        std::sort(stats->begin(), stats->end());
        // Of the 1000 sorted statistics these are the indices 25 and 974: 25 are left out at each
        // end and the middle 950 span the interval.
        into->low = (*stats)[static_cast<std::size_t>(0.025 * resamples)];
        into->high = (*stats)[static_cast<std::size_t>(0.975 * resamples) - 1];
    }
    return e;
}

// A group with its derived figures. `g` points into the vector of groups, which must neither grow
// nor be reordered while rows are in use.
struct row {
    const group* g;
    estimate mean_gap;
    estimate median_gap;
    double median_walks;
    double median_seconds;
};

// JSON has no NaN or infinity, so a missing figure is written as an explicit null.
nlohmann::json number_or_null(double v) {
    return std::isfinite(v) ? nlohmann::json(v) : nlohmann::json(nullptr);
}

// `format` must take exactly one double. The text is cut at 63 characters, and a value that is not
// finite becomes "-".
std::string figure(const char* format, double v) {
    if (!std::isfinite(v)) {
        return "-";
    }
    char text[64];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

// Quotes a field only when it holds a comma, a quote or a newline, and doubles the quotes inside:
// a"b,c becomes "a""b,c".
std::string csv_field(const std::string& text) {
    if (text.find_first_of(",\"\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return quoted + "\"";
}

// The Wilcoxon signed-rank test of two configurations' final gaps on the
// seeds both ran: the differences that are not 0, ranked by their size
// (ties at their mean rank), W+ the sum of the positive ones' ranks, and
// the two-sided p of the normal approximation with the ties' correction.
nlohmann::json signed_rank(const group& a, const group& b) {
    std::vector<double> d;
    long long pairs = 0;
    for (const auto& [seed, gap] : a.gap_by_seed) {
        const auto other = b.gap_by_seed.find(seed);
        if (other != b.gap_by_seed.end()) {
            // Counts each shared seed, equal gaps included, while `d` takes the unequal ones
            // alone; the result gives both numbers as "pairs" and "nonzero".
            ++pairs;
            if (gap != other->second) {
                // The sign carries the direction: a positive difference means that `a` ended
                // farther above the optimum than `b`, so a large W+ speaks for `b`.
                d.push_back(gap - other->second);
            }
        }
    }
    std::sort(d.begin(), d.end(), [](double x, double y) { return std::fabs(x) < std::fabs(y); });
    const auto n = static_cast<double>(d.size());
    double w = 0.0;
    double ties = 0.0;
    // Each turn takes one run of equal sizes, k .. end - 1, and then jumps past it. For the
    // differences 1, -2, 2, 5 the ranks are 1, 2.5, 2.5 and 4, so w is 1 + 2.5 + 4 = 7.5 and the
    // one tie of two adds 8 - 2 = 6 to `ties`.
    for (std::size_t k = 0; k < d.size();) {
        std::size_t end = k;
        while (end < d.size() && std::fabs(d[end]) == std::fabs(d[k])) {
            ++end;
        }
        // The places k .. end - 1 count from 0, so their ranks are k + 1 .. end, and the mean of
        // such a run is that of its two ends.
        const double rank = (static_cast<double>(k + 1) + static_cast<double>(end)) / 2;
        for (std::size_t j = k; j < end; ++j) {
            w += d[j] > 0.0 ? rank : 0.0;
        }
        const auto t = static_cast<double>(end - k);
        ties += t * t * t - t;
        k = end;
    }
    nlohmann::json test = {
        {"a", a.config}, {"b", b.config}, {"pairs", pairs}, {"nonzero", d.size()}, {"w", w}};
    // For the four differences above: 4 * 5 * 9 / 24 - 6 / 48 = 7.375. The expected W+ is 4 * 5 /
    // 4 = 5, so z is 2.5 / sqrt(7.375), about 0.92.
    const double variance = n * (n + 1) * (2 * n + 1) / 24 - ties / 48;
    // Without a difference the variance is 0 and z would be 0 / 0. Configurations that agree on
    // all shared seeds, or share none, get p = 1 and no z; "pairs" tells the two cases apart.
    if (d.empty() || !(variance > 0.0)) {
        test["z"] = nullptr;
        test["p"] = d.empty() ? nlohmann::json(1.0) : nlohmann::json(nullptr);
        return test;
    }
    const double z = (w - n * (n + 1) / 4) / std::sqrt(variance);
    const boost::math::normal standard;
    test["z"] = z;
    // The complement computes the upper tail directly, which keeps small p values accurate where 1
    // - cdf would round to 0. The cap keeps rounding near z = 0 from giving a probability above 1.
    test["p"] =
        std::min(1.0, 2 * boost::math::cdf(boost::math::complement(standard, std::fabs(z))));
    return test;
}

// The page: per graph, each configuration's sorted efforts to the optimum
// and final gaps, and the signed-rank tests of every two configurations.
bool study_page(const std::string& file, const std::vector<std::string>& inputs,
                const std::vector<group>& groups,
                const std::vector<std::vector<std::string>>& cells) {
    nlohmann::json graphs = nlohmann::json::array();
    // The graphs' names in the order they first appear in `groups`, which merge_studies has
    // already sorted by job, so the page follows the study's order.
    std::vector<std::string> order;
    for (const group& g : groups) {
        if (std::find(order.begin(), order.end(), g.graph) == order.end()) {
            order.push_back(g.graph);
        }
    }
    for (const std::string& name : order) {
        std::vector<const group*> of;
        for (const group& g : groups) {
            if (g.graph == name) {
                of.push_back(&g);
            }
        }
        nlohmann::json configs = nlohmann::json::array();
        for (const group* g : of) {
            // Copies, as the groups are const here. Walks and seconds are sorted separately, so
            // equal places in the two lists need not belong to the same trial.
            std::vector<double> walks = g->walks_to_optimum;
            std::vector<double> seconds = g->seconds_to_optimum;
            std::vector<double> gaps = g->gaps;
            std::sort(walks.begin(), walks.end());
            std::sort(seconds.begin(), seconds.end());
            std::sort(gaps.begin(), gaps.end());
            configs.push_back({{"name", g->config},
                               {"trials", g->trials},
                               {"optimal", g->optimal},
                               {"walks_asked", g->walks_asked},
                               {"walks", walks},
                               {"seconds", seconds},
                               {"gaps", gaps}});
        }
        nlohmann::json tests = nlohmann::json::array();
        for (std::size_t i = 0; i < of.size(); ++i) {
            // Starting at i + 1 tests each pair once, with the earlier configuration as `a`: three
            // configurations give three tests.
            for (std::size_t j = i + 1; j < of.size(); ++j) {
                tests.push_back(signed_rank(*of[i], *of[j]));
            }
        }
        graphs.push_back({{"name", name}, {"configs", configs}, {"tests", tests}});
    }
    std::string title;
    for (const std::string& input : inputs) {
        title += (title.empty() ? "" : ", ") + input;
    }
    const nlohmann::json data = {{"graphs", graphs}, {"table", cells}};
    // With the default handler dump throws on text that is not UTF-8; here the invalid bytes are
    // replaced, so a page is still written.
    return write_study_page(file.c_str(), "study " + title,
                            data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace

// One trial line as the merge takes it: every field it reads, checked
// before any of it counts.
struct merged_line {
    std::string graph;
    std::string config;
    unsigned seed = 0;
    // Keeps the largest value when the line has no job, which leaves the group's first_job
    // unchanged.
    long long job = std::numeric_limits<long long>::max();
    long long walks_asked = 0;
    bool found = false;
    std::optional<double> length;         // when found
    std::optional<double> optimum;        // when known
    std::optional<double> optimum_after;  // walks, when the optimum was reached
    double seconds = 0.0;
    bool has_recovered = false;
    // An empty entry is an epoch the trial had but did not recover in; it counts among the epoch's
    // trials and not among its recoveries.
    std::vector<std::optional<double>> recovered;  // by epoch
};

// A whole number within [low, high] held by `j`, or nothing: a float, a
// negative or an overflowing count is no count.
template <class Int>
std::optional<Int> whole_number(const nlohmann::json& j, long long low, Int high) {
    // Must be tested first, because is_number_integer is true of unsigned numbers too. Comparing
    // as unsigned keeps a value above 2^63 - 1 from turning negative and passing the upper bound.
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        // `low` is cast only when it is positive: a negative one would become a huge unsigned
        // bound and refuse everything.
        if (v <= static_cast<std::uint64_t>(high) &&
            (low <= 0 || v >= static_cast<std::uint64_t>(low))) {
            return static_cast<Int>(v);
        }
    } else if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        // A negative value skips the unsigned comparison, where it would look enormous, and is
        // held to `low` alone.
        if (v >= low &&
            (v < 0 || static_cast<std::uint64_t>(v) <= static_cast<std::uint64_t>(high))) {
            return static_cast<Int>(v);
        }
    }
    return std::nullopt;
}

// The line read, or nothing with what is wrong with it in `why`.
std::optional<merged_line> read_merged_line(const std::string& text, std::string& why) {
    // The fields are checked in turn and the first bad one ends the reading with its name in
    // `why`. The caller gets a complete line or none, so no half-read trial reaches a group.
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
    // Null means that the key is absent, which differs from a key whose value is JSON null; the
    // checks below treat the two differently. The pointer is into `j` and lasts as long as it.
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
    // "job" and "walks_asked" may be absent and then keep their defaults, but a bad value refuses
    // the whole line.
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
    // Where no path was found the length is not looked at, whatever it holds.
    if (line.found) {
        if (length == nullptr || !length->is_number()) {
            return fail("length", "missing, or not a number, where the path was found");
        }
        line.length = length->get<double>();
    }
    const nlohmann::json* optimum = field("optimum");
    // The key must be there even when the optimum is unknown: null says so, while a missing key
    // marks the line as something other than a trial's.
    if (optimum == nullptr || !(optimum->is_null() || finite(optimum))) {
        return fail("optimum", "missing, or neither a finite number nor null");
    }
    if (!optimum->is_null()) {
        line.optimum = optimum->get<double>();
    }
    const nlohmann::json* after = field("optimum_after");
    // whole_number serves here as a check. The value itself is then read as a double, the type the
    // medians are taken in.
    if (after == nullptr || !(after->is_null() || whole_number<long long>(*after, 0, most))) {
        return fail("optimum_after", "missing, or neither a whole number 0 or more nor null");
    }
    if (!after->is_null()) {
        line.optimum_after = after->get<double>();
    }
    const nlohmann::json* seconds = field("seconds");
    // finite() also answers for a missing key, so the pointer is not followed when it is null.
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
            // Nulls are kept as empty entries so that the index stays the epoch: in [120, null,
            // 80] the 80 must remain the third epoch's.
            line.recovered.push_back(walks.is_null() ? std::nullopt
                                                     : std::optional<double>(walks.get<double>()));
        }
    }
    return line;
}

// Gathers the lines of all files into groups, sorts these, computes one row each and writes a
// single output: JSON goes before CSV, CSV before the page, the page before the console's table.
// Returns 2 when no file is given, 1 when a file cannot be opened or the page not written, 0
// otherwise.
int merge_studies(const run_options& options) {
    std::vector<group> groups;
    // Holds indices rather than pointers because `groups` may move as it grows. They are valid
    // during the reading only: the sort afterwards changes the places.
    std::map<std::pair<std::string, std::string>, std::size_t> by_name;
    // Shared by all the files, so a file given twice, or studies that overlap, add nothing the
    // second time.
    std::set<std::tuple<std::string, std::string, unsigned>> seen;
    long long duplicates = 0;
    long long skipped = 0;
    // The longest list of epochs met in any line; it sets how many epoch columns the CSV and the
    // table have.
    std::size_t epochs = 0;
    if (options.merge_files.empty()) {
        std::fputs("colony: --merge: no file given (- for standard input)\nTry 'colony --help'.\n",
                   stderr);
        return 2;
    }
    for (const std::string& file : options.merge_files) {
        std::ifstream opened;
        if (file != "-") {
            std::error_code error;
            // On some platforms a directory opens as a stream and then yields no lines, which
            // would pass for an empty study. With the error code the test does not throw; a path
            // it cannot examine goes on to the open below, which reports it.
            if (std::filesystem::is_directory(file, error)) {
                std::fprintf(stderr, "colony: --merge: '%s' is a directory, not a study's lines\n",
                             file.c_str());
                return 1;
            }
            opened.open(file);
            if (!opened) {
                std::fprintf(stderr, "colony: --merge: cannot open '%s': %s\n", file.c_str(),
                             std::strerror(errno));
                return 1;
            }
        }
        std::istream& in = file == "-" ? std::cin : opened;
        std::string text;
        // Blank lines are skipped but still numbered, so a warning names the line as an editor
        // shows it.
        for (int number = 1; std::getline(in, text); ++number) {
            if (text.empty()) {
                continue;
            }
            std::string why;
            const std::optional<merged_line> line = read_merged_line(text, why);
            if (!line) {
                // A line counts whole or not at all.
                if (++skipped <= 20) {
                    // The limit of 20 is for all files together, so that a wrong file does not
                    // flood the terminal; later bad lines are skipped without a word.
                    std::fprintf(stderr, "%s:%d: warning: not a study's trial line (%s), skipped\n",
                                 file.c_str(), number, why.c_str());
                }
                continue;
            }
            // Comes after the checks, so a broken line does not use up its seed and a good one for
            // the same trial still counts. Of several good ones the first read is kept, even if
            // the others differ.
            if (!seen.emplace(line->graph, line->config, line->seed).second) {
                ++duplicates;
                continue;
            }
            // Offers the next free index: a new key takes it and the push_back below fills that
            // place, while a known key keeps the index it has.
            const auto [it, added] =
                by_name.emplace(std::pair{line->graph, line->config}, groups.size());
            if (added) {
                group fresh;
                fresh.graph = line->graph;
                fresh.config = line->config;
                groups.push_back(std::move(fresh));
            }
            // Taken after the push_back, which may move the groups and would leave an earlier
            // reference dangling.
            group& g = groups[it->second];
            ++g.trials;
            g.walks_asked = std::max(g.walks_asked, line->walks_asked);
            g.first_job = std::min(g.first_job, line->job);
            g.found += line->found ? 1 : 0;
            if (line->optimum) {
                g.measured = true;
                const double best = *line->optimum;
                if (line->found) {
                    const double length = *line->length;
                    g.optimal += length == best ? 1 : 0;
                    if (best > 0.0) {
                        // A length of 105 against an optimum of 100 gives 5.
                        g.gaps.push_back((length - best) / best * 100.0);
                        g.gap_by_seed[line->seed] = g.gaps.back();
                    }
                }
            }
            if (line->optimum_after) {
                g.walks_to_optimum.push_back(*line->optimum_after);
                g.seconds_to_optimum.push_back(line->seconds);
            }
            if (line->has_recovered) {
                const std::vector<std::optional<double>>& r = line->recovered;
                epochs = std::max(epochs, r.size());
                // The lists grow and never shrink. After one trial with three epochs and one with
                // two, epoch_trials is 2, 2, 1.
                if (g.recovered.size() < r.size()) {
                    g.recovered.resize(r.size());
                    g.epoch_trials.resize(r.size());
                }
                for (std::size_t k = 0; k < r.size(); ++k) {
                    ++g.epoch_trials[k];
                    if (r[k]) {
                        g.recovered[k].push_back(*r[k]);
                    }
                }
            }
        }
    }
    // Said on standard error, which keeps JSON or CSV on standard output readable by a program.
    if (duplicates > 0) {
        std::fprintf(stderr,
                     "colony: warning: %lld duplicate trials (the same graph, configuration and "
                     "seed) counted once\n",
                     duplicates);
    }
    // In the study's order, whatever order an engine wrote the lines in.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const group& a, const group& b) { return a.first_job < b.first_job; });
    // Built after the sort, since each row keeps the address of its group.
    std::vector<row> rows;
    for (const group& g : groups) {
        const auto [mean_gap, median_gap] = bootstrap(g.gaps);
        rows.push_back({&g, mean_gap, median_gap, median_of(g.walks_to_optimum),
                        median_of(g.seconds_to_optimum)});
    }
    // A percentage, 3 of 8 giving 37.5, or NaN when there is nothing to divide by.
    const auto share = [](long long part, long long whole) {
        return whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole)
                         : std::nan("");
    };
    if (options.json) {
        nlohmann::json list = nlohmann::json::array();
        for (const row& r : rows) {
            const group& g = *r.g;
            // Braces holding two numbers or nulls become an array, [low, high]; nlohmann makes an
            // object only of pairs that begin with a string.
            nlohmann::json j = {
                {"graph", g.graph},
                {"config", g.config},
                {"trials", g.trials},
                {"found", g.found},
                {"optimal", g.measured ? nlohmann::json(g.optimal) : nlohmann::json(nullptr)},
                {"mean_gap_percent", number_or_null(r.mean_gap.value)},
                {"mean_gap_interval",
                 {number_or_null(r.mean_gap.low), number_or_null(r.mean_gap.high)}},
                {"median_gap_percent", number_or_null(r.median_gap.value)},
                {"median_gap_interval",
                 {number_or_null(r.median_gap.low), number_or_null(r.median_gap.high)}},
                {"median_walks_to_optimum", number_or_null(r.median_walks)},
                {"median_seconds_to_optimum", number_or_null(r.median_seconds)}};
            // "changes" is left out for a group whose lines listed no epochs, rather than given as
            // an empty list.
            if (!g.recovered.empty()) {
                nlohmann::json e = nlohmann::json::array();
                for (std::size_t k = 0; k < g.recovered.size(); ++k) {
                    e.push_back(
                        {{"trials", g.epoch_trials[k]},
                         {"recovered", g.recovered[k].size()},
                         {"median_recovered_after", number_or_null(median_of(g.recovered[k]))}});
                }
                j["changes"] = e;
            }
            list.push_back(j);
        }
        std::puts(nlohmann::json{{"rows", list}, {"duplicates", duplicates}}.dump().c_str());
        return 0;
    }
    if (options.csv) {
        std::fputs(
            "graph,config,trials,found,optimal,optimal_percent,mean_gap_percent,mean_gap_low,"
            "mean_gap_high,median_gap_percent,median_gap_low,median_gap_high,"
            "median_walks_to_optimum,median_seconds_to_optimum",
            stdout);
        for (std::size_t k = 1; k <= epochs; ++k) {
            std::printf(",epoch%zu_recovered,epoch%zu_median_walks", k, k);
        }
        std::putchar('\n');
        // A missing number is an empty field here, not figure's "-", so that the column stays
        // numeric for whoever reads the CSV.
        const auto csv_number = [](double v) { return std::isfinite(v) ? figure("%.10g", v) : ""; };
        for (const row& r : rows) {
            const group& g = *r.g;
            // The temporary strings behind these c_str() calls live until the end of the whole
            // printf statement, so the pointers are valid while it runs.
            std::printf("%s,%s,%lld,%lld,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s", csv_field(g.graph).c_str(),
                        csv_field(g.config).c_str(), g.trials, g.found,
                        g.measured ? std::to_string(g.optimal).c_str() : "",
                        csv_number(g.measured ? share(g.optimal, g.trials) : std::nan("")).c_str(),
                        csv_number(r.mean_gap.value).c_str(), csv_number(r.mean_gap.low).c_str(),
                        csv_number(r.mean_gap.high).c_str(), csv_number(r.median_gap.value).c_str(),
                        csv_number(r.median_gap.low).c_str(), csv_number(r.median_gap.high).c_str(),
                        csv_number(r.median_walks).c_str(), csv_number(r.median_seconds).c_str());
            for (std::size_t k = 0; k < epochs; ++k) {
                if (k < g.recovered.size()) {
                    std::printf(",%zu,%s", g.recovered[k].size(),
                                csv_number(median_of(g.recovered[k])).c_str());
                } else {
                    // A group with fewer epochs than the widest still writes both fields empty,
                    // which keeps each line as long as the header.
                    std::fputs(",,", stdout);
                }
            }
            std::putchar('\n');
        }
        return 0;
    }
    // The console's table, and the page's.
    std::vector<std::vector<std::string>> cells;
    // The first row is the header; the rows below must add their cells in the same order, and the
    // same table goes to the page or to the console.
    cells.push_back({"Graph", "Configuration", "Trials", "Optimal", "Mean gap (95 % CI)",
                     "Median gap (95 % CI)", "Median walks to the optimum", "Median seconds"});
    for (std::size_t k = 1; k <= epochs; ++k) {
        cells.front().push_back("Epoch " + std::to_string(k) + " recovered");
        cells.front().emplace_back("Median walks");
    }
    const auto with_interval = [](const estimate& e) {
        return std::isfinite(e.value) ? figure("%.2f %%", e.value) + " [" + figure("%.2f", e.low) +
                                            ", " + figure("%.2f", e.high) + "]"
                                      : std::string("-");
    };
    for (const row& r : rows) {
        const group& g = *r.g;
        std::vector<std::string> line = {
            g.graph,
            g.config,
            std::to_string(g.trials),
            g.measured ? figure("%.1f %%", share(g.optimal, g.trials)) : "-",
            with_interval(r.mean_gap),
            with_interval(r.median_gap),
            figure("%.10g", r.median_walks),
            figure("%.3g", r.median_seconds)};
        for (std::size_t k = 0; k < epochs; ++k) {
            const bool has = k < g.recovered.size();
            // The share is of the trials that had this epoch, not of all the group's: with
            // epoch_trials at 3 and two recoveries it shows 66.7 %, however many trials there are.
            line.push_back(
                has ? figure("%.1f %%", share(static_cast<long long>(g.recovered[k].size()),
                                              g.epoch_trials[k]))
                    : "-");
            line.push_back(has ? figure("%.10g", median_of(g.recovered[k])) : "-");
        }
        cells.push_back(std::move(line));
    }
    if (options.html_file) {
        // The page gets the groups as well as the cells, because it needs the single values and
        // the gaps by seed, which the table has already reduced.
        return study_page(*options.html_file, options.merge_files, groups, cells) ? 0 : 1;
    }
    for (std::size_t k = 0; k < cells.size(); ++k) {
        std::string text = "|";
        for (const std::string& c : cells[k]) {
            text += " " + c + " |";
        }
        std::puts(text.c_str());
        // The header is followed by a rule of one "---|" per column, which makes the output a
        // Markdown table.
        if (k == 0) {
            std::string rule = "|";
            for (std::size_t c = 0; c < cells[k].size(); ++c) {
                rule += "---|";
            }
            std::puts(rule.c_str());
        }
    }
    return 0;
}

}  // namespace colony
