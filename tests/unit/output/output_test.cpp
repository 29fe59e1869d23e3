// The writers' own parts: numbers as people read them, and the colony's path
// on the console and in its result file, by number or by name.
#include <gtest/gtest.h>

#include <string>

#include "files.h"
#include "network/network.h"
#include "output/output.h"

namespace colony {
namespace {

// Ten significant figures, no trailing zeros, a whole number without a point.
TEST(Writers, NumbersAreWrittenAsPeopleReadThem) {
    EXPECT_EQ(number_text(11.0), "11");
    EXPECT_EQ(number_text(0.1 + 0.2), "0.3");
    EXPECT_EQ(number_text(1.0 / 3.0), "0.3333333333");
    EXPECT_EQ(number_text(-2.5), "-2.5");
    EXPECT_EQ(number_text(123456789012.0), "1.23456789e+11");
}

// The console's lines and the result file's, of a path found (by its
// numbers, then its names) and of none.
TEST(Writers, TheColonysPathIsSaidOnTheConsoleAndInItsFile) {
    fixture::scratch_dir dir;
    const std::string file = dir / "le_plus_court_chemin.txt";
    colony_path path;
    path.found = true;
    path.nodes = {0, 2, 1};
    path.cost = 7;
    EXPECT_EQ(fixture::capture_stdout([&] { print_colony_path(path); }),
              "shortest path is [0] [2] [1] \nwith a cost of 7\n\n");
    ASSERT_TRUE(write_colony_path(path, file.c_str()));
    EXPECT_EQ(fixture::read_file(file), "the shortest path is [0][2][1] with a cost of 7\n");
    const network named(3, 0, 1, {{0, 2, 3.0}, {2, 1, 4.0}}, edge_rule::positive,
                        {"Paris", "Lyon", "Dijon"});
    EXPECT_EQ(fixture::capture_stdout([&] { print_colony_path(path, &named); }),
              "shortest path is [Paris] [Dijon] [Lyon] \nwith a cost of 7\n\n");
    const colony_path none;
    EXPECT_EQ(fixture::capture_stdout([&] { print_colony_path(none); }),
              "Aucun chemin ne peut être défini\n");
}

}  // namespace
}  // namespace colony
