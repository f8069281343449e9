/*
 * Turns an item number into a point by integer division: the quotient picks the row and the
 * remainder the place in it.
 */
#include "core/geometry/row_layout.h"

#include <cmath>

namespace Veltra::Geometry {

RowLayout::Result RowLayout::PositionsIntoRows(int count, int maximumRows, float rowWidth, float newRowVerticalOffset,
                                               std::vector<Engine::Vector3>& points) {
    points.clear();
    if (maximumRows == 0 || count <= 0) return Result::NothingToPlace;
    // 7 items in 3 rows give 2.33 rounded up, so 3 places, and the rows hold 3, 3 and 1.
    const double perRow = std::ceil(static_cast<double>(count) / maximumRows);
    if (perRow <= 0) return Result::NoPlacesPerRow;
    const int places = static_cast<int>(perRow);
    points.reserve(static_cast<std::size_t>(count));
    for (int item = 0; item < count; ++item) {
        const int row = item / places, place = item % places;
        // Dividing by the gaps, not the places, puts the last place at rowWidth: 0, 0.5 and 1 for
        // 3 places. A shorter last row keeps this spacing and starts at x 0.
        const float f = places == 1 ? 0.5f : static_cast<float>(place) / static_cast<float>(places - 1);
        points.emplace_back(f * rowWidth, newRowVerticalOffset * static_cast<float>(row), 0.0f);
    }
    return Result::Placed;
}

} // namespace Veltra::Geometry
