/*
 * Checks what the drawing helpers send to GL by reading back the recorded batches, without looking
 * at pixels. A test calls a helper, passes GL::Batches() through DrawnBatches(), and compares
 * vertex positions, colours, mode, shader or matrix with values worked out by hand. Batches gather
 * during a frame, so a test that draws again calls runtime.Step() first and then sees just the new
 * ones. Vertex order matters throughout: lines are stored as pairs of end points, quads as groups
 * of four.
 */
#include "tools/debug/gl_helper.h"

#include "engine/assets/asset.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/gl.h"
#include "engine/render/material.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace Engine;
using Veltra::GLHelper;
using Veltra::GLMode;

// An absolute tolerance, suited to coordinates of a few units: neighbouring floats near 4 are
// about 4.8e-7 apart, which leaves room for some twenty rounding steps.
constexpr float kTolerance = 1e-5f;

// The batches that drew something: every call also closes with an empty one.
std::vector<GLBatch> DrawnBatches() {
    // The batches are copied, so a result stays valid after a later Step() or draw changes the
    // recorded list.
    std::vector<GLBatch> drawn;
    for (const GLBatch& batch : GL::Batches())
        if (!batch.vertices.empty()) drawn.push_back(batch);
    return drawn;
}

// Returns copies in drawing order, so it can be called on a batch inside a temporary list, as in
// Positions(DrawnBatches().at(0)), and the result outlives that list. There at(0) throws when
// nothing was drawn, which fails the test.
std::vector<Vector3> Positions(const GLBatch& batch) {
    std::vector<Vector3> positions;
    for (const GLVertex& vertex : batch.vertices) positions.push_back(vertex.position);
    return positions;
}

// Compares each axis on its own, so a failure names the component that is off. The failure is
// reported at these lines, not at the caller's.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

// For figures drawn along the x axis. A wrong vertex count ends this function before the loop can
// index past the end, but ASSERT_EQ returns from here only, and the calling test goes on.
void ExpectXs(const GLBatch& batch, const std::vector<float>& xs) {
    ASSERT_EQ(batch.vertices.size(), xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) {
        EXPECT_NEAR(batch.vertices[i].position.x, xs[i], kTolerance) << "vertex " << i;
        EXPECT_NEAR(batch.vertices[i].position.y, 0, kTolerance) << "vertex " << i;
    }
}

class GLHelperTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each one starts with its own Runtime.
    Runtime runtime;
};

TEST_F(GLHelperTest, DashedLineSplitsIntoDashesAndLeavesWireframeOff) {
    // Wireframe is on beforehand, and the helper still leaves it off afterwards: it does not
    // restore the caller's setting. The batch itself must have been recorded with wireframe on.
    GL::SetWireframe(true);
    GLHelper::DrawDashedLine({0, 0, 0}, {4, 0, 0}, 4, Color(1, 0, 0, 1));
    const std::vector<GLBatch> drawn = DrawnBatches();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].mode, GL::kLines);
    EXPECT_TRUE(drawn[0].wireframe);
    EXPECT_EQ(drawn[0].shader, GLHelper::DEFAULT_SHADER);
    // Four segments of length 1. Each inner boundary at 1, 2 and 3 is the centre of a gap half a
    // segment wide, such as 0.75 to 1.25. The two ends have no gap, so the line touches both end
    // points and its outer dashes are 0.75 long against 0.5 for the inner ones.
    ExpectXs(drawn[0], {0, 0.75f, 1.25f, 1.75f, 2.25f, 2.75f, 3.25f, 4});
    for (const GLVertex& vertex : drawn[0].vertices) EXPECT_EQ(vertex.color, Color(1, 0, 0, 1));
    EXPECT_FALSE(GL::Wireframe());
    // Depth 0 and no open primitive show that each matrix push and each begin was matched before
    // the helper returned.
    EXPECT_EQ(GL::MatrixDepth(), 0);
    EXPECT_FALSE(GL::InPrimitive());
}

