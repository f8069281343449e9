#pragma once

#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/render/renderer.h"

#include <span>
#include <vector>

namespace Engine {

// A strip of segments through a list of points, with a width and a colour that run from the
// first point to the last.
class LineRenderer : public Renderer {
public:
    int PositionCount() const { return static_cast<int>(_positions.size()); }
    // New points start at the origin.
    void SetPositionCount(int count);
    // An index outside the list: an error and nothing changes (the zero point is returned).
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::span<const Vector3> positions);
    const std::vector<Vector3>& Positions() const { return _positions; }

    // World units.
    float StartWidth() const { return _startWidth; }
    void SetStartWidth(float width);
    float EndWidth() const { return _endWidth; }
    void SetEndWidth(float width);
    float WidthMultiplier() const { return _widthMultiplier; }
    void SetWidthMultiplier(float multiplier);
    const Color& StartColor() const { return _startColor; }
    void SetStartColor(const Color& color) { _startColor = color; }
    const Color& EndColor() const { return _endColor; }
    void SetEndColor(const Color& color) { _endColor = color; }
    // Points are world positions when set, else in the object's space.
    bool UseWorldSpace() const { return _useWorldSpace; }
    void SetUseWorldSpace(bool world) { _useWorldSpace = world; }
    // Joins the last point back to the first.
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }

    Bounds GetBounds() const override;
    Bounds GetLocalBounds() const override;
    bool Draws() const override { return _positions.size() >= 2; }
    // The point's world position.
    Vector3 WorldPosition(int index) const;

private:
    std::vector<Vector3> _positions;
    float _startWidth = 0.1f;
    float _endWidth = 0.1f;
    float _widthMultiplier = 1.0f;
    Color _startColor = Color::White();
    Color _endColor = Color::White();
    bool _useWorldSpace = true;
    bool _loop = false;
};

} // namespace Engine
