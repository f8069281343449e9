/*
 * Draws debug shapes in immediate mode: lines, quads, meshes, frustums, arcs, Bezier curves and
 * surfaces, and projectile paths. Each batch runs from a successful BeginGL, through colour and
 * vertices, to EndGL; when BeginGL fails the shape is skipped. Lines and curves share one polyline
 * routine that takes a function from 0..1 to a point and emits it solid or dashed, while frustums
 * are built from separate line batches. The evaluation functions at the end hold the curve
 * mathematics and draw nothing, so they can be used alone.
 */
#include "tools/debug/gl_helper.h"

#include "engine/assets/asset.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/math/vector2.h"
#include "engine/render/camera.h"
#include "engine/render/gl.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Veltra {

using Engine::GL;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// Vectors no longer than this count as having no direction.
constexpr float kSmallLength = 0.00001f;

// The handles are weak, so a destroyed material reads as null and Cached builds a new one.
struct DefaultMaterials {
    Engine::Weak<Engine::Material> plain;
    Engine::Weak<Engine::Material> overlay;
};

// Returns the live material or creates and remembers one. A missing shader gives null and leaves
// the cache as it was, so the next call looks for the shader again.
Engine::Material* Cached(Engine::Weak<Engine::Material>& cache, std::string_view shader) {
    if (Engine::Material* live = cache.Get()) return live;
    if (!GL::ShaderExists(shader)) return nullptr;
    Engine::Material* made = Engine::Assets::Create<Engine::Material>(shader, shader);
    cache = made;
    return made;
}

// Avoids dividing by a length near zero. Callers get a zero vector instead, which makes an arc
// with no normal collapse onto its origin.
Vector3 NormalizedOrZero(const Vector3& v) {
    const float length = v.Magnitude();
    return length > kSmallLength ? v / length : Vector3();
}

// t is not clamped, so values outside 0..1 extrapolate. At t = 1 rounding can miss b slightly,
// which is why the curve functions below return their end points directly.
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

// The strip and dash rules over f, without the batch.
template <typename F> void EmitStrip(int segments, const F& f) {
    // A line list takes vertices in pairs, so each inner point is sent twice, as the end of one
    // piece and the start of the next. With 3 segments that is f(0), f(1/3) twice, f(2/3) twice
    // and f(1). A count below 2 gives one straight line.
    GL::Vertex(f(0.0f));
    const float n = static_cast<float>(segments);
    for (int k = 1; k < segments; ++k) {
        const Vector3 point = f(static_cast<float>(k) / n);
        GL::Vertex(point);
        GL::Vertex(point);
    }
    GL::Vertex(f(1.0f));
}

// Leaves a gap half a segment wide around each inner division. With 4 segments the dashes run 0 to
// 0.1875, 0.3125 to 0.4375, 0.5625 to 0.6875 and 0.8125 to 1, so both ends are always drawn and
// the end dashes are longer. A count below 2 gives one solid line.
template <typename F> void EmitDashes(int segments, const F& f) {
    GL::Vertex(f(0.0f));
    const float n = static_cast<float>(segments);
    for (int k = 1; k < segments; ++k) {
        GL::Vertex(f((static_cast<float>(k) - 0.25f) / n));
        GL::Vertex(f((static_cast<float>(k) + 0.25f) / n));
    }
    GL::Vertex(f(1.0f));
}

// f is called between BeginGL and EndGL, so it must only compute points and not start a batch of
// its own.
template <typename F>
void DrawPolyline(bool dashed, int segments, const F& f, const Engine::Color& color, const GLHelper::Matrix& matrix,
                  Engine::Material* material) {
    // A false result means that no matrix was pushed and no batch begun, so EndGL must not run.
    if (!GLHelper::BeginGL(GLMode::LINES, matrix, material, true)) return;
    GL::Color(color);
    if (dashed)
        EmitDashes(segments, f);
    else
        EmitStrip(segments, f);
    GLHelper::EndGL();
}

