#pragma once

#include "engine/math/vector3.h"

#include <vector>

namespace Veltra::Geometry {

// Lays a number of items out in rows of equal length (the count divided by the rows, rounded
// up, per row), row 0 first, each row spread evenly from x 0 to rowWidth and each next row
// newRowVerticalOffset higher; a row of one place puts it in the middle. The points are in
// the space of the rows' origin.
struct RowLayout {
    enum class Result {
        Placed,
        // maximumRows is 0 or there is nothing to place.
        NothingToPlace,
        // The rows give no place per row (a negative row count).
        NoPlacesPerRow,
    };

    // Leaves `points` empty unless the items were placed; never divides by zero.
    static Result PositionsIntoRows(int count, int maximumRows, float rowWidth, float newRowVerticalOffset,
                                    std::vector<Engine::Vector3>& points);
};

} // namespace Veltra::Geometry
