/*
 * Lays children out in equal cells, first reporting how much room the grid wants and then placing
 * it. The horizontal calculation turns the child count and constraint into columns, the vertical
 * one into rows. SetLayoutHorizontal only sizes the children, and SetLayoutVertical places them on
 * both axes. In flexible mode the row count is read from the current width, so the width must be
 * settled before the vertical steps run.
 */
#include "engine/ui/grid_layout_group.h"

#include "engine/core/format.h"
#include "engine/core/log.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Engine {

namespace {

// Cells of `cell` with `spacing` between them that fit in `space`; at least one. Sizes that
// leave no room for a cell fit without end.
int CellsThatFit(float space, float cell, float spacing) {
    const float step = cell + spacing;
    if (!(step > 0)) return INT_MAX;
    // N cells have only N - 1 gaps, so one spacing is added to the space first: 320 wide with
    // cells of 100 and gaps of 10 gives 330 / 110 = 3. The small extra keeps rounding from losing
    // a cell that fits exactly.
    const float count = std::floor((space + spacing + 0.001f) / step);
    if (!(count >= 1)) return 1;
    // Casting a float beyond the int range is undefined, so large counts are capped before the
    // cast.
    return count >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(count);
}

// Rounds up: 7 children at 3 per row need 2 + 1 = 3 rows. Adding per - 1 before dividing would
// overflow when CellsThatFit has returned INT_MAX.
int CeilDiv(int count, int per) { return per <= 0 ? count : count / per + (count % per > 0 ? 1 : 0); }

} // namespace

void GridLayoutGroup::SetCellSize(Vector2 size) {
    // A bad size is refused and the old one kept, because one NaN would spread to every cell's
    // position. Zero and negative sizes are accepted.
    if (!std::isfinite(size.x) || !std::isfinite(size.y)) {
        Debug::LogError(format("[GridLayoutGroup] cell size must be finite, got {}", size.ToString()));
        return;
    }
    _cellSize = size;
}

void GridLayoutGroup::SetSpacing(Vector2 spacing) {
    if (!std::isfinite(spacing.x) || !std::isfinite(spacing.y)) {
        Debug::LogError(format("[GridLayoutGroup] spacing must be finite, got {}", spacing.ToString()));
        return;
    }
    _spacing = spacing;
}

