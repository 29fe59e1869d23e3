/*
 * Checks that a matrix is created with its size and fill value, that negative counts are refused,
 * and that printing gives an exact text. Apart from the refusal test, each test gets its matrix
 * from one helper and may then overwrite single cells through data[r][c]. Printed text is captured
 * from standard output and compared as a string, so a changed blank or dash fails the test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "matrix/matrix.h"
#include "support.h"

namespace colony {
namespace {

using testing::capture_stdout;

testing::matrix_handle filled(int rows, int cols, double val) {
    testing::matrix_handle m{matrix_create(rows, cols, val)};
    // An EXPECT, since gtest's ASSERT macros can only be used in functions that return void.
    EXPECT_NE(m, nullptr);
    return m;
}

TEST(Matrix, InitSetsSizeAndEveryCell) {
    for (double val : {1.0, 0.0}) {
        testing::matrix_handle m = filled(3, 3, val);
        EXPECT_EQ(m->rows, 3);
        EXPECT_EQ(m->cols, 3);
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                EXPECT_EQ(m->data[r][c], val);
            }
        }
    }
}

TEST(Matrix, NegativeCountsAreRefusedWithoutTouchingTheSize) {
    for (auto [rows, cols] : {std::pair{-1, 3}, std::pair{2, -1}}) {
        // The sizes 7 and 9 match no argument below, so a write to either field before the refusal
        // would show.
        matrix m{7, 9, nullptr};
        EXPECT_EQ(matrix_init(&m, rows, cols, 1.0), err);
        EXPECT_EQ(m.rows, 7);
        EXPECT_EQ(m.cols, 9);
        EXPECT_EQ(m.data, nullptr);  // what was obtained has been released
    }
}

TEST(Matrix, PrintLayout) {
    testing::matrix_handle m = filled(2, 2, 1.0);
    EXPECT_EQ(capture_stdout([&] { EXPECT_EQ(matrix_print(*m), ok); }),
              "    0    1    \n"
              "    - - - - -\n"
              "0 | 1.00 1.00 \n"
              "1 | 1.00 1.00 \n");

    m = filled(2, 3, 0.0);
    // Cells are not padded to a common width: 12.00 and -1.00 take one character more and push the
    // rest of their row along.
    m->data[0][0] = 0.5;
    m->data[0][1] = 12.0;
    m->data[1][2] = -1.0;
    EXPECT_EQ(capture_stdout([&] { matrix_print(*m); }),
              "    0    1    2    \n"
              "    - - - - -\n"
              "0 | 0.50 12.00 0.00 \n"
              "1 | 0.00 0.00 -1.00 \n");
    EXPECT_EQ(m->data[0][1], 12.0);
}

TEST(Matrix, PrintEmptyMatrixGivesHeaderAndRule) {
    testing::matrix_handle m = filled(0, 0, 1.0);
    EXPECT_EQ(capture_stdout([&] { matrix_print(*m); }), "    \n    - - - - -\n");
}

TEST(Matrix, TwoDigitIndicesShiftTheLineAndTheRuleStaysFiveDashes) {
    testing::matrix_handle m = filled(12, 12, 0.0);
    const std::string out = capture_stdout([&] { matrix_print(*m); });
    const std::string header = out.substr(0, out.find('\n'));
    EXPECT_EQ(header, "    0    1    2    3    4    5    6    7    8    9    10    11    ");
    // One past the header's newline, where the rule begins.
    const std::size_t rule_start = header.size() + 1;
    EXPECT_EQ(out.substr(rule_start, out.find('\n', rule_start) - rule_start), "    - - - - -");
    // The leading newline ties the label to the start of a line.
    EXPECT_NE(out.find("\n11 | 0.00 "), std::string::npos);
}

// The printed cells must be exactly what "%0.2lf " gives, whatever the value.
TEST(Matrix, CellsMatchPrintfForAwkwardValues) {
    // 0.125 and 0.375 are exact in binary, so they are true ties (0.12 and 0.38 when rounding to
    // even); 2.675 is stored slightly below its decimal value and gives 2.67.
    const double values[] = {0.125,    0.375,     2.675,        0.005,         -0.0,
                             -0.001,   1e300,     -1e300,       1e22,          4503599627370495.5,
                             HUGE_VAL, -HUGE_VAL, std::nan(""), -std::nan(""), 5e-324,
                             0.995,    99.995};
    testing::matrix_handle m = filled(1, static_cast<int>(std::size(values)), 0.0);
    std::string expected = "    ";
    for (std::size_t i = 0; i < std::size(values); ++i) {
        expected += std::to_string(i) + "    ";
    }
    expected += "\n    - - - - -\n0 | ";
    for (std::size_t i = 0; i < std::size(values); ++i) {
        m->data[0][i] = values[i];
        // The longest cell is -1e300: a sign, 301 digits, ".00" and a blank make 306 characters,
        // plus the terminator.
        char cell[400];
        std::snprintf(cell, sizeof cell, "%0.2lf ", values[i]);
        expected += cell;
    }
    expected += "\n";
    EXPECT_EQ(capture_stdout([&] { matrix_print(*m); }), expected);
}

}  // namespace
}  // namespace colony
