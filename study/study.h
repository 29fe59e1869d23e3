// Studies, a layer above the driver: a study file expanded into jobs and run
// here, listed for another engine or run one alone, each trial one JSON
// line; and the lines merged into the table and the page, with their
// statistics.
#pragma once

#include "driver/driver.h"

namespace colony {

// --study FILE, with --plan, --job N or neither: returns the exit status.
int run_study(const run_options& options);

// --merge FILE...: the table of the studies' trial lines; the exit status.
int merge_studies(const run_options& options);

}  // namespace colony