// Corner (sx, sy, sz) of the clip cube on the frustum opening along +z.
std::array<Vector3, 8> FrustumCorners(float fov, float nearPlane, float farPlane, float aspect) {
    // fov is the full vertical angle in degrees. With fov 90 and aspect 2 the tangent is 1, so at
    // distance 1 the corners lie at x = ±2 and y = ±1.
    const float tanHalf = std::tan(fov * 0.5f * std::numbers::pi_v<float> / 180.0f);
    std::array<Vector3, 8> corners;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Vector3& s = GLHelper::NormalizedCorners[i];
        // The sign of z picks the plane, and the distance also scales x and y, which makes the
        // sides spread out from the origin.
        const float d = s.z < 0 ? nearPlane : farPlane;
        corners[i] = Vector3(s.x * d * tanHalf * aspect, s.y * d * tanHalf, d);
    }
    return corners;
}

// Treats corners 0 to 3 and 4 to 7 as two matching rings and draws twelve edges: both rings and
// the four lines joining them. Each edge is its own batch.
void DrawFrustumEdges(const std::array<Vector3, 8>& corners, bool dashed, int segments, const Engine::Color& color,
                      const GLHelper::Matrix& matrix, Engine::Material* material) {
    const auto edge = [&](int a, int b) {
        if (dashed)
            GLHelper::DrawDashedLine(corners[a], corners[b], segments, color, matrix, material);
        else
            GLHelper::DrawLine(corners[a], corners[b], color, matrix, material);
    };
    for (int i = 0; i < 4; ++i) {
        // Wraps from 3 back to 0 so that the last edge closes the ring.
        const int j = (i + 1) % 4;
        edge(i, j);
        edge(4 + i, 4 + j);
        edge(i, 4 + i);
    }
}

// The point at `degrees` on a circle of `radius` about unit axis k, from start direction d.
Vector3 ArcPoint(const Vector3& origin, const Vector3& k, const Vector3& d, float radius, float degrees) {
    const float a = degrees * std::numbers::pi_v<float> / 180.0f;
    const float cosA = std::cos(a);
    // Rodrigues' rotation formula. The last term keeps the part of d that lies along k, which the
    // turn does not change.
    const Vector3 turned =
        d * cosA + Vector3::Cross(k, d) * std::sin(a) + k * (Vector3::Dot(k, d) * (1 - cosA));
    return origin + turned * radius;
}

// The shared set-up of an arc: unit axis, unit start direction, and the angles in degrees, with
// step being the part of sweep that one segment covers.
struct ArcFrame {
    Vector3 axis;
    Vector3 start;
    float step;
    float sweep;
};

// segments must be at least 1 because the sweep is divided by it; the arc functions check this
// first. A request for 400 degrees in 8 segments becomes a sweep of 360 and a step of 45. A normal
// of (0, 1, 0) starts the arc at (0, 0, 1).
ArcFrame MakeArcFrame(const Vector3& normal, float degrees, int segments) {
    const float sweep = std::clamp(degrees, 0.0f, 360.0f);
    return {NormalizedOrZero(normal), NormalizedOrZero(Vector3(normal.x, -normal.z, normal.y)),
            sweep / static_cast<float>(segments), sweep};
}

} // namespace

Engine::Material* GLHelper::DefaultMaterial() {
    return Cached(Engine::Runtime::RunState<DefaultMaterials>().plain, DEFAULT_SHADER);
}

// BeginGL does not fall back to this material; a caller that wants it has to pass it in.
Engine::Material* GLHelper::DefaultMaterialOverlay() {
    return Cached(Engine::Runtime::RunState<DefaultMaterials>().overlay, DEFAULT_SHADER_OVERLAY);
}

// Opens a batch. On true the caller owes exactly one EndGL; on false nothing has been pushed or
// begun. The material pass is set up first so that a failure needs no undoing.
bool GLHelper::BeginGL(GLMode mode, const Matrix& matrix, Material* material, bool wireframe) {
    // A destroyed material is treated like none at all and replaced by the default.
    Material* use = material && !material->IsDestroyed() ? material : DefaultMaterial();
    if (!use || !GL::SetPass(*use, 0)) return false;
    GL::PushMatrix();
    // Without a matrix the vertices go through whatever transform is already current.
    if (matrix) GL::MultMatrix(*matrix);
    GL::SetWireframe(wireframe);
    GL::Begin(static_cast<int>(mode));
    return true;
}

