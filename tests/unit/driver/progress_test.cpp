// The progress line: shown only on a terminal, after a second, at most ten
// times a second, and wiped at the end; a timed one with its times.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "output/output.h"

namespace colony {
namespace {

// A stream in memory and, once closed, what was written to it.
class written {
  public:
    written() : out_(open_memstream(&buf_, &size_)) {}
    ~written() { std::free(buf_); }
    written(const written&) = delete;
    written& operator=(const written&) = delete;
    std::FILE* out() const { return out_; }
    std::string text() {
        std::fclose(out_);
        return std::string(buf_, size_);
    }

  private:
    char* buf_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* out_;
};

TEST(Progress, ShownOnlyWhenEnabledAfterASecondAndAtMostTenTimesASecond) {
    using namespace std::chrono_literals;
    const auto t0 = progress_meter::clock::time_point{};
    written stream;
    std::FILE* out = stream.out();
    progress_meter off(out, false, t0);
    off.update(5, 10, t0 + 5s);
    off.finish();
    progress_meter on(out, true, t0);
    on.update(1, 10, t0 + 500ms);    // too early
    on.update(5, 10, t0 + 1500ms);   // shown
    on.update(6, 10, t0 + 1550ms);   // too soon after the last one
    on.update(10, 10, t0 + 1700ms);  // shown
    on.finish();
    EXPECT_EQ(stream.text(),
              "\rants: 5 of 10 (50%)"
              "\rants: 10 of 10 (100%)"
              "\r                      \r");
}

// A timed meter says the time elapsed, what remains at the pace so far, and
// what runs now; nothing is left to estimate at the end.
TEST(Progress, ATimedMeterSaysItsTimesAndWhatRuns) {
    using namespace std::chrono_literals;
    const auto t0 = progress_meter::clock::time_point{};
    written stream;
    progress_meter meter(stream.out(), true, t0, "trials", true);
    meter.update(12, 40, t0 + 42s, "roads / mmas goal");
    meter.update(30, 40, t0 + 3723s);
    meter.update(40, 40, t0 + 4000s, "roads / acs");
    EXPECT_EQ(stream.text(),
              "\rtrials: 12 of 40 (30%), 0:42 elapsed, about 1:38 left; roads / mmas goal"
              "\rtrials: 30 of 40 (75%), 1:02:03 elapsed, about 20:41 left"
              "               "  // over the rest of the longer line before
              "\rtrials: 40 of 40 (100%), 1:06:40 elapsed; roads / acs"
              "                   ");
}

}  // namespace
}  // namespace colony
