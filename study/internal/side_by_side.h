// A study's jobs run side by side, each as the program's own --job N in a
// child process.
#pragma once

#include <functional>
#include <set>
#include <string>

#include "internal/study_file.h"
#include "internal/trial_line.h"

namespace colony {

// The study's exit status when a job was ended by a signal it did not send
// (the kernel's OOM killer, a time limit, someone's kill): said with the
// job and the signal; the trials finished are kept, and the same command
// runs the rest.
inline constexpr int killed_job_status = 3;

// Runs the jobs whose trials `done` does not hold side by side, each as
// `executable` --study `study_file` --job N in a child, their lines taken in
// as each ends (those `done` holds left out) and given to `write`, with a
// meter of the study's `total` trials. Returns the first status that is not
// 0, or 0; 130 when interrupted, killed_job_status when a job was killed. A child's standard error
// is said when it is the first of its graph (the graph's warnings, once) or when it fails. It
// starts no more jobs after a failure, and stops them all when a line cannot
// be written (`write_failed`).
int run_jobs_side_by_side(const std::string& executable, const std::string& study_file,
                          const study& s, const std::set<trial_key>& done,
                          const std::function<bool(const std::string&)>& write,
                          const bool& write_failed, int jobs_option, long long total);

}  // namespace colony