TEST_F(GLHelperTest, StripRuleDoublesInnerPointsOfAPolyline) {
    // Five evenly spaced control points on a line: the curve is x = 4u.
    const std::vector<Vector3> line = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    GLHelper::DrawBezierCurve(line, 4, Color::White());
    std::vector<GLBatch> drawn = DrawnBatches();
    ASSERT_EQ(drawn.size(), 1u);
    // Lines take vertices in pairs, so four segments need eight vertices, and each inner point
    // both ends one segment and starts the next.
    ExpectXs(drawn[0], {0, 1, 1, 2, 2, 3, 3, 4});

    runtime.Step();
    GLHelper::DrawDashedBezierCurve(line, 4, Color::White());
    drawn = DrawnBatches();
    ASSERT_EQ(drawn.size(), 1u);
    // The gaps are laid out in the curve parameter: the first dash ends at u = 0.1875, which is x
    // = 0.75. Even spacing makes the result equal to that of the dashed straight line.
    ExpectXs(drawn[0], {0, 0.75f, 1.25f, 1.75f, 2.25f, 2.75f, 3.25f, 4});
}

TEST_F(GLHelperTest, OneSegmentOrFewerDrawsOneSolidSegment) {
    // A count of one has no inner boundary and so no gap. Zero and negative counts are treated the
    // same way, which also keeps the length from being divided by zero.
    for (const int segments : {1, 0, -3}) {
        runtime.Step();
        GLHelper::DrawDashedLine({0, 0, 0}, {4, 0, 0}, segments, Color::White());
        const std::vector<GLBatch> drawn = DrawnBatches();
        ASSERT_EQ(drawn.size(), 1u) << segments;
        ExpectXs(drawn[0], {0, 4});
    }
}

TEST_F(GLHelperTest, AlphaReplacesTheColoursOwn) {
    GLHelper::DrawLine({0, 0, 0}, {1, 0, 0}, Color(0.2f, 0.4f, 0.6f, 1), 0.5f);
    const std::vector<GLBatch> drawn = DrawnBatches();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].vertices[0].color, Color(0.2f, 0.4f, 0.6f, 0.5f));
}

TEST_F(GLHelperTest, AMaterialWithoutItsShaderDrawsNothingAndChangesNothing) {
    LogCapture log;
    auto* missing = Assets::Create<Material>("missing", "No/Such/Shader");
    GL::SetWireframe(true);
    GLHelper::DrawLine({0, 0, 0}, {1, 0, 0}, Color::White(), Matrix4x4::Translate({5, 0, 0}), missing);
    EXPECT_TRUE(DrawnBatches().empty());
    // The wireframe flag set above survives here, unlike after a successful draw, because the
    // helper gives up before it touches any GL state. The matrix is not pushed either.
    EXPECT_TRUE(GL::Wireframe());
    EXPECT_EQ(GL::MatrixDepth(), 0);
    EXPECT_EQ(GLHelper::DefaultMaterialOverlay(), nullptr);

    // Once the content provides the overlay shader, its material is made and used.
    GL::RegisterShader(GLHelper::DEFAULT_SHADER_OVERLAY);
    // The earlier call returned null while the shader was unregistered, and that failure is not
    // remembered: this call tries again. Once made, the material is kept, so the next call returns
    // the same pointer.
    Material* overlay = GLHelper::DefaultMaterialOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(GLHelper::DefaultMaterialOverlay(), overlay);
    GLHelper::DrawLine({0, 0, 0}, {1, 0, 0}, Color::White(), Matrix4x4::Translate({5, 0, 0}), overlay);
    const std::vector<GLBatch> drawn = DrawnBatches();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].shader, GLHelper::DEFAULT_SHADER_OVERLAY);
    // The matrix is stored with the batch and the vertices stay in local space, so the shift shows
    // when the model matrix is applied to the origin.
    ExpectNear(drawn[0].model.MultiplyPoint({0, 0, 0}), {5, 0, 0});
}

