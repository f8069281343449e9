/*
 * Checks how points are spread over rows of a given width and spacing, and which result is
 * returned when none can be placed.
 */
#include "core/geometry/row_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Engine::Vector3;
using Veltra::Geometry::RowLayout;

TEST(RowLayoutTest, RowsFillInTurnAndSpreadAcrossTheWidth) {
    struct Case {
        int count, rows;
        std::vector<Vector3> points;
    };
    // Five in two rows need three places per row, 9.5 / 2 = 4.75 apart, and the last row fills
    // from the left. A single place per row sits in the middle, and surplus rows stay unused.
    const Case cases[] = {
        {5, 2, {{0, 0, 0}, {4.75f, 0, 0}, {9.5f, 0, 0}, {0, 4.5f, 0}, {4.75f, 4.5f, 0}}},
        {1, 2, {{4.75f, 0, 0}}},
        {2, 2, {{4.75f, 0, 0}, {4.75f, 4.5f, 0}}},
        {3, 5, {{4.75f, 0, 0}, {4.75f, 4.5f, 0}, {4.75f, 9, 0}}},
    };
    for (const Case& c : cases) {
        std::vector<Vector3> points;
        EXPECT_EQ(RowLayout::PositionsIntoRows(c.count, c.rows, 9.5f, 4.5f, points), RowLayout::Result::Placed);
        EXPECT_EQ(points, c.points) << c.count << " in " << c.rows;
    }
}

TEST(RowLayoutTest, NoRowsOrNothingToPlaceReturnsWithoutDividingByZero) {
    struct Case {
        int count, rows;
        RowLayout::Result result;
    };
    for (Case c : {Case{4, 0, RowLayout::Result::NothingToPlace}, Case{0, 2, RowLayout::Result::NothingToPlace},
                   Case{0, 0, RowLayout::Result::NothingToPlace}, Case{4, -2, RowLayout::Result::NoPlacesPerRow}}) {
        // The old point shows that the list is cleared even when nothing is placed.
        std::vector<Vector3> points{{1, 1, 1}};
        EXPECT_EQ(RowLayout::PositionsIntoRows(c.count, c.rows, 9.5f, 4.5f, points), c.result) << c.count << c.rows;
        EXPECT_TRUE(points.empty());
    }
}

} // namespace
