// The progress line: shown only on a terminal, after a second, at most ten
// times a second, and wiped at the end.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "output/output.h"

namespace colony {
namespace {

TEST(Progress, ShownOnlyWhenEnabledAfterASecondAndAtMostTenTimesASecond) {
    using namespace std::chrono_literals;
    const auto t0 = progress_meter::clock::time_point{};
    char* buf = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buf, &size);
    progress_meter off(out, false, t0);
    off.update(5, 10, t0 + 5s);
    off.finish();
    progress_meter on(out, true, t0);
    on.update(1, 10, t0 + 500ms);    // too early
    on.update(5, 10, t0 + 1500ms);   // shown
    on.update(6, 10, t0 + 1550ms);   // too soon after the last one
    on.update(10, 10, t0 + 1700ms);  // shown
    on.finish();
    std::fclose(out);
    EXPECT_EQ(std::string(buf, size),
              "\rants: 5 of 10 (50%)"
              "\rants: 10 of 10 (100%)"
              "\r                      \r");
    std::free(buf);
}

}  // namespace
}  // namespace colony