// Closes what BeginGL opened: the batch ends before the matrix pushed for it is popped.
void GLHelper::EndGL() {
    GL::End();
    GL::PopMatrix();
    // An empty batch after the real one, so the wireframe switch below cannot reach back into it.
    GL::PushMatrix();
    GL::Begin(GL::kLines);
    GL::End();
    GL::PopMatrix();
    // Wireframe is always switched off here, not put back to the value it had before BeginGL.
    GL::SetWireframe(false);
}

void GLHelper::DrawLine(const Vector3& start, const Vector3& end, const Color& color, const Matrix& matrix,
                        Material* material) {
    if (!BeginGL(GLMode::LINES, matrix, material, true)) return;
    GL::Color(color);
    GL::Vertex(start);
    GL::Vertex(end);
    EndGL();
}

// The given alpha replaces the one in color; the two are not multiplied.
void GLHelper::DrawLine(const Vector3& start, const Vector3& end, const Color& color, float alpha,
                        const Matrix& matrix, Material* material) {
    DrawLine(start, end, Color(color.r, color.g, color.b, alpha), matrix, material);
}

// The line ends at origin + direction, so the length of the direction vector sets how far it
// reaches.
void GLHelper::DrawRay(const Engine::Ray& ray, const Color& color, const Matrix& matrix, Material* material) {
    DrawLine(ray.origin, ray.origin + ray.direction, color, matrix, material);
}

void GLHelper::DrawRay(const Engine::Ray& ray, const Color& color, float alpha, const Matrix& matrix,
                       Material* material) {
    DrawLine(ray.origin, ray.origin + ray.direction, color, alpha, matrix, material);
}

void GLHelper::DrawDashedLine(const Vector3& start, const Vector3& end, int segments, const Color& color,
                              const Matrix& matrix, Material* material) {
    DrawPolyline(true, segments, [&](float u) { return Lerp(start, end, u); }, color, matrix, material);
}

void GLHelper::DrawDashedRay(const Engine::Ray& ray, int segments, const Color& color, const Matrix& matrix,
                             Material* material) {
    DrawDashedLine(ray.origin, ray.origin + ray.direction, segments, color, matrix, material);
}

// Corners go around the edge of the quad, not across it. The texture coordinates follow that
// order: p0 at (0, 0), p1 at (0, 1), p2 at (1, 1) and p3 at (1, 0).
void GLHelper::DrawQuad(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                        const Color& color, const Matrix& matrix, Material* material) {
    if (!BeginGL(GLMode::QUADS, matrix, material, false)) return;
    GL::Color(color);
    GL::TexCoord({0, 0});
    GL::Vertex(p0);
    GL::TexCoord({0, 1});
    GL::Vertex(p1);
    GL::TexCoord({1, 1});
    GL::Vertex(p2);
    GL::TexCoord({1, 0});
    GL::Vertex(p3);
    EndGL();
}

// Colours are blended between the corners, and no texture coordinates are set. Each colour has to
// come before its vertex because it applies to the vertices sent after it.
void GLHelper::DrawQuad(const Vector3& p0, const Color& c0, const Vector3& p1, const Color& c1, const Vector3& p2,
                        const Color& c2, const Vector3& p3, const Color& c3, const Matrix& matrix,
                        Material* material) {
    if (!BeginGL(GLMode::QUADS, matrix, material, false)) return;
    GL::Color(c0);
    GL::Vertex(p0);
    GL::Color(c1);
    GL::Vertex(p1);
    GL::Color(c2);
    GL::Vertex(p2);
    GL::Color(c3);
    GL::Vertex(p3);
    EndGL();
}

void GLHelper::DrawMesh(const Engine::Mesh* mesh, const Color& color, bool wireframe, const Matrix& matrix,
                        Material* material) {
    if (!mesh) return;
    const std::vector<Vector3>& vertices = mesh->Vertices();
    const std::vector<Color>& colors = mesh->Colors();
    const std::vector<int>& triangles = mesh->Triangles();
    if (!BeginGL(GLMode::TRIANGLES, matrix, material, wireframe)) return;
    for (const int index : triangles) {
        if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) continue;
        const auto at = static_cast<std::size_t>(index);
        // Mesh colours tint the given colour where they exist. With 10 vertices and 4 mesh
        // colours, vertices 4 to 9 use the given colour unchanged.
        GL::Color(at < colors.size() ? color * colors[at] : color);
        GL::Vertex(vertices[at]);
    }
    EndGL();
}

