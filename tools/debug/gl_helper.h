#pragma once

// Debug geometry for developers, drawn through the engine's immediate-mode GL: one batch per
// call, no scene objects. Nothing in the game calls it.
//
//     GLHelper::DrawDashedLine({0, 0, 0}, {4, 0, 0}, 4, Color::Red());
//     GLHelper::DrawCircle(origin, Vector3::Up(), 1.5f, 32, Color::Green(), transform->LocalToWorldMatrix());
//
// Every batch pushes the model matrix (times `matrix` when given), draws with pass 0 of
// `material` (the default material when none or destroyed) and leaves wireframe off. With no
// material to be had the call draws nothing and changes no drawing state.
//
// Polylines follow two rules over f(u), u in [0, 1], with n = segments:
// - strip: f(0), f(k/n) twice for k = 1 … n−1, f(1): n solid segments;
// - dash: f(0), f((k − 0.25)/n) and f((k + 0.25)/n) for k = 1 … n−1, f(1): n dashes with
//   half-part gaps centred on k/n.
// With n ≤ 1 both give one solid segment f(0)–f(1).

#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/ray.h"
#include "engine/math/vector3.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace Engine {
class Camera;
class Material;
class Mesh;
class Transform;
} // namespace Engine

namespace Veltra {

enum class GLMode { LINES = 1, TRIANGLES = 4, TRIANGLE_STRIP = 5, QUADS = 7 };

class GLHelper {
public:
    using Matrix = std::optional<Engine::Matrix4x4>;
    using Vector3 = Engine::Vector3;
    using Color = Engine::Color;
    using Material = Engine::Material;
    using PointGrid = std::vector<std::vector<Vector3>>;

    static constexpr std::string_view DEFAULT_SHADER = "Hidden/Internal-Colored";
    static constexpr std::string_view DEFAULT_SHADER_OVERLAY = "Veltra/GL/Internal-Colored-Overlay";
    // The clip cube: near face (z = −1) then far face, each top-left, top-right, bottom-right, bottom-left.
    static constexpr std::array<Vector3, 8> NormalizedCorners = {
        Vector3(-1, 1, -1), Vector3(1, 1, -1), Vector3(1, -1, -1), Vector3(-1, -1, -1),
        Vector3(-1, 1, 1),  Vector3(1, 1, 1),  Vector3(1, -1, 1),  Vector3(-1, -1, 1)};

    // Made from their shaders on first use and again after being destroyed; none when the
    // shader is missing. Never chosen by the helper itself: callers pass the overlay one.
    static Material* DefaultMaterial();
    static Material* DefaultMaterialOverlay();

    // Straight segments.
    static void DrawLine(const Vector3& start, const Vector3& end, const Color& color, const Matrix& matrix = {},
                         Material* material = nullptr);
    // `alpha` replaces the colour's own alpha.
    static void DrawLine(const Vector3& start, const Vector3& end, const Color& color, float alpha,
                         const Matrix& matrix = {}, Material* material = nullptr);
    static void DrawRay(const Engine::Ray& ray, const Color& color, const Matrix& matrix = {},
                        Material* material = nullptr);
    static void DrawRay(const Engine::Ray& ray, const Color& color, float alpha, const Matrix& matrix = {},
                        Material* material = nullptr);
    static void DrawDashedLine(const Vector3& start, const Vector3& end, int segments, const Color& color,
                               const Matrix& matrix = {}, Material* material = nullptr);
    static void DrawDashedRay(const Engine::Ray& ray, int segments, const Color& color, const Matrix& matrix = {},
                              Material* material = nullptr);

    // Filled primitives.
    static void DrawQuad(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                         const Color& color, const Matrix& matrix = {}, Material* material = nullptr);
    static void DrawQuad(const Vector3& p0, const Color& c0, const Vector3& p1, const Color& c1, const Vector3& p2,
                         const Color& c2, const Vector3& p3, const Color& c3, const Matrix& matrix = {},
                         Material* material = nullptr);
    // Vertices without a mesh colour take `color`; an index naming no vertex is skipped.
    static void DrawMesh(const Engine::Mesh* mesh, const Color& color, bool wireframe = false,
                         const Matrix& matrix = {}, Material* material = nullptr);

    // Composites: every edge its own batch.
    static void DrawTransform(const Engine::Transform& t, float alpha = 1, float size = 1,
                              Material* material = nullptr);
    static void DrawWireFrustum(float fov, float nearPlane, float farPlane, float aspect, const Color& color,
                                const Matrix& matrix = {}, Material* material = nullptr);
    static void DrawWireFrustum(const Engine::Transform& t, float fov, float nearPlane, float farPlane, float aspect,
                                const Color& color, Material* material = nullptr);
    static void DrawWireFrustum(const Engine::Camera& c, const Color& color, Material* material = nullptr);
    static void DrawDashedWireFrustum(float fov, float nearPlane, float farPlane, float aspect, int segments,
                                      const Color& color, const Matrix& matrix = {}, Material* material = nullptr);
    static void DrawDashedWireFrustum(const Engine::Camera& c, int segments, const Color& color,
                                      Material* material = nullptr);
    // The frustum grown by half-extents (negative components count as 0): 20 edges.
    static void DrawExtendedWireFrustum(float fov, float nearPlane, float farPlane, float aspect,
                                        const Vector3& centerExtents, const Color& color, const Matrix& matrix = {},
                                        Material* material = nullptr);

