// A study's trial line as the merge reads it back: every field it reads,
// checked before any of it counts.
#pragma once

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace colony {

// One trial line as the merge takes it.
struct merged_line {
    std::string graph;
    std::string config;
    unsigned seed = 0;
    long long job = std::numeric_limits<long long>::max();
    long long walks_asked = 0;
    bool found = false;
    std::optional<double> length;         // when found
    std::optional<double> optimum;        // when known
    std::optional<double> optimum_after;  // walks, when the optimum was reached
    double seconds = 0.0;
    bool has_recovered = false;
    std::vector<std::optional<double>> recovered;  // by epoch
};

// The line read, or nothing with what is wrong with it in `why` ("seconds:
// missing, or not a number 0 or more").
std::optional<merged_line> read_merged_line(const std::string& text, std::string& why);

}  // namespace colony
