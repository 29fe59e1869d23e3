// The goal's bounds of a run, found before its colony (run_bounds.cpp).
#pragma once

#include <optional>
#include <vector>

#include "internal/changes.h"

namespace colony {

// The goal's bounds, when the method weighs its moves by them, into `bounds`
// and the parameters; under changes they hold for every epoch, and a run
// that restarts or learns is given each epoch's own too (in `epoch_bounds`,
// which the parameters point into). False, said, when memory ran out.
bool find_bounds(const network& net, const run_changes* changes, const run_options& options,
                 run_parameters& params, std::optional<goal_bounds>& bounds,
                 std::vector<std::vector<double>>& epoch_bounds);

}  // namespace colony
