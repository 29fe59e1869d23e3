// The one-line progress indicator a long colony run shows on a terminal.
#pragma once

#include <chrono>
#include <cstdio>

namespace colony {

// "WHAT: DONE of TOTAL (P%)", shown on `out` only when enabled (standard error
// is a terminal), once a run has lasted a second, at most ten times a second,
// and erased by finish().
class progress_meter {
  public:
    using clock = std::chrono::steady_clock;
    progress_meter(std::FILE* out, bool enabled, clock::time_point start,
                   const char* what = "ants");
    void update(long long done, long long total, clock::time_point now);
    void finish();

  private:
    std::FILE* out_;
    bool enabled_;
    const char* what_;
    clock::time_point start_;
    clock::time_point last_;
    int shown_width_ = 0;
};

}  // namespace colony
