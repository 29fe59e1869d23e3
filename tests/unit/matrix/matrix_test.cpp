// The matrix record: its size and cells, and its console layout against printf.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "files.h"
#include "matrix/matrix.h"

namespace colony {
namespace {

using fixture::capture_stdout;

matrix_handle filled(int rows, int cols, double val) {
    matrix_handle m{matrix_create(rows, cols, val)};
    EXPECT_NE(m, nullptr);
    return m;
}

TEST(Matrix, InitSetsSizeAndEveryCell) {
    for (double val : {1.0, 0.0}) {
        matrix_handle m = filled(3, 3, val);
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
        matrix m{7, 9, nullptr};
        EXPECT_EQ(matrix_init(&m, rows, cols, 1.0), err);
        EXPECT_EQ(m.rows, 7);
        EXPECT_EQ(m.cols, 9);
        EXPECT_EQ(m.data, nullptr);  // what was obtained has been released
    }
}

TEST(Matrix, PrintLayout) {
    matrix_handle m = filled(2, 2, 1.0);
    EXPECT_EQ(capture_stdout([&] { EXPECT_EQ(matrix_print(*m), ok); }),
              "    0    1    \n"
              "    - - - - -\n"
              "0 | 1.00 1.00 \n"
              "1 | 1.00 1.00 \n");

    m = filled(2, 3, 0.0);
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
    matrix_handle m = filled(0, 0, 1.0);
    EXPECT_EQ(capture_stdout([&] { matrix_print(*m); }), "    \n    - - - - -\n");
}

TEST(Matrix, TwoDigitIndicesShiftTheLineAndTheRuleStaysFiveDashes) {
    matrix_handle m = filled(12, 12, 0.0);
    const std::string out = capture_stdout([&] { matrix_print(*m); });
    const std::string header = out.substr(0, out.find('\n'));
    EXPECT_EQ(header, "    0    1    2    3    4    5    6    7    8    9    10    11    ");
    const std::size_t rule_start = header.size() + 1;
    EXPECT_EQ(out.substr(rule_start, out.find('\n', rule_start) - rule_start), "    - - - - -");
    EXPECT_NE(out.find("\n11 | 0.00 "), std::string::npos);
}

// The printed cells must be exactly what "%0.2lf " gives, whatever the value:
// every class of value, and runs of equal cells long enough to cross the
// printer's buffer.
TEST(Matrix, CellsMatchPrintfForEveryClassOfValue) {
    const double nan = std::nan("");
    const std::vector<double> values = {
        // integers and halves
        0.0, 1.0, 2.0, 10.0, 99.0, 100.0, 12345.0, 0.5, 1.5, 2.5,
        // exact ties and near-ties of the second decimal
        0.125, 0.375, 2.675, 0.005, 0.015, 1.005, 0.995, 99.995, 4503599627370495.5,
        // rounding across a power of ten
        9.995, 9.999, 99.999, 999.995, 9999.9951, 0.9999,
        // negative values and zeros
        -0.0, -0.001, -0.004, -0.005, -1.0, -9.995, -12.5, -123456.789,
        // huge and tiny values
        1e14, 999999999999999.9, 1e15, 1e22, 1e300, -1e300, 5e-324, 2.2250738585072014e-308,
        // infinities and NaN of both signs
        HUGE_VAL, -HUGE_VAL, nan, -nan};
    std::vector<double> row;
    for (std::size_t i = 0; i < values.size(); ++i) {
        row.push_back(values[i]);
        // A run of equal cells, then the same value again after another.
        for (int k = 0; k < 1 + static_cast<int>(i % 4) * 150; ++k) {
            row.push_back(values[i]);
        }
        row.push_back(values[(i + 1) % values.size()]);
        row.push_back(values[i]);
    }
    matrix_handle m = filled(1, static_cast<int>(row.size()), 0.0);
    std::string expected = "0 | ";
    for (std::size_t i = 0; i < row.size(); ++i) {
        m->data[0][i] = row[i];
        char cell[400];
        std::snprintf(cell, sizeof cell, "%0.2lf ", row[i]);
        expected += cell;
    }
    expected += "\n";
    const std::string out = capture_stdout([&] { matrix_print(*m); });
    const std::size_t body = out.find("0 | ");
    ASSERT_NE(body, std::string::npos);
    EXPECT_TRUE(out.substr(body) == expected);  // a diff of this size helps nobody
    for (std::size_t at = 0; at < expected.size(); at += 500) {
        ASSERT_EQ(out.substr(body + at, 500), expected.substr(at, 500)) << "at " << at;
    }
}

}  // namespace
}  // namespace colony