void GridLayoutGroup::SetConstraintCount(int count) {
    // The count is used as a divisor and as a number of cells, so it must not fall below 1.
    if (count < 1) {
        Debug::LogWarning(format("[GridLayoutGroup] constraint count {} is raised to 1", count));
        count = 1;
    }
    _constraintCount = count;
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int count = static_cast<int>(RectChildren().size());
    int minColumns = 0, preferredColumns = 0;
    if (_constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = _constraintCount;
    } else if (_constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(count, _constraintCount);
    } else {
        minColumns = 1;
        // Prefers a grid about as wide as it is tall in cells: 10 children give a root of 3.16, so
        // 4 columns.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    const float padding = static_cast<float>(Padding().Horizontal());
    const float step = _cellSize.x + _spacing.x;
    // Each column brings a spacing, and the one after the last column is taken off again: 3
    // columns of 100 with gaps of 10 and padding 20 need 20 + 330 - 10 = 340.
    SetLayoutInputForAxis(padding + step * static_cast<float>(minColumns) - _spacing.x,
                          padding + step * static_cast<float>(preferredColumns) - _spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int count = static_cast<int>(RectChildren().size());
    int minRows = 0;
    if (_constraint == Constraint::FixedColumnCount) {
        minRows = CeilDiv(count, _constraintCount);
    } else if (_constraint == Constraint::FixedRowCount) {
        minRows = _constraintCount;
    } else {
        // Uses the width the group has now, so a stale width gives a wrong row count. With 3
        // columns fitting, 7 children need 3 rows.
        const float width = GetRectTransform()->GetRect().width;
        const int columns = CellsThatFit(width - static_cast<float>(Padding().Horizontal()), _cellSize.x, _spacing.x);
        minRows = CeilDiv(count, columns);
    }
    const float minSpace = static_cast<float>(Padding().Vertical()) +
                           (_cellSize.y + _spacing.y) * static_cast<float>(minRows) - _spacing.y;
    // Minimum and preferred height are the same, as the column count is already decided.
    SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() { SetCellsAlongAxis(0); }

void GridLayoutGroup::SetLayoutVertical() { SetCellsAlongAxis(1); }

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const auto& children = RectChildren();
    if (axis == 0) {
        // Sizes first; the places come with the vertical pass, once both sizes are known.
        for (RectTransform* child : children) {
            // With both anchors on the parent's upper left corner, the size delta is the child's
            // full size and does not stretch with the parent.
            child->SetAnchorMin({0, 1});
            child->SetAnchorMax({0, 1});
            child->SetSizeDelta(_cellSize);
        }
        return;
    }
    const int count = static_cast<int>(children.size());
    // Leaving here also keeps the upper bounds of the clamps below at 1 or more, which std::clamp
    // needs.
    if (count == 0) return;
    const Rect rect = GetRectTransform()->GetRect();
    int cellCountX = 1, cellCountY = 1;
    if (_constraint == Constraint::FixedColumnCount) {
        cellCountX = _constraintCount;
        if (count > cellCountX) cellCountY = CeilDiv(count, cellCountX);
    } else if (_constraint == Constraint::FixedRowCount) {
        cellCountY = _constraintCount;
        if (count > cellCountY) cellCountX = CeilDiv(count, cellCountY);
    } else {
        cellCountX = CellsThatFit(rect.width - static_cast<float>(Padding().Horizontal()), _cellSize.x, _spacing.x);
        cellCountY = CellsThatFit(rect.height - static_cast<float>(Padding().Vertical()), _cellSize.y, _spacing.y);
    }
    // Relies on the order of Corner: odd values are on the right, values from 2 up are at the
    // bottom. LowerRight is 3, giving 1 and 1.
    const int cornerX = static_cast<int>(_startCorner) % 2;
    const int cornerY = static_cast<int>(_startCorner) / 2;
    int cellsPerMainAxis, actualCellCountX, actualCellCountY;
    if (_startAxis == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // Trims the grid to the cells in use, so that alignment and mirroring work on the real
        // block. With room for 4 columns but only 3 children, it is 3 wide; an unlimited fit also
        // comes down to the child count.
        actualCellCountX = std::clamp(cellCountX, 1, count);
        actualCellCountY = std::clamp(cellCountY, 1, CeilDiv(count, cellsPerMainAxis));
    } else {
        cellsPerMainAxis = cellCountY;
        actualCellCountY = std::clamp(cellCountY, 1, count);
        actualCellCountX = std::clamp(cellCountX, 1, CeilDiv(count, cellsPerMainAxis));
    }
    // The block's size without padding: 4 columns of 100 with gaps of 10 take 400 + 30 = 430.
    const Vector2 requiredSpace{
        static_cast<float>(actualCellCountX) * _cellSize.x + static_cast<float>(actualCellCountX - 1) * _spacing.x,
        static_cast<float>(actualCellCountY) * _cellSize.y + static_cast<float>(actualCellCountY - 1) * _spacing.y};
    const Vector2 startOffset{GetStartOffset(0, requiredSpace.x), GetStartOffset(1, requiredSpace.y)};
    for (int i = 0; i < count; ++i) {
        int positionX, positionY;
        if (_startAxis == Axis::Horizontal) {
            // With 4 cells per row, child 5 goes to column 1 of row 1, both counted from 0.
            positionX = i % cellsPerMainAxis;
            positionY = i / cellsPerMainAxis;
        } else {
            positionX = i / cellsPerMainAxis;
            positionY = i % cellsPerMainAxis;
        }
        // Mirrors the index for a right-hand start: in 4 columns, 0 becomes 3 and 3 becomes 0.
        if (cornerX == 1) positionX = actualCellCountX - 1 - positionX;
        if (cornerY == 1) positionY = actualCellCountY - 1 - positionY;
        RectTransform* child = children[static_cast<std::size_t>(i)];
        SetChildAlongAxis(child, 0, startOffset.x + (_cellSize.x + _spacing.x) * static_cast<float>(positionX),
                          _cellSize.x);
        SetChildAlongAxis(child, 1, startOffset.y + (_cellSize.y + _spacing.y) * static_cast<float>(positionY),
                          _cellSize.y);
    }
}

} // namespace Engine
