/*
 * Describes axis-aligned rectangles by a corner and a size, once in floats and once in whole
 * cells. The max edges are derived from that pair on each call, so the setters, the containment
 * and overlap tests and the float version's coordinate mapping work from the same four numbers.
 * The tests expect sizes of zero or more.
 */
#pragma once

#include "engine/math/vector2.h"
#include "engine/math/vector_int.h"

namespace Engine {

// Axis-aligned rectangle from its minimum corner (x, y) with Y up. Contains is half-open:
// the min edges are inside, the max edges are not, so tiled rects never share a point.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
    constexpr Rect(const Vector2& position, const Vector2& size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    // Corners (1, 2) and (4, 6) store a size of (3, 4). Swapped corners give a negative size, and
    // Contains is then false for every point.
    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    constexpr float XMin() const { return x; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMin() const { return y; }
    constexpr float YMax() const { return y + height; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Position() const { return {x, y}; }
    constexpr Vector2 Min() const { return {XMin(), YMin()}; }
    constexpr Vector2 Max() const { return {XMax(), YMax()}; }

    // Moving one edge keeps the opposite edge in place.
    constexpr void SetXMin(float value) { width = XMax() - value, x = value; }
    constexpr void SetXMax(float value) { width = value - x; }
    // Height goes first because YMax() still needs the old y. With y 2 and height 3, setting 1
    // gives height 4 and y 1, and the top stays at 5.
    constexpr void SetYMin(float value) { height = YMax() - value, y = value; }
    constexpr void SetYMax(float value) { height = value - y; }
    // Resizes the rect, unlike SetPosition, which moves it whole.
    constexpr void SetMin(const Vector2& value) { SetXMin(value.x), SetYMin(value.y); }
    constexpr void SetMax(const Vector2& value) { SetXMax(value.x), SetYMax(value.y); }
    // Keeps the size.
    constexpr void SetCenter(const Vector2& value) { x = value.x - width * 0.5f, y = value.y - height * 0.5f; }
    constexpr void SetPosition(const Vector2& value) { x = value.x, y = value.y; }
    // Keeps the minimum corner.
    constexpr void SetSize(const Vector2& value) { width = value.x, height = value.y; }

    constexpr bool Contains(const Vector2& point) const {
        return point.x >= XMin() && point.x < XMax() && point.y >= YMin() && point.y < YMax();
    }
    // Touching edges do not overlap.
    constexpr bool Overlaps(const Rect& other) const {
        // An empty rect strictly inside the other passes this test, although Contains finds no
        // point in it.
        return other.XMax() > XMin() && other.XMin() < XMax() && other.YMax() > YMin() && other.YMin() < YMax();
    }
    // (0,0) is the min corner and (1,1) the max corner; inputs are clamped to 0..1.
    static constexpr Vector2 NormalizedToPoint(const Rect& rect, const Vector2& normalized) {
        // For a rect at (10, 20) of size (4, 8), (0.5, 0.25) gives (12, 22).
        return {Mathf::Lerp(rect.XMin(), rect.XMax(), normalized.x), Mathf::Lerp(rect.YMin(), rect.YMax(), normalized.y)};
    }
    // Reverses NormalizedToPoint: in a rect at (10, 20) of size (4, 8), (12, 22) gives (0.5,
    // 0.25).
    static constexpr Vector2 PointToNormalized(const Rect& rect, const Vector2& point) {
        return {Mathf::InverseLerp(rect.XMin(), rect.XMax(), point.x),
                Mathf::InverseLerp(rect.YMin(), rect.YMax(), point.y)};
    }

    friend constexpr bool operator==(const Rect& a, const Rect& b) {
        // Exact float comparison, so rects that reach the same edges by different sums can differ.
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
};

// Integer rectangle of cells; Contains is half-open like Rect.
struct RectInt {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr RectInt() = default;
    constexpr RectInt(int x, int y, int width, int height) : x(x), y(y), width(width), height(height) {}
    constexpr RectInt(const Vector2Int& position, const Vector2Int& size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    constexpr int XMin() const { return x; }
    // One past the last cell: x 2 and width 3 cover cells 2, 3 and 4, and this is 5. The sum must
    // fit in an int.
    constexpr int XMax() const { return x + width; }
    constexpr int YMin() const { return y; }
    constexpr int YMax() const { return y + height; }
    constexpr Vector2Int Position() const { return {x, y}; }
    constexpr Vector2Int Size() const { return {width, height}; }
    constexpr Vector2Int Min() const { return {XMin(), YMin()}; }
    constexpr Vector2Int Max() const { return {XMax(), YMax()}; }

    constexpr bool Contains(const Vector2Int& point) const {
        return point.x >= XMin() && point.x < XMax() && point.y >= YMin() && point.y < YMax();
    }
    // Neighbours don't overlap: with columns 0 to 1 and 2 to 3, the first XMax and the second XMin
    // are both 2.
    constexpr bool Overlaps(const RectInt& other) const {
        return other.XMax() > XMin() && other.XMin() < XMax() && other.YMax() > YMin() && other.YMin() < YMax();
    }

    friend constexpr bool operator==(const RectInt& a, const RectInt& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
};

} // namespace Engine