    // Arcs in degrees, clamped to [0, 360], starting from the normal turned a quarter about x;
    // nothing is drawn with fewer than one segment.
    static void DrawArc(const Vector3& origin, const Vector3& normal, float degrees, float radius, int segments,
                        const Color& color, const Matrix& matrix = {}, Material* material = nullptr);
    static void DrawCircle(const Vector3& origin, const Vector3& normal, float radius, int segments,
                           const Color& color, const Matrix& matrix = {}, Material* material = nullptr);
    // Every dash half a step, centred in its step, so a dashed circle's seam looks like any gap.
    static void DrawDashedArc(const Vector3& origin, const Vector3& normal, float degrees, float radius,
                              int segments, const Color& color, const Matrix& matrix = {},
                              Material* material = nullptr);
    static void DrawDashedCircle(const Vector3& origin, const Vector3& normal, float radius, int segments,
                                 const Color& color, const Matrix& matrix = {}, Material* material = nullptr);
    static void DrawFilledArc(const Vector3& origin, const Vector3& normal, float degrees, float innerRadius,
                              float outerRadius, int segments, const Color& color, const Matrix& matrix = {},
                              Material* material = nullptr);

    // Bezier curves: quadratic, cubic, or of a point list's order (0 or 1 points draw nothing).
    static void DrawBezierCurve(const Vector3& p0, const Vector3& p1, const Vector3& p2, int segments,
                                const Color& color, const Matrix& matrix = {}, Material* material = nullptr);
    static void DrawBezierCurve(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                                int segments, const Color& color, const Matrix& matrix = {},
                                Material* material = nullptr);
    static void DrawBezierCurve(std::span<const Vector3> p, int segments, const Color& color,
                                const Matrix& matrix = {}, Material* material = nullptr);
    static void DrawDashedBezierCurve(const Vector3& p0, const Vector3& p1, const Vector3& p2, int segments,
                                      const Color& color, const Matrix& matrix = {}, Material* material = nullptr);
    static void DrawDashedBezierCurve(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                                      int segments, const Color& color, const Matrix& matrix = {},
                                      Material* material = nullptr);
    static void DrawDashedBezierCurve(std::span<const Vector3> p, int segments, const Color& color,
                                      const Matrix& matrix = {}, Material* material = nullptr);
    // segments × segments quads over the grid; `flipNormal` reverses their winding.
    static void DrawBezierSurface(const PointGrid& p, int segments, const Color& color, bool wireframe = false,
                                  const Matrix& matrix = {}, Material* material = nullptr, bool flipNormal = false);
    // The path of a body thrown with `initialVelocity` under `gravity` (units per second and
    // per second squared) from `startTime` to `endTime` seconds.
    static void DrawProjectileArc(const Vector3& origin, const Vector3& initialVelocity, const Vector3& gravity,
                                  float startTime, float endTime, int segments, const Color& color,
                                  const Matrix& matrix = {}, Material* material = nullptr);
    static void DrawDashedProjectileArc(const Vector3& origin, const Vector3& initialVelocity,
                                        const Vector3& gravity, float startTime, float endTime, int segments,
                                        const Color& color, const Matrix& matrix = {}, Material* material = nullptr);

    // Evaluation, `t` unclamped (de Casteljau).
    static Vector3 EvaluateBezier(const Vector3& p0, const Vector3& p1, float t);
    static Vector3 EvaluateBezier(const Vector3& p0, const Vector3& p1, const Vector3& p2, float t);
    static Vector3 EvaluateBezier(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t);
    // 0 points give the origin; the list is never changed.
    static Vector3 EvaluateBezier(std::span<const Vector3> p, float t);
    // Each row reduced at t1, then the column of those points at t0; the origin for an empty grid.
    static Vector3 EvaluateBezierSurface(const PointGrid& p, float t0, float t1);
    static void EvaluateProjectileArcParams(const Vector3& origin, const Vector3& initialVelocity,
                                            const Vector3& gravity, Vector3& xUnit, Vector3& yUnit,
                                            float& xVelocity, float& yVelocity);
    static Vector3 EvaluateProjectileArc(const Vector3& origin, const Vector3& initialVelocity,
                                         const Vector3& gravity, float t);
    static Vector3 EvaluateProjectileArc(const Vector3& xUnit, const Vector3& yUnit, float vx0, float vy0,
                                         float halfGravity, float t, const Vector3& origin = {});
    static Engine::Vector2 EvaluateProjectileArc(float vx0, float vy0, float halfGravity, float t);

    // A batch: false, with nothing opened, when no material can be had.
    static bool BeginGL(GLMode mode, const Matrix& matrix, Material* material, bool wireframe);
    static void EndGL();
};

} // namespace Veltra