TEST_F(GLHelperTest, CubicBezierEndsAtItsControlPointsAndPassesItsMidpoint) {
    const Vector3 p0(0, 0, 0), p1(0, 1, 0), p2(1, 1, 0), p3(1, 0, 0);
    // At 0.5 the weights are 1/8, 3/8, 3/8 and 1/8, which gives x = 3/8 + 1/8 = 0.5 and y = 3/8 +
    // 3/8 = 0.75.
    ExpectNear(GLHelper::EvaluateBezier(p0, p1, p2, p3, 0.5f), {0.5f, 0.75f, 0});
    ExpectNear(GLHelper::EvaluateBezier(p0, p1, p2, p3, 0), p0);
    ExpectNear(GLHelper::EvaluateBezier(p0, p1, p2, p3, 1), p3);
    // Five points with the middle doubled trace their own curve, and the list stays as it was.
    const std::vector<Vector3> five = {p0, p1, p1, p2, p3};
    const std::vector<Vector3> copy = five;
    ExpectNear(GLHelper::EvaluateBezier(five, 0), p0);
    ExpectNear(GLHelper::EvaluateBezier(five, 1), p3);
    EXPECT_EQ(five, copy);

    // Two segments sample the curve at 0, 0.5 and 1. As pairs that makes four vertices, with the
    // midpoint at indices 1 and 2.
    GLHelper::DrawBezierCurve(p0, p1, p2, p3, 2, Color::White());
    std::vector<GLBatch> drawn = DrawnBatches();
    ASSERT_EQ(drawn.size(), 1u);
    const std::vector<Vector3> cubic = Positions(drawn[0]);
    ASSERT_EQ(cubic.size(), 4u);
    ExpectNear(cubic.front(), p0);
    ExpectNear(cubic[1], {0.5f, 0.75f, 0});
    ExpectNear(cubic[2], {0.5f, 0.75f, 0});
    ExpectNear(cubic.back(), p3);

    runtime.Step();
    const std::vector<Vector3> four = {p0, p1, p2, p3};
    GLHelper::DrawBezierCurve(four, 2, Color::White());
    drawn = DrawnBatches();
    ASSERT_EQ(drawn.size(), 1u);
    // A list of four points must give the same positions as the overload with four separate
    // points, compared with == and not within the tolerance.
    EXPECT_EQ(Positions(drawn[0]), cubic);

    runtime.Step();
    const std::vector<Vector3> two = {p0, p3};
    GLHelper::DrawBezierCurve(two, 8, Color::White());
    drawn = DrawnBatches();
    ASSERT_EQ(drawn.size(), 1u);
    // Two control points describe a straight line, so the eight requested segments shrink to one
    // pair of vertices.
    EXPECT_EQ(Positions(drawn[0]), two);
}

TEST_F(GLHelperTest, SurfaceFlipsItsWinding) {
    const GLHelper::PointGrid grid = {{{0, 0, 0}, {1, 0, 0}}, {{0, 1, 0}, {1, 1, 0}}};
    GLHelper::DrawBezierSurface(grid, 2, Color::White());
    const std::vector<Vector3> front = Positions(DrawnBatches().at(0));
    runtime.Step();
    GLHelper::DrawBezierSurface(grid, 2, Color::White(), false, {}, nullptr, true);
    const std::vector<Vector3> back = Positions(DrawnBatches().at(0));
    // Two steps in each direction make 2 × 2 = 4 quads of four vertices each.
    ASSERT_EQ(front.size(), 16u);
    ASSERT_EQ(back.size(), front.size());
    for (std::size_t quad = 0; quad < 4; ++quad) {
        // Within a quad the front order 0, 1, 2, 3 becomes 1, 0, 3, 2. These are the same four
        // corners walked in the opposite direction, which is what turns the face around.
        const std::size_t at = quad * 4;
        // current[i−1], previous[i−1], previous[i], current[i] against the swapped rows.
        EXPECT_EQ(back[at], front[at + 1]);
        EXPECT_EQ(back[at + 1], front[at]);
        EXPECT_EQ(back[at + 2], front[at + 3]);
        EXPECT_EQ(back[at + 3], front[at + 2]);
    }
    runtime.Step();
    // An empty grid and a step count of zero are both accepted and draw nothing.
    GLHelper::DrawBezierSurface({}, 2, Color::White());
    GLHelper::DrawBezierSurface(grid, 0, Color::White());
    EXPECT_TRUE(DrawnBatches().empty());
}