// Draws the local axes in the usual colours, x red, y green and z blue. The transform's matrix
// places them, so size is in local units.
void GLHelper::DrawTransform(const Engine::Transform& t, float alpha, float size, Material* material) {
    const Matrix matrix = t.LocalToWorldMatrix();
    DrawLine({}, {0, size, 0}, Color(0, 1, 0, alpha), matrix, material);
    DrawLine({}, {size, 0, 0}, Color(1, 0, 0, alpha), matrix, material);
    DrawLine({}, {0, 0, size}, Color(0, 0, 1, alpha), matrix, material);
}

void GLHelper::DrawWireFrustum(float fov, float nearPlane, float farPlane, float aspect, const Color& color,
                               const Matrix& matrix, Material* material) {
    // The segment count of 0 is not read when the edges are solid.
    DrawFrustumEdges(FrustumCorners(fov, nearPlane, farPlane, aspect), false, 0, color, matrix, material);
}

// The frustum opens along the transform's local +z axis, since the corners are built along +z and
// then go through its matrix.
void GLHelper::DrawWireFrustum(const Engine::Transform& t, float fov, float nearPlane, float farPlane, float aspect,
                               const Color& color, Material* material) {
    DrawWireFrustum(fov, nearPlane, farPlane, aspect, color, t.LocalToWorldMatrix(), material);
}

void GLHelper::DrawWireFrustum(const Engine::Camera& c, const Color& color, Material* material) {
    DrawWireFrustum(c.FieldOfView(), c.NearClipPlane(), c.FarClipPlane(), c.Aspect(), color,
                    c.GetTransform()->LocalToWorldMatrix(), material);
}

// segments counts dashes per edge, whatever the edge's length, so the dashes are longer on the far
// ring than on the near one.
void GLHelper::DrawDashedWireFrustum(float fov, float nearPlane, float farPlane, float aspect, int segments,
                                     const Color& color, const Matrix& matrix, Material* material) {
    DrawFrustumEdges(FrustumCorners(fov, nearPlane, farPlane, aspect), true, segments, color, matrix, material);
}

void GLHelper::DrawDashedWireFrustum(const Engine::Camera& c, int segments, const Color& color,
                                     Material* material) {
    DrawDashedWireFrustum(c.FieldOfView(), c.NearClipPlane(), c.FarClipPlane(), c.Aspect(), segments, color,
                          c.GetTransform()->LocalToWorldMatrix(), material);
}

// Grows the frustum as if its centre could move anywhere within a box of these half extents. Three
// rings of four corners result, joined by 20 edges.
void GLHelper::DrawExtendedWireFrustum(float fov, float nearPlane, float farPlane, float aspect,
                                       const Vector3& centerExtents, const Color& color, const Matrix& matrix,
                                       Material* material) {
    // Negative extents count as 0, so the shape never shrinks below the plain frustum.
    const Vector3 e(std::max(centerExtents.x, 0.0f), std::max(centerExtents.y, 0.0f),
                    std::max(centerExtents.z, 0.0f));
    const std::array<Vector3, 8> plain = FrustumCorners(fov, nearPlane, farPlane, aspect);
    std::array<Vector3, 12> corners;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const Vector3& s = NormalizedCorners[i];
        // x and y move outwards by the sign of the corner, while z moves back for every corner.
        corners[i] = plain[i] + Vector3(e.x * s.x, e.y * s.y, -e.z);
    }
    // The third ring repeats corners 4 to 7 further along z. With e.z = 0.5, a corner first at z =
    // 10 is moved to 9.5 and its copy lies at 10.5, half a unit either side of where it began.
    for (std::size_t k = 0; k < 4; ++k) corners[8 + k] = corners[4 + k] + Vector3(0, 0, 2 * e.z);
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        DrawLine(corners[i], corners[j], color, matrix, material);
        DrawLine(corners[4 + i], corners[4 + j], color, matrix, material);
        DrawLine(corners[i], corners[4 + i], color, matrix, material);
        DrawLine(corners[8 + i], corners[8 + j], color, matrix, material);
        DrawLine(corners[4 + i], corners[8 + i], color, matrix, material);
    }
}

