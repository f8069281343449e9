/*
 * Pins how Grids chooses rows and columns for a number of elements, either from scratch or by
 * growing a table passed in.
 */
#include "core/math/grids.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>

namespace {

using Veltra::Math::Grids;

TEST(GridsTest, TableSizesGrowAColumnThenARow) {
    struct Case {
        int elements, rows, cols;
    };
    for (Case c : {Case{0, 1, 1}, Case{1, 1, 1}, Case{2, 1, 2}, Case{3, 2, 2}, Case{4, 2, 2}, Case{5, 2, 3},
                   Case{7, 3, 3}, Case{10, 3, 4}, Case{-4, 1, 1}}) {
        int rows = -1, cols = -1;
        Grids::GetTableSize(c.elements, rows, cols);
        EXPECT_EQ(rows, c.rows) << c.elements;
        EXPECT_EQ(cols, c.cols) << c.elements;
    }
    int rows = 0, cols = 0;
    // 46340 squared is 2147395600, just too small, and 46341 squared no longer fits in an int.
    Grids::GetTableSize(2147483647, rows, cols);
    EXPECT_EQ(cols, 46341);
}

TEST(GridsTest, CalculationContinuesFromTheGivenTable) {
    struct Case {
        int elements, rows, cols, outRows, outCols;
    };
    // A square table gains a column, any other a row: 3 x 1 becomes 4 x 1, then 5 x 1. Tables
    // never shrink, and sides below 1 count as 1.
    for (Case c : {Case{5, 2, 2, 2, 3}, Case{5, 3, 1, 5, 1}, Case{4, 3, 3, 3, 3}, Case{3, -2, 0, 2, 2}}) {
        Engine::LogCapture log;
        int rows = c.rows, cols = c.cols;
        Grids::CalculateTableSize(c.elements, rows, cols);
        EXPECT_EQ(rows, c.outRows) << c.rows << " x " << c.cols;
        EXPECT_EQ(cols, c.outCols) << c.rows << " x " << c.cols;
    }
}

} // namespace
