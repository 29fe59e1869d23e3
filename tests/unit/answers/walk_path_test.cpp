// A variant's best walk as the path the program reports.
#include <gtest/gtest.h>

#include "answers/answers.h"
#include "network_of.h"

namespace colony {
namespace {

using fixture::network_of;

TEST(WalkPath, TheReportedCostIsTruncatedAsTheConsoleStatesCosts) {
    const network net = network_of(3, 2, {{0, 1, 1.9}, {1, 2, 1.9}});
    best_walk walk;
    walk.found = true;
    walk.nodes = {0, 1, 2};
    walk.length = 3.8;
    const colony_path path = walk_as_path(net, walk);
    EXPECT_EQ(path.cost, 2);
}

}  // namespace
}  // namespace colony