void GLHelper::DrawArc(const Vector3& origin, const Vector3& normal, float degrees, float radius, int segments,
                       const Color& color, const Matrix& matrix, Material* material) {
    // Must come before MakeArcFrame, which divides by the count.
    if (segments < 1) return;
    const ArcFrame frame = MakeArcFrame(normal, degrees, segments);
    DrawPolyline(
        false, segments,
        [&](float u) { return ArcPoint(origin, frame.axis, frame.start, radius, u * frame.sweep); }, color, matrix,
        material);
}

// A circle is an arc of 360 degrees, so its last point meets the first again, up to rounding.
void GLHelper::DrawCircle(const Vector3& origin, const Vector3& normal, float radius, int segments,
                          const Color& color, const Matrix& matrix, Material* material) {
    DrawArc(origin, normal, 360, radius, segments, color, matrix, material);
}

// Does not use the shared dash routine, because that one draws right up to both ends and a full
// circle would then get a double-length dash at the seam. Here the arc begins and ends a quarter
// step inside its sweep. With 360 degrees and 4 segments the dashes run 22.5 to 67.5, 112.5 to
// 157.5, 202.5 to 247.5 and 292.5 to 337.5, leaving equal gaps of 45 degrees all round.
void GLHelper::DrawDashedArc(const Vector3& origin, const Vector3& normal, float degrees, float radius,
                             int segments, const Color& color, const Matrix& matrix, Material* material) {
    if (segments < 1) return;
    const ArcFrame frame = MakeArcFrame(normal, degrees, segments);
    if (!BeginGL(GLMode::LINES, matrix, material, true)) return;
    GL::Color(color);
    const auto point = [&](float angle) { return ArcPoint(origin, frame.axis, frame.start, radius, angle); };
    GL::Vertex(point(0.25f * frame.step));
    for (int k = 1; k < segments; ++k) {
        GL::Vertex(point((static_cast<float>(k) - 0.25f) * frame.step));
        GL::Vertex(point((static_cast<float>(k) + 0.25f) * frame.step));
    }
    GL::Vertex(point(frame.sweep - 0.25f * frame.step));
    EndGL();
}

void GLHelper::DrawDashedCircle(const Vector3& origin, const Vector3& normal, float radius, int segments,
                                const Color& color, const Matrix& matrix, Material* material) {
    DrawDashedArc(origin, normal, 360, radius, segments, color, matrix, material);
}

// Fills the band between the two radii with one triangle strip. Each angle adds an inner and an
// outer point, so 3 segments send 8 vertices and make 6 triangles. An inner radius of 0 gives a
// full pie slice.
void GLHelper::DrawFilledArc(const Vector3& origin, const Vector3& normal, float degrees, float innerRadius,
                             float outerRadius, int segments, const Color& color, const Matrix& matrix,
                             Material* material) {
    if (segments < 1) return;
    const ArcFrame frame = MakeArcFrame(normal, degrees, segments);
    if (!BeginGL(GLMode::TRIANGLE_STRIP, matrix, material, false)) return;
    GL::Color(color);
    const auto ring = [&](float angle) {
        GL::Vertex(ArcPoint(origin, frame.axis, frame.start, innerRadius, angle));
        GL::Vertex(ArcPoint(origin, frame.axis, frame.start, outerRadius, angle));
    };
    ring(0);
    for (int k = 1; k < segments; ++k) ring(static_cast<float>(k) * frame.step);
    // Uses the sweep itself for the last pair, so rounding in step cannot leave the band short.
    ring(frame.sweep);
    EndGL();
}

