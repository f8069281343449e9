#pragma once

namespace Veltra::Math {

// Near-square tables for a number of elements, growing 1x1, 1x2, 2x2, 2x3, 3x3, ...: a column
// is added while rows and columns are equal, else a row.
struct Grids {
    // The smallest such table that holds the elements (1 x 1 for none).
    static void GetTableSize(int elementCount, int& rows, int& cols);
    // The same growth from the given table (negative sizes count as 0, with a warning).
    static void CalculateTableSize(int elementCount, int& rows, int& cols);
};

} // namespace Veltra::Math
