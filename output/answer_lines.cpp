// The console lines of a run's answers beside the colony's path: the exact
// path and how the colony's compares, the best walk, the epochs of the
// changes; and the trials' lines and their summary.
#include <cmath>
#include <cstdio>

#include "output/output.h"

namespace colony {

namespace {

// A share as a percentage, "83.3%".
std::string figure_percent(double share) {
    // snprintf stops at the buffer's 31 characters and terminator, so an enormous share is cut
    // short, not written past the end.
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", 100.0 * share);
    return text;
}

}  // namespace

// The cases are tested in an order that matters: no exact path, a length out of range, no colony
// path, and only then a comparison, so both costs are known to exist when they are compared.
void print_exact(const network& net, const colony_path& colony_path, const exact_path& exact) {
    if (!exact.found) {
        std::printf("exact shortest path: none, %s\n", exact.reason.c_str());
        return;
    }
    std::fputs("exact shortest path is ", stdout);
    for (const int node : exact.nodes) {
        std::printf("[%s] ", node_label(&net, node).c_str());
    }
    std::printf("\nwith a cost of %.10g\n", exact.cost);
    // The cost is printed first, so the reader sees the "inf" that this explains. Going on would
    // be misleading: two infinite sums compare equal and would be called optimal, and their
    // difference is no number.
    if (!std::isfinite(exact.cost)) {
        std::puts(
            "its length, added in path order, leaves the range of a double: no path is "
            "measured against it");
        return;
    }
    if (!colony_path.found) {
        std::puts("the colony found no path");
        return;
    }
    // The colony's length is summed again from the network, because the cost kept in the path can
    // be a truncated one. The comparison below has no tolerance, so a difference in the last bit
    // already counts as longer or shorter.
    const double colony_cost = path_length(net, colony_path.nodes);
    if (colony_cost == exact.cost) {
        std::puts("the colony's path is optimal");
    } else if (colony_cost < exact.cost) {
        std::printf(
            "the colony's path costs %.10g, less than the shortest: it takes pairs that "
            "are no edges\n",
            colony_cost);
    } else if (exact.cost > 0.0) {
        // std::round takes halves away from zero, where printf alone would usually round them to
        // even: a gap of 2.5 prints as 3%, not 2%.
        std::printf("the colony's path costs %.10g, %.0f%% more than the shortest\n", colony_cost,
                    std::round(gap_percent(colony_cost, exact.cost)));
    } else {
        // An optimum of zero or below gives no usable percentage, so the plain difference is
        // printed: 3 against 0 reads "3 more than the shortest".
        std::printf("the colony's path costs %.10g, %.10g more than the shortest\n", colony_cost,
                    colony_cost - exact.cost);
    }
}

void print_best_walk(const best_walk& walk, const network& net) {
    if (!walk.found) {
        std::puts("no ant walked a path to the food");
        return;
    }
    std::fputs("best walk of an ant: ", stdout);
    for (std::size_t k = 0; k < walk.nodes.size(); ++k) {
        // Only the last node goes without a trailing space, so that the comma follows its bracket
        // directly.
        std::printf(k + 1 < walk.nodes.size() ? "[%s] " : "[%s]",
                    node_label(&net, walk.nodes[k]).c_str());
    }
    std::printf(", length %.10g\n", walk.length);
}

// Each line is put together from pieces. The spans may be shorter than the epochs: the size of
// recovered tells how many epochs the run reached, and an empty exact leaves just the counts.
void print_epochs(const network& net, std::span<const change_epoch> epochs,
                  std::span<const exact_path> exact, const std::vector<long long>& recovered) {
    for (std::size_t k = 0; k < epochs.size(); ++k) {
        std::size_t closed = 0;
        std::size_t lengths = 0;
        for (std::size_t c = 0; c < epochs[k].changes.size(); ++c) {
            if (!said_with_the_one_before(net, epochs[k].changes, c)) {
                (epochs[k].changes[c].length ? lengths : closed) += 1;
            }
        }
        std::printf("epoch %zu at %lld walks: %zu %s closed, %zu given a new length", k + 1,
                    epochs[k].walks, closed, closed == 1 ? "edge" : "edges", lengths);
        // This test must come before recovered[k] is read below. puts ends the line itself, hence
        // the continue past the final putchar.
        if (k >= recovered.size()) {
            std::puts("; the run ended before it");
            continue;
        }
        if (k < exact.size()) {
            // Recovery is looked at only where there is an optimum to recover. A negative entry
            // means it was not recovered, while 0 is a valid number of walks.
            if (!exact[k].optimum()) {
                std::printf("; no optimum: %s", exact[k].reason.c_str());
            } else if (recovered[k] >= 0) {
                std::printf("; optimum %.10g, recovered after %lld %s", exact[k].cost, recovered[k],
                            recovered[k] == 1 ? "walk" : "walks");
            } else {
                std::printf("; optimum %.10g, not recovered", exact[k].cost);
            }
        }
        std::putchar('\n');
    }
}

void print_trial(int i, const run_result& r, const network& net) {
    std::printf("trial %d: seed %u, lost %d, ", i + 1, r.seed, r.outcome.lost);
    if (r.path.found) {
        // The length comes from the trial's own result and the network gives only its edge rule,
        // since changes during a run can leave a path with another length than the one the trial
        // ended on.
        std::printf("found, cost %s, %zu nodes\n", cost_text(r.path, r.length, net.rule()).c_str(),
                    r.path.nodes.size());
    } else {
        std::puts("no path");
    }
}

void print_summary(const trials_summary& s, bool exact_asked, const run_parameters& params) {
    std::printf("found in %lld of %lld trials", s.found(), s.trials());
    // With no path found there are no lengths to rank, so best, median and worst are asked for
    // only here.
    if (s.found() > 0) {
        std::printf("; length best %.10g, median %.10g, worst %.10g", s.best(), s.median(),
                    s.worst());
        // A sum that overflows upwards sorts last, so testing the worst length is enough to
        // explain an "inf" among the three.
        if (!std::isfinite(s.worst())) {
            std::fputs(" (inf: the sum leaves the range of a double)", stdout);
        }
    }
    std::putchar('\n');
    // The count is checked first because at() throws for a missing key, which is the case when no
    // trial was stopped by time.
    if (params.time_limit && s.stopped().count("time") > 0) {
        std::printf("the time limit ended %lld of %lld trials\n", s.stopped().at("time"),
                    s.trials());
    }
    // A null pointer means there is no exact answer to measure against; everything below relies on
    // this return.
    const exact_path* exact = s.usual_exact();
    if (!exact_asked || exact == nullptr) {
        return;
    }
    if (s.mixed_epochs()) {
        std::puts(
            "the trials ended in different epochs: each is measured against the optimum of the "
            "last one it met");
    }
    if (!exact->found) {
        std::printf("exact shortest path: none, %s\n", exact->reason.c_str());
        return;
    }
    // The number of trials in which an ant walked a path needs no optimum, so it is still reported
    // before the return skips the gaps.
    if (!std::isfinite(exact->cost)) {
        std::printf(
            "the optimum, %.10g, leaves the range of a double: no trial is measured against it\n"
            "an ant walked a path in %lld of %lld trials\n",
            exact->cost, s.walked(), s.trials());
        return;
    }
    std::printf("the optimum, %.10g, found by %lld of %lld trials", exact->cost, s.optimal(),
                s.trials());
    if (s.gapped()) {
        std::printf("; mean gap %.1f%%", s.mean_gap());
    }
    std::putchar('\n');
    std::printf("an ant walked a path in %lld of %lld trials, the optimum in %lld", s.walked(),
                s.trials(), s.reached());
    // The medians cover the trials that reached the optimum and need at least one; the seconds are
    // added only when runs stop there.
    if (s.reached() > 0) {
        std::printf(", after a median of %.10g walks", s.median_optimum_after());
        if (params.stop_at_optimum) {
            std::printf(" and %.3g seconds", s.median_optimum_seconds());
        }
    }
    std::putchar('\n');
    // Either mean can be missing on its own and is then shown as a dash: 0.8333 and nothing give
    // "hold 83.3% of the best walks and - of the exact path".
    if (s.mean_agreement() || s.mean_exact_agreement()) {
        const auto percent = [](const std::optional<double>& v) {
            return v ? figure_percent(*v) : std::string("-");
        };
        std::printf(
            "the trails at the end hold %s of the best walks and %s of the exact path "
            "(mean agreement)\n",
            percent(s.mean_agreement()).c_str(), percent(s.mean_exact_agreement()).c_str());
    }
}

// With --exact, a line per epoch: its optimum and how many trials recovered it.
void print_epoch_summary(const trials_summary& s, const run_parameters& params,
                         std::span<const exact_path> epoch_exact) {
    // The loop follows the requested changes, not the exact paths, so an epoch without an exact
    // path still gets its line and a reason.
    for (std::size_t k = 0; k < params.changes.size(); ++k) {
        const exact_path* exact = k < epoch_exact.size() ? &epoch_exact[k] : nullptr;
        std::printf("epoch %zu at %lld walks: ", k + 1, params.changes[k].walks);
        if (exact == nullptr || !exact->optimum()) {
            std::printf("no optimum: %s\n",
                        exact != nullptr ? exact->reason.c_str() : "the food cannot be reached");
            continue;
        }
        std::printf("optimum %.10g, recovered in %lld of %lld trials", exact->cost, s.recovered(k),
                    s.trials());
        if (s.recovered(k) > 0) {
            std::printf(", after a median of %.10g walks", s.median_recovered_after(k));
        }
        std::putchar('\n');
    }
}

}  // namespace colony