void GLHelper::DrawBezierCurve(const Vector3& p0, const Vector3& p1, const Vector3& p2, int segments,
                               const Color& color, const Matrix& matrix, Material* material) {
    // The curve's ends are returned as given, without rounding, so that it meets neighbouring
    // shapes exactly.
    DrawPolyline(false, segments, [&](float u) { return u == 0 ? p0 : u == 1 ? p2 : EvaluateBezier(p0, p1, p2, u); },
                 color, matrix, material);
}

void GLHelper::DrawBezierCurve(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                               int segments, const Color& color, const Matrix& matrix, Material* material) {
    DrawPolyline(false, segments,
                 [&](float u) { return u == 0 ? p0 : u == 1 ? p3 : EvaluateBezier(p0, p1, p2, p3, u); }, color,
                 matrix, material);
}

// Picks the cheapest form for the number of control points. Fewer than two draw nothing, and five
// or more use the general evaluation.
void GLHelper::DrawBezierCurve(std::span<const Vector3> p, int segments, const Color& color, const Matrix& matrix,
                               Material* material) {
    switch (p.size()) {
    case 0:
    case 1: return;
    // Two points make a straight line, which needs no subdivision, so segments is ignored here.
    case 2: DrawLine(p[0], p[1], color, matrix, material); return;
    case 3: DrawBezierCurve(p[0], p[1], p[2], segments, color, matrix, material); return;
    case 4: DrawBezierCurve(p[0], p[1], p[2], p[3], segments, color, matrix, material); return;
    default:
        DrawPolyline(false, segments,
                     [&](float u) { return u == 0 ? p.front() : u == 1 ? p.back() : EvaluateBezier(p, u); }, color,
                     matrix, material);
    }
}

void GLHelper::DrawDashedBezierCurve(const Vector3& p0, const Vector3& p1, const Vector3& p2, int segments,
                                     const Color& color, const Matrix& matrix, Material* material) {
    DrawPolyline(true, segments, [&](float u) { return u == 0 ? p0 : u == 1 ? p2 : EvaluateBezier(p0, p1, p2, u); },
                 color, matrix, material);
}

void GLHelper::DrawDashedBezierCurve(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                                     int segments, const Color& color, const Matrix& matrix, Material* material) {
    DrawPolyline(true, segments,
                 [&](float u) { return u == 0 ? p0 : u == 1 ? p3 : EvaluateBezier(p0, p1, p2, p3, u); }, color,
                 matrix, material);
}

void GLHelper::DrawDashedBezierCurve(std::span<const Vector3> p, int segments, const Color& color,
                                     const Matrix& matrix, Material* material) {
    switch (p.size()) {
    case 0:
    case 1: return;
    // Unlike the solid version, two points still need segments here, because it sets the number of
    // dashes.
    case 2: DrawDashedLine(p[0], p[1], segments, color, matrix, material); return;
    case 3: DrawDashedBezierCurve(p[0], p[1], p[2], segments, color, matrix, material); return;
    case 4: DrawDashedBezierCurve(p[0], p[1], p[2], p[3], segments, color, matrix, material); return;
    default:
        DrawPolyline(true, segments,
                     [&](float u) { return u == 0 ? p.front() : u == 1 ? p.back() : EvaluateBezier(p, u); }, color,
                     matrix, material);
    }
}

// Samples the surface on an even grid and joins the samples with quads: 4 segments give 25 points
// and 16 quads.
void GLHelper::DrawBezierSurface(const PointGrid& p, int segments, const Color& color, bool wireframe,
                                 const Matrix& matrix, Material* material, bool flipNormal) {
    // Checked before the count is used as a divisor and as a buffer size.
    if (segments <= 0 || p.empty() || p.front().empty()) return;
    if (!BeginGL(GLMode::QUADS, matrix, material, wireframe)) return;
    GL::Color(color);
    const float n = static_cast<float>(segments);
    const auto size = static_cast<std::size_t>(segments) + 1;
    // Two rows of samples are enough, since a quad touches just the row before and the current
    // one. This lets neighbouring quads share points without evaluating them again.
    std::vector<Vector3> previous(size);
    std::vector<Vector3> current(size);
    for (std::size_t i = 0; i < size; ++i) previous[i] = EvaluateBezierSurface(p, 0, static_cast<float>(i) / n);
    for (int r = 1; r <= segments; ++r) {
        for (std::size_t i = 0; i < size; ++i)
            current[i] = EvaluateBezierSurface(p, static_cast<float>(r) / n, static_cast<float>(i) / n);
        for (std::size_t i = 1; i < size; ++i) {
            // Both orders name the same four corners but run round them in opposite directions,
            // which turns the facing side of the quad.
            const std::array<Vector3, 4> corners =
                flipNormal ? std::array{previous[i - 1], current[i - 1], current[i], previous[i]}
                           : std::array{current[i - 1], previous[i - 1], previous[i], current[i]};
            for (const Vector3& corner : corners) GL::Vertex(corner);
        }
        // The finished row becomes the previous one without copying; the old buffer is fully
        // overwritten on the next pass.
        previous.swap(current);
    }
    EndGL();
}

