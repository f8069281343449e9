#pragma once

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/render/material.h" // graphic.h needs it complete
#include "engine/ui/graphic.h"

#include <memory>
#include <vector>

namespace Engine {
class Mesh;
}

// A UI graphic that draws a polyline as a band of triangles `thickness` wide. After changing
// `points` or `thickness`, mark it dirty so the next drawing rebuilds the mesh:
//
//     line->points.push_back(point);
//     line->SetAllDirty();
class UILineRenderer : public Engine::Graphic {
public:
    UILineRenderer();
    ~UILineRenderer() override;

    // In the graphic's local space, reference pixels.
    std::vector<Engine::Vector2> points;
    // Width of the band, reference pixels.
    float thickness = 10;
    // Subtracts half the rectangle's size from every point: with a centred pivot, points count
    // from the lower left corner.
    bool center = true;

    void SetAllDirty() { _dirty = true; }
    // Fills `mesh` afresh: five vertices a segment, two triangles for it and two that close
    // the gap at its join with the previous one. Fewer than two points leave it empty.
    void OnPopulateMesh(Engine::Mesh& mesh) const;
    const Engine::Mesh* GetDrawnMesh() const override;

private:
    void CreateLineSegment(Engine::Vector3 point1, Engine::Vector3 point2, std::vector<Engine::Vector3>& vertices) const;
    // Degrees from the x axis of the direction from `vertex` to `target`.
    static float RotatePointTowards(Engine::Vector2 vertex, Engine::Vector2 target);

    mutable std::unique_ptr<Engine::Mesh> _mesh;
    mutable bool _dirty = true;
};

namespace FishingMinigame {

// The fishing line: the same graphic as the drawing's strokes.
class UILineRenderer : public ::UILineRenderer {};

} // namespace FishingMinigame