TEST_F(GLHelperTest, ProjectileArcFollowsGravity) {
    Vector3 xUnit, yUnit;
    float vx = 0, vy = 0;
    // Splits the throw into a plane: yUnit points against gravity, xUnit is the direction of the
    // sideways part of the velocity, and vx and vy are the speeds along them.
    GLHelper::EvaluateProjectileArcParams({}, {1, 1, 0}, {0, -10, 0}, xUnit, yUnit, vx, vy);
    ExpectNear(xUnit, {1, 0, 0});
    ExpectNear(yUnit, {0, 1, 0});
    EXPECT_FLOAT_EQ(vx, 1);
    EXPECT_FLOAT_EQ(vy, 1);

    struct Case {
        Vector3 velocity;
        Vector3 gravity;
        float t;
        Vector3 expected;
    };
    // Positions follow velocity · t + gravity · t² / 2. In the first case y is 0.1 − 5 · 0.01 =
    // 0.05, at 0.2 it is back to 0, and the vertical throw reaches 0.8 − 0.2 = 0.6.
    const Case cases[] = {
        {{1, 1, 0}, {0, -10, 0}, 0.1f, {0.1f, 0.05f, 0}},
        {{1, 1, 0}, {0, -10, 0}, 0.2f, {0.2f, 0, 0}},
        {{2, 3, 4}, {0, 0, 0}, 0.5f, {1, 1.5f, 2}},           // no gravity: a straight path
        {{0, 4, 0}, {0, -10, 0}, 0.2f, {0, 0.6f, 0}},         // thrown straight up
    };
    for (const Case& c : cases) ExpectNear(GLHelper::EvaluateProjectileArc({}, c.velocity, c.gravity, c.t), c.expected);
    GLHelper::EvaluateProjectileArcParams({}, {0, 4, 0}, {0, -10, 0}, xUnit, yUnit, vx, vy);
    EXPECT_FLOAT_EQ(vx, 0);
    // A vertical throw has no sideways part to normalise, so xUnit is the zero vector and not a
    // division by a zero length.
    ExpectNear(xUnit, {});

    GLHelper::DrawProjectileArc({}, {1, 1, 0}, {0, -10, 0}, 0, 0.2f, 2, Color::White());
    const std::vector<Vector3> arc = Positions(DrawnBatches().at(0));
    ASSERT_EQ(arc.size(), 4u);
    // Two segments over 0 to 0.2 sample the times 0, 0.1, 0.1 and 0.2, so indices 1 and 3 are the
    // segment ends.
    ExpectNear(arc[1], {0.1f, 0.05f, 0});
    ExpectNear(arc[3], {0.2f, 0, 0});
}

TEST_F(GLHelperTest, CirclesStartFromTheTurnedNormal) {
    struct Case {
        Vector3 normal;
        Vector3 start;
    };
    // Along x the start direction is the axis itself: every vertex is that one point.
    const Case cases[] = {{{0, 1, 0}, {0, 0, 2}}, {{0, 0, 1}, {0, -2, 0}}, {{1, 0, 0}, {2, 0, 0}}};
    for (const Case& c : cases) {
        runtime.Step();
        GLHelper::DrawCircle({1, 1, 1}, c.normal, 2, 8, Color::White());
        const std::vector<Vector3> points = Positions(DrawnBatches().at(0));
        ASSERT_EQ(points.size(), 16u);
        // The start direction is the normal turned a quarter about the x axis, scaled by the
        // radius: y becomes z, and z becomes −y. The last vertex meets the first, which closes the
        // circle.
        ExpectNear(points.front(), Vector3(1, 1, 1) + c.start);
        ExpectNear(points.back(), Vector3(1, 1, 1) + c.start);
        if (c.normal.x == 1)
            for (const Vector3& point : points) ExpectNear(point, Vector3(1, 1, 1) + c.start);
    }
    // Past a full turn is a full turn; a negative sweep stays at the start.
    runtime.Step();
    GLHelper::DrawArc({}, {0, 1, 0}, -90, 1, 4, Color::White());
    for (const Vector3& point : Positions(DrawnBatches().at(0))) ExpectNear(point, {0, 0, 1});
    runtime.Step();
    GLHelper::DrawArc({}, {0, 1, 0}, 450, 1, 4, Color::White());
    // Unclamped, 450 degrees would end a quarter turn away from the start, on the x axis.
    ExpectNear(Positions(DrawnBatches().at(0)).back(), {0, 0, 1});
    runtime.Step();
    GLHelper::DrawArc({}, {0, 1, 0}, 90, 1, 0, Color::White());
    // Looks at the unfiltered list: with zero segments not even the closing empty batch is
    // recorded.
    EXPECT_TRUE(GL::Batches().empty());
}