namespace {

// Describes the flight in its own plane: xUnit is the direction across gravity, yUnit points
// against it, and the two speeds are the starting velocity split along them.
struct ProjectileFrame {
    Vector3 xUnit;
    Vector3 yUnit;
    float vx0 = 0;
    float vy0 = 0;
    float halfGravity = 0;
};

ProjectileFrame MakeProjectileFrame(const Vector3& origin, const Vector3& initialVelocity, const Vector3& gravity) {
    ProjectileFrame frame;
    GLHelper::EvaluateProjectileArcParams(origin, initialVelocity, gravity, frame.xUnit, frame.yUnit, frame.vx0,
                                          frame.vy0);
    // Just the size of gravity is kept, since its direction is already held by yUnit.
    frame.halfGravity = 0.5f * gravity.Magnitude();
    return frame;
}

// The frame is worked out once and reused for every sample, as it does not depend on time.
void DrawProjectile(bool dashed, const Vector3& origin, const Vector3& initialVelocity, const Vector3& gravity,
                    float startTime, float endTime, int segments, const Engine::Color& color,
                    const GLHelper::Matrix& matrix, Engine::Material* material) {
    const ProjectileFrame f = MakeProjectileFrame(origin, initialVelocity, gravity);
    const auto at = [&](float u) {
        // The first and last samples use the exact start and end times. In between, u maps evenly
        // onto time, so the points lie further apart where the flight is faster.
        const float t = u == 0 ? startTime : u == 1 ? endTime : startTime + (endTime - startTime) * std::clamp(u, 0.0f, 1.0f);
        return GLHelper::EvaluateProjectileArc(f.xUnit, f.yUnit, f.vx0, f.vy0, f.halfGravity, t, origin);
    };
    DrawPolyline(dashed, segments, at, color, matrix, material);
}

} // namespace

void GLHelper::DrawProjectileArc(const Vector3& origin, const Vector3& initialVelocity, const Vector3& gravity,
                                 float startTime, float endTime, int segments, const Color& color,
                                 const Matrix& matrix, Material* material) {
    DrawProjectile(false, origin, initialVelocity, gravity, startTime, endTime, segments, color, matrix, material);
}

void GLHelper::DrawDashedProjectileArc(const Vector3& origin, const Vector3& initialVelocity, const Vector3& gravity,
                                       float startTime, float endTime, int segments, const Color& color,
                                       const Matrix& matrix, Material* material) {
    DrawProjectile(true, origin, initialVelocity, gravity, startTime, endTime, segments, color, matrix, material);
}

Vector3 GLHelper::EvaluateBezier(const Vector3& p0, const Vector3& p1, float t) { return Lerp(p0, p1, t); }

// De Casteljau's method: blends neighbouring points, then blends the results. With t = 0.5 and
// points at 0, 2 and 0 on one axis, the two blends are 1 and 1 and the result is 1.
Vector3 GLHelper::EvaluateBezier(const Vector3& p0, const Vector3& p1, const Vector3& p2, float t) {
    return Lerp(Lerp(p0, p1, t), Lerp(p1, p2, t), t);
}

// One round of blending turns four points into three, which the quadratic form finishes.
Vector3 GLHelper::EvaluateBezier(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                                 float t) {
    return EvaluateBezier(Lerp(p0, p1, t), Lerp(p1, p2, t), Lerp(p2, p3, t), t);
}

