// The option table against what is written from it elsewhere: the manual's
// table of options, and the bounds the help and the manual state.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "internal/options.h"

namespace colony {
namespace {

// The manual's table of options: from its header row to the first line that
// is not a row.
std::string manual_table() {
    std::ifstream in(COLONY_MANUAL);
    std::stringstream text;
    text << in.rdbuf();
    const std::string manual = text.str();
    const std::size_t start = manual.find("| Option | Effect |\n");
    if (start == std::string::npos) {
        return "";
    }
    std::size_t end = start;
    while (end < manual.size() && manual[end] == '|') {
        end = manual.find('\n', end) + 1;
    }
    return manual.substr(start, end - start);
}

TEST(OptionTable, TheManualsTableIsTheProgramsOwn) {
    EXPECT_EQ(manual_table(), option_table_markdown());
}

// Every option with bounds states them in the manual as its value rule reads
// them: a value just outside is refused, the ends of a closed range taken.
TEST(OptionTable, TheBoundsAreStatedAsTheyAreRead) {
    const std::string manual = option_table_markdown();
    for (const option_row& row : option_table()) {
        if (row.bounds.low == row.bounds.high) {
            continue;
        }
        SCOPED_TRACE(row.names);
        const std::string bounds = range_text(row.bounds);
        EXPECT_NE(manual.find(bounds), std::string::npos);
        const range below{row.bounds.low - 1, row.bounds.low - 1};
        const range above{row.bounds.high + 1, row.bounds.high + 1};
        for (const range& out : {below, above}) {
            const std::string text = number_text(out.low);
            run_options options;
            EXPECT_THROW(row.apply(row, text, options), usage_error) << text;
        }
        if (!row.bounds.open) {
            for (const double in : {row.bounds.low, row.bounds.high}) {
                run_options options;
                EXPECT_NO_THROW(row.apply(row, number_text(in), options)) << in;
            }
        }
    }
}

}  // namespace
}  // namespace colony