TEST_F(GLHelperTest, DashedCircleHasEqualGapsAtItsSeam) {
    GLHelper::DrawDashedCircle({}, {0, 0, 1}, 1, 8, Color::White());
    const std::vector<Vector3> points = Positions(DrawnBatches().at(0));
    ASSERT_EQ(points.size(), 16u);
    // Angles from the start direction (0, −1, 0) about +z, in degrees.
    const auto angle = [](const Vector3& p) {
        // The start direction gives atan2(0, 1) = 0 and +x gives 90. Results run from −180 to 180,
        // so negative ones are moved up by a full turn, as −11.25 to 348.75.
        float degrees = std::atan2(p.x, -p.y) * 180.0f / 3.14159265f;
        return degrees < 0 ? degrees + 360 : degrees;
    };
    // Each of the eight segments spans 45 degrees and its dash covers the middle half, 11.25 to
    // 33.75. The last dash ends 11.25 before the full turn, so the seam gap is 22.5 like the
    // others.
    EXPECT_NEAR(angle(points[0]), 11.25f, 1e-3f);
    EXPECT_NEAR(angle(points[1]), 33.75f, 1e-3f);
    EXPECT_NEAR(angle(points[15]), 348.75f, 1e-3f);
}

TEST_F(GLHelperTest, FrustumCornersOpenAlongForward) {
    GLHelper::DrawWireFrustum(90, 1, 2, 1, Color::White());
    const std::vector<GLBatch> drawn = DrawnBatches();
    // One batch for each edge, three for each of the four corners. At 90 degrees the half height
    // equals the distance, so the corners lie at ±1 for depth 1 and ±2 for depth 2.
    ASSERT_EQ(drawn.size(), 12u);
    // Near rectangle, far rectangle and side edge, by corner.
    ExpectNear(drawn[0].vertices[0].position, {-1, 1, 1});
    ExpectNear(drawn[0].vertices[1].position, {1, 1, 1});
    ExpectNear(drawn[1].vertices[0].position, {-2, 2, 2});
    ExpectNear(drawn[2].vertices[1].position, {-2, 2, 2});
    // Index 6 is the near edge that starts at the third corner, since each corner takes three
    // batches.
    ExpectNear(drawn[6].vertices[0].position, {1, -1, 1});
    ExpectNear(drawn[6].vertices[1].position, {-1, -1, 1});

    runtime.Step();
    GLHelper::DrawExtendedWireFrustum(90, 1, 2, 1, {-1, 0.5f, 0.5f}, Color::White());
    const std::vector<GLBatch> extended = DrawnBatches();
    // Each corner now has five edges. Index 0 starts on the pulled-in near rectangle and index 3
    // on the pushed-out far one.
    ASSERT_EQ(extended.size(), 20u);
    // Widened in y only (x counts as 0), near at 1 − 0.5, the extension at 2 + 0.5.
    ExpectNear(extended[0].vertices[0].position, {-1, 1.5f, 0.5f});
    ExpectNear(extended[3].vertices[0].position, {-2, 2.5f, 2.5f});
}

} // namespace
