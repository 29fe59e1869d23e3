// What the classic reader's files share, private to formats/: the edge lines
// it took, and the warnings about what it accepts but a user would not expect.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "network/network.h"

namespace colony::classic {

// What the reader accepts but a user would not expect, said as warnings: the
// first few of each kind with their line numbers, then how many in all.
enum oddity {
    self_loop,
    nan_length,
    infinite_length,
    short_length,
    repeated_pair,
    long_line,
    zero_length,
    negative_on_way,
    huge_length,
    oddity_kinds
};

constexpr int max_reported_oddities = 3;

// One edge line the reader took: its pair, its length, and where it stands
// (`piece` orders the pieces of a long line, which share its line number).
struct edge_line {
    int from;
    int to;
    double length;
    int line;
    int piece;
};

// One warning, with what its text needs.
struct note {
    oddity kind;
    int piece;
    int order;  // within the piece: a length's warning comes before the self-loop's
    int line;
    int from;
    int to;
    double length;
    double before;
};

// Gathers the warnings in any order; says the first few of each kind in file
// order, then how many in all.
class oddities {
  public:
    void add(const note& n);

    // Says the first warnings of each kind and the bad lines' messages
    // (each with its piece), in file order; then, unless there were bad
    // lines, how many warnings of each kind there were in all.
    void say(const char* name, std::FILE* diag,
             const std::vector<std::pair<int, std::string>>& errors) const;

  private:
    static void say_one(const note& n, std::FILE* diag);

    std::array<std::vector<note>, oddity_kinds> first_;
    std::array<int, oddity_kinds> counts_{};
};

// The stored pairs of the lines, as add_edge leaves them, in ascending order;
// the warnings go to `notes`. Each negative length that stays keeps its
// place in the file in `negatives`, for a warning once the graph is known.
// The lines are used up. (classic_pairs.cpp)
std::vector<network::pair_entry> resolve(int num, std::vector<edge_line>& lines, oddities& notes,
                                         std::vector<edge_line>* negatives = nullptr);

}  // namespace colony::classic