// Takes any number of control points. None gives the zero vector and a single point is returned
// for every t; up to four use the fixed forms, which need no working buffer.
Vector3 GLHelper::EvaluateBezier(std::span<const Vector3> p, float t) {
    switch (p.size()) {
    case 0: return {};
    case 1: return p[0];
    case 2: return Lerp(p[0], p[1], t);
    case 3: return EvaluateBezier(p[0], p[1], p[2], t);
    case 4: return EvaluateBezier(p[0], p[1], p[2], p[3], t);
    default: break;
    }
    // The blending overwrites its input, so it works on a copy.
    std::vector<Vector3> work(p.begin(), p.end());
    // Each round leaves one point fewer, until work[0] is the result; 5 points take 4 + 3 + 2 + 1
    // = 10 blends. Going upwards in j is required, because work[j + 1] must still hold its value
    // from the round before.
    for (std::size_t m = work.size(); m >= 2; --m)
        for (std::size_t j = 0; j + 1 < m; ++j) work[j] = Lerp(work[j], work[j + 1], t);
    return work[0];
}

// t1 runs along each row and t0 across the rows: every row is reduced to one point, and those
// points then form the control points of a final curve. Rows are evaluated separately, so their
// lengths may differ.
Vector3 GLHelper::EvaluateBezierSurface(const PointGrid& p, float t0, float t1) {
    if (p.empty() || p.front().empty()) return {};
    std::vector<Vector3> column;
    column.reserve(p.size());
    for (const std::vector<Vector3>& row : p) column.push_back(EvaluateBezier(row, t1));
    return EvaluateBezier(column, t0);
}

// Splits the velocity into a part against gravity and a part across it. Velocity (3, 4, 0) under
// gravity (0, -10, 0) gives yUnit (0, 1, 0) with speed 4, and xUnit (1, 0, 0) with speed 3.
void GLHelper::EvaluateProjectileArcParams(const Vector3& /*origin*/, const Vector3& initialVelocity,
                                           const Vector3& gravity, Vector3& xUnit, Vector3& yUnit, float& xVelocity,
                                           float& yVelocity) {
    yUnit = NormalizedOrZero(gravity) * -1.0f;
    yVelocity = Vector3::Dot(initialVelocity, yUnit);
    const float gravitySquared = gravity.SqrMagnitude();
    // Removes the part of the velocity along gravity. With zero gravity the division would fail,
    // so the whole velocity is kept, and as yUnit is then zero too the path is a straight line.
    const Vector3 h = gravitySquared < std::numeric_limits<float>::min()
                          ? initialVelocity
                          : initialVelocity - gravity * (Vector3::Dot(initialVelocity, gravity) / gravitySquared);
    xVelocity = h.Magnitude();
    xUnit = NormalizedOrZero(h);
}

// Works out the frame again on each call; for many samples of one flight, build it once and use
// the overload below.
Vector3 GLHelper::EvaluateProjectileArc(const Vector3& origin, const Vector3& initialVelocity,
                                        const Vector3& gravity, float t) {
    const ProjectileFrame f = MakeProjectileFrame(origin, initialVelocity, gravity);
    return EvaluateProjectileArc(f.xUnit, f.yUnit, f.vx0, f.vy0, f.halfGravity, t, origin);
}

Vector3 GLHelper::EvaluateProjectileArc(const Vector3& xUnit, const Vector3& yUnit, float vx0, float vy0,
                                        float halfGravity, float t, const Vector3& origin) {
    const Vector2 planar = EvaluateProjectileArc(vx0, vy0, halfGravity, t);
    return origin + xUnit * planar.x + yUnit * planar.y;
}

// Position in the flight plane, with height vy0 * t - halfGravity * t * t. For speeds 3 and 10 and
// a halfGravity of 5, t = 1 gives (3, 5) and t = 2 gives (6, 0), back at launch height. Negative
// times trace the path before launch.
Vector2 GLHelper::EvaluateProjectileArc(float vx0, float vy0, float halfGravity, float t) {
    return {vx0 * t, (vy0 - halfGravity * t) * t};
}

} // namespace Veltra
