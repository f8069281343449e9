/*
 * Builds a mesh for a line through the points: a flat quad per pair of neighbours, plus two
 * triangles that fill the bend to the quad before. CreateLineSegment adds five vertices per
 * segment in a fixed order, and the triangle indices in OnPopulateMesh depend on that order and
 * number. GetDrawnMesh rebuilds only when the line is marked dirty.
 */
#include "minigames/drawing/ui_line_renderer.h"

#include "engine/render/mesh.h"
#include "engine/ui/rect_transform.h"

#include <cmath>

using namespace Engine;

// Defined here, where mesh.h makes Mesh complete, as destroying the owned mesh needs.
UILineRenderer::UILineRenderer() = default;
UILineRenderer::~UILineRenderer() = default;

float UILineRenderer::RotatePointTowards(Vector2 vertex, Vector2 target) {
    // In degrees: from (0, 0) towards (0, 5) gives 90. Two equal points give 0.
    return std::atan2(target.y - vertex.y, target.x - vertex.x) * 57.29578f;
}

void UILineRenderer::CreateLineSegment(Vector3 point1, Vector3 point2, std::vector<Vector3>& vertices) const {
    Vector3 offset;
    if (center) {
        const RectTransform* rect = GetRectTransform();
        const Rect area = rect ? rect->GetRect() : Rect{};
        offset = Vector3(area.width / 2, area.height / 2, 0);
    }
    const float a = RotatePointTowards({point1.x, point1.y}, {point2.x, point2.y});
    const float b = RotatePointTowards({point2.x, point2.y}, {point1.x, point1.y});
    // (x, 0) turned by the angle about z.
    const auto turned = [](float degrees, float x) {
        const float radians = degrees / 57.29578f;
        return Vector3(x * std::cos(radians), x * std::sin(radians), 0);
    };
    const float h = thickness / 2;
    // b is a turned by 180 degrees, so a + 90 and b - 90 point the same way and both ends list the
    // same side first. From (0, 0) to (10, 0) with thickness 4 and no centring: (0, -2), (0, 2),
    // (10, -2), (10, 2), then the end's middle (10, 0).
    vertices.push_back(point1 - offset + turned(a + 90, -h));
    vertices.push_back(point1 - offset + turned(a + 90, h));
    vertices.push_back(point2 - offset + turned(b - 90, -h));
    vertices.push_back(point2 - offset + turned(b - 90, h));
    vertices.push_back(point2 - offset);
}

void UILineRenderer::OnPopulateMesh(Mesh& mesh) const {
    mesh.Clear();
    if (points.size() < 2) return;
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    vertices.reserve((points.size() - 1) * 5);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        CreateLineSegment(Vector3(points[i].x, points[i].y, 0), Vector3(points[i + 1].x, points[i + 1].y, 0), vertices);
        const int k = static_cast<int>(5 * i);
        triangles.insert(triangles.end(), {k, k + 1, k + 3, k + 3, k + 2, k});
        // Joins to the previous segment, so the first has none. For k = 5 the triangles are 5, 4,
        // 2 and 6, 4, 3: a new start corner, the old end's middle and the old end corner on the
        // same side.
        if (i > 0) triangles.insert(triangles.end(), {k, k - 1, k - 3, k + 1, k - 1, k - 2});
    }
    mesh.SetVertices(vertices);
    mesh.SetTriangles(triangles);
    mesh.RecalculateBounds();
}

const Mesh* UILineRenderer::GetDrawnMesh() const {
    // Made at the first request and then reused; the line owns it, so the returned pointer must
    // not outlive the line.
    if (!_mesh) _mesh = std::make_unique<Mesh>();
    if (_dirty) {
        OnPopulateMesh(*_mesh);
        _dirty = false;
    }
    return _mesh.get();
}
