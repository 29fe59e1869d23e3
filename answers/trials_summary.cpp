// The trials' summary, gathered as the trials come: each measured against the
// optimum of the last epoch it met; its medians from counts. And the median
// of a list.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "answers/answers.h"

namespace colony {

// Folds finished runs into counters and value-to-count maps, so medians come later without keeping
// the runs themselves. Adding a run updates the totals first and the length and gap figures last,
// since these need a found path. The queries read the maps together with the matching totals,
// which must therefore grow in step.
double median_of(std::vector<double> values) {
    if (values.empty()) {
        return std::nan("");
    }
    const std::size_t mid = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid),
                     values.end());
    const double high = values[mid];
    if (values.size() % 2 == 1) {
        return high;
    }
    // nth_element leaves nothing greater than high before mid, so the largest value there is the
    // lower middle: 4, 1, 3, 2 gives high 3, low 2 and median 2.5.
    const double low =
        *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid));
    return std::midpoint(low, high);
}

void trials_summary::add(const run_result& r) {
    ++trials_;
    ++ended_in_[r.outcome.recovered_after.size()];
    walked_ += r.outcome.walk.found ? 1 : 0;
    // A negative value means the optimum was not reached. Both maps and reached_ grow together
    // here, because reached_ is the total passed for either median.
    if (r.outcome.optimum_after >= 0) {
        ++optimum_walks_[r.outcome.optimum_after];
        ++reached_;
        ++optimum_seconds_[r.seconds];
    }
    ++stopped_[run_end_name(r.stopped)];
    agreement_.add(r.agreement);
    exact_agreement_.add(r.exact_agreement);
    const std::vector<long long>& recovered = r.outcome.recovered_after;
    // Runs may differ in their number of entries; the list only grows, so earlier counts stay.
    if (recovered_.size() < recovered.size()) {
        recovered_.resize(recovered.size());
    }
    for (std::size_t k = 0; k < recovered.size(); ++k) {
        if (recovered[k] >= 0) {
            ++recovered_[k][recovered[k]];
        }
    }
    if (!r.path.found) {
        return;
    }
    ++found_;
    const double length = r.length;
    ++lengths_[length];
    // An optimum that overflows is no measure: nothing is counted against it.
    const exact_path* exact = exact_.of(r);
    if (exact != nullptr && exact->found && std::isfinite(exact->cost)) {
        optimal_ += length == exact->cost ? 1 : 0;
        // An optimum of zero can still be matched, but a percentage of it has no meaning, so
        // gapped_ counts apart from optimal_.
        if (exact->cost > 0.0) {
            gaps_ += gap_percent(length, exact->cost);
            ++gapped_;
        }
    }
}

const exact_path* trials_summary::usual_exact() const {
    std::size_t usual = 0;
    long long most = -1;
    for (const auto& [met, count] : ended_in_) {
        // With >=, a tie goes to the entry visited later; before any run, usual stays 0.
        if (count >= most) {
            usual = met;
            most = count;
        }
    }
    return exact_.after(usual);
}

long long trials_summary::recovered(std::size_t k) const {
    long long n = 0;
    for (const auto& [walks, count] : k < recovered_.size() ? recovered_[k] : no_walks_) {
        n += count;
    }
    return n;
}

double trials_summary::median_optimum_after() const {
    return median_of_counted(optimum_walks_, reached_);
}

double trials_summary::median_optimum_seconds() const {
    return median_of_counted(optimum_seconds_, reached_);
}

double trials_summary::median_recovered_after(std::size_t k) const {
    return k < recovered_.size() ? median_of_counted(recovered_[k], recovered(k)) : 0.0;
}

double trials_summary::median() const {
    return median_of_counted(lengths_, found_);
}

}  // namespace colony
