// The trails' agreement along a path: each node's strongest open edge against
// the path's next hop, ties and closed edges included.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "answers/answers.h"
#include "network_of.h"

namespace colony {
namespace {

using fixture::network_of;

TEST(Agreement, TheStrongestEdgeOfEachNodeAgainstTheNextHop) {
    // 0 -> 1 -> 3 and 0 -> 2 -> 3, the food at 3; 1 and 2 have one edge each.
    struct level {
        int from, to;
        double value;
    };
    const struct {
        const char* what;
        std::vector<level> levels;
        std::vector<int> path;
        bool close_0_1;
        std::optional<double> agreement;
    } cases[] = {
        {"the strongest edge is the path's", {{0, 1, 2.0}, {0, 2, 1.0}}, {0, 1, 3}, false, 1.0},
        {"the other way at the anthill", {{0, 1, 2.0}, {0, 2, 1.0}}, {0, 2, 3}, false, 0.5},
        {"a tie agrees with neither", {{0, 1, 2.0}, {0, 2, 2.0}}, {0, 1, 3}, false, 0.5},
        {"a closed edge does not count", {{0, 1, 9.0}, {0, 2, 1.0}}, {0, 2, 3}, true, 1.0},
        {"a path of one node says nothing", {}, {0}, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        network net = network_of(4, 3, {{0, 1, 1}, {0, 2, 1}, {1, 3, 1}, {2, 3, 1}});
        if (c.close_0_1) {
            net.change_edges({{net.find_edge(0, 1), std::nullopt}});
        }
        run_state state(net, 1);
        for (const level& l : c.levels) {
            state.levels()[net.find_edge(l.from, l.to)] = l.value;
        }
        EXPECT_EQ(trail_agreement(state, c.path), c.agreement);
    }
}

}  // namespace
}  // namespace colony
