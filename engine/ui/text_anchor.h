#pragma once

namespace Engine {

// Where content sits in a rectangle: rows top to bottom, columns left to right.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// 0 left, 0.5 centre, 1 right.
constexpr float HorizontalAlignment(TextAnchor anchor) { return static_cast<int>(anchor) % 3 * 0.5f; }
// 0 top, 0.5 middle, 1 bottom.
constexpr float VerticalAlignmentFromTop(TextAnchor anchor) { return static_cast<int>(anchor) / 3 * 0.5f; }

} // namespace Engine
