/*
 * Finds a table with room for a number of elements by growing it one row or column at a time.
 */
#include "core/math/grids.h"

#include "engine/core/format.h"
#include "engine/core/log.h"

namespace Veltra::Math {

void Grids::GetTableSize(int elementCount, int& rows, int& cols) {
    // Starting at 1 x 1 means that a count of 0 or less still gives one cell.
    rows = 1;
    cols = 1;
    CalculateTableSize(elementCount, rows, cols);
}

void Grids::CalculateTableSize(int elementCount, int& rows, int& cols) {
    if (rows < 0 || cols < 0) {
        Engine::Debug::LogWarning(Engine::format("[Grids] a {} x {} table starts as 0 x 0", rows, cols));
        if (rows < 0) rows = 0;
        if (cols < 0) cols = 0;
    }
    // 64 bits: the product of the last step may pass the largest int.
    while (static_cast<long long>(rows) * cols < elementCount) {
        // From 1 x 1, 5 elements pass through 1 x 2 and 2 x 2 to 2 x 3, so the table stays nearly
        // square.
        if (rows == cols)
            ++cols;
        else
            ++rows;
    }
}

} // namespace Veltra::Math
