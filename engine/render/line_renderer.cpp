#include "engine/render/line_renderer.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool ValidWidth(float width, const char* what) {
    if (width >= 0 && std::isfinite(width)) return true;
    Debug::LogError(format("[LineRenderer] {} must be zero or more, not {}", what, width));
    return false;
}
} // namespace

void LineRenderer::SetPositionCount(int count) {
    if (count < 0) {
        Debug::LogError(format("[LineRenderer] a line cannot have {} points", count));
        return;
    }
    _positions.resize(static_cast<std::size_t>(count));
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= PositionCount()) {
        Debug::LogError(format("[LineRenderer] point {} is outside the {} points of '{}'", index, PositionCount(), GetName()));
        return;
    }
    if (!Finite(position)) {
        Debug::LogError("[LineRenderer] the point is not a number");
        return;
    }
    _positions[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) {
        Debug::LogError(format("[LineRenderer] point {} is outside the {} points of '{}'", index, PositionCount(), GetName()));
        return Vector3::Zero();
    }
    return _positions[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPositions(std::span<const Vector3> positions) {
    for (const Vector3& p : positions)
        if (!Finite(p)) {
            Debug::LogError("[LineRenderer] a point is not a number; the line is unchanged");
            return;
        }
    _positions.assign(positions.begin(), positions.end());
}

void LineRenderer::SetStartWidth(float width) {
    if (ValidWidth(width, "the start width")) _startWidth = width;
}
void LineRenderer::SetEndWidth(float width) {
    if (ValidWidth(width, "the end width")) _endWidth = width;
}
void LineRenderer::SetWidthMultiplier(float multiplier) {
    if (ValidWidth(multiplier, "the width multiplier")) _widthMultiplier = multiplier;
}

Vector3 LineRenderer::WorldPosition(int index) const {
    const Vector3& p = _positions[static_cast<std::size_t>(index)];
    const Transform* transform = GetTransform();
    return _useWorldSpace || !transform ? p : transform->TransformPoint(p);
}

Bounds LineRenderer::GetBounds() const {
    if (_positions.empty()) return Bounds(GetTransform() ? GetTransform()->Position() : Vector3::Zero(), Vector3::Zero());
    Bounds bounds(WorldPosition(0), Vector3::Zero());
    for (int i = 1; i < PositionCount(); ++i) bounds.Encapsulate(WorldPosition(i));
    bounds.Expand(std::max(_startWidth, _endWidth) * _widthMultiplier);
    return bounds;
}

Bounds LineRenderer::GetLocalBounds() const {
    if (_positions.empty()) return Bounds();
    // In world space the points are already placed: express the box in the object's space.
    const Transform* transform = GetTransform();
    auto local = [&](std::size_t i) {
        return _useWorldSpace && transform ? transform->InverseTransformPoint(_positions[i]) : _positions[i];
    };
    Bounds bounds(local(0), Vector3::Zero());
    for (std::size_t i = 1; i < _positions.size(); ++i) bounds.Encapsulate(local(i));
    bounds.Expand(std::max(_startWidth, _endWidth) * _widthMultiplier);
    return bounds;
}

} // namespace Engine
