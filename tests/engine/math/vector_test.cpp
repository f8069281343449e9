/*
 * Checks the vector types against each other and on their own, partly while compiling and partly
 * at run time. The static assertions fix which conversions and mixed operators exist, so a wrong
 * overload stops the build before a test runs. The run-time tests then cover arithmetic, angles,
 * length limits, smoothing, text and hashing, with attention to zero vectors and to factors beyond
 * the end of a range.
 */
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"
#include "engine/math/vector_int.h"

#include <gtest/gtest.h>

#include <concepts>
#include <unordered_set>

namespace Engine {
namespace {

// Turns "does this product compile" into a bool, so the absence of an operator can be asserted
// without breaking the build.
template <typename A, typename B>
concept Multipliable = requires(A a, B b) { a * b; };

static_assert(std::is_convertible_v<Vector2, Vector3>);
static_assert(!std::is_convertible_v<Vector3, Vector2>, "dropping z must be spelled out");
// A mixed sum takes the wider type, so z is never lost by the order of the operands.
static_assert(std::same_as<decltype(Vector2() + Vector3()), Vector3>);
static_assert(std::same_as<decltype(Vector3() - Vector2()), Vector3>);
static_assert(std::same_as<decltype(Vector2() + Vector2()), Vector2>);
static_assert(std::same_as<decltype(Vector2Int() + Vector2()), Vector2>);
static_assert(!Multipliable<Vector2Int, float>, "an int vector times a float would truncate");
static_assert(Multipliable<Vector2Int, int> && Multipliable<int, Vector3Int>);

TEST(Vector, TwoAndThreeDimensionsMix) {
    // Copy initialization needs the implicit conversion, while the narrowing on the next line has
    // to name its type.
    const Vector3 widened = Vector2(1, 2);
    const Vector2 narrowed = Vector2(Vector3(1, 2, 3));
    EXPECT_EQ(widened, Vector3(1, 2, 0));
    EXPECT_EQ(narrowed, Vector2(1, 2));
    EXPECT_EQ(Vector3(1, 2, 3) + Vector2(1, 1), Vector3(2, 3, 3));
    EXPECT_EQ(Vector3(1, 2, 3).Xy(), Vector2(1, 2));
    EXPECT_EQ(Vector2Int(2, 3) * 2, Vector2Int(4, 6));
    // The int vector is converted first because it has no product with a float.
    EXPECT_EQ(Vector2(Vector2Int(2, 3)) * 0.5f, Vector2(1, 1.5f));
}

TEST(Vector, NormalizedOfTinyVectorIsZero) {
    // Below some small length the direction is mostly rounding noise, so the result is zero rather
    // than a unit vector.
    EXPECT_EQ(Vector2(1e-7f, 0).Normalized(), Vector2::Zero());
    EXPECT_EQ(Vector3(0, 0, 0).Normalized(), Vector3::Zero());
    EXPECT_NEAR(Vector3(3, 4, 12).Normalized().Magnitude(), 1.0f, 1e-6f);
    EXPECT_EQ(Vector2(3, 4).Normalized(), Vector2(0.6f, 0.8f));
}

TEST(Vector, AnglesInDegrees) {
    EXPECT_FLOAT_EQ(Vector2::Angle(Vector2::Right(), Vector2::Up()), 90.0f);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::Right(), Vector2::Up()), 90.0f);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::Up(), Vector2::Right()), -90.0f);
    EXPECT_FLOAT_EQ(Vector2::Angle(Vector2::Zero(), Vector2::Up()), 0.0f);
    // Rounding can push the cosine of opposite vectors just below -1, where an arc cosine gives
    // NaN instead of 180.
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3(1, 1, 0), Vector3(-1, -1, 0)), 180.0f);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Right(), Vector3::Up(), Vector3::Forward()), 90.0f);
    // The axis decides the sign: the same turn seen from the other side is negative.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Right(), Vector3::Up(), Vector3::Back()), -90.0f);
}

TEST(Vector, HandednessAndProjection) {
    EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
    // The axis need not be of unit length: the dot product 8 over the squared length 4 gives 2,
    // and twice (0, 2, 0) is (0, 4, 0).
    EXPECT_EQ(Vector3::Project(Vector3(3, 4, 5), Vector3(0, 2, 0)), Vector3(0, 4, 0));
    EXPECT_EQ(Vector3::ProjectOnPlane(Vector3(3, 4, 5), Vector3::Up()), Vector3(3, 0, 5));
    EXPECT_EQ(Vector3::Project(Vector3(3, 4, 5), Vector3::Zero()), Vector3::Zero());
    EXPECT_EQ(Vector2::Perpendicular(Vector2::Right()), Vector2::Up());
    EXPECT_EQ(Vector2::Reflect(Vector2(1, -1), Vector2::Up()), Vector2(1, 1));
}

TEST(Vector, LengthLimits) {
    // Length 50 is cut to 5, so both components shrink by ten and the direction stays.
    EXPECT_EQ(Vector2::ClampMagnitude(Vector2(30, 40), 5), Vector2(3, 4));
    EXPECT_EQ(Vector2::ClampMagnitude(Vector2(3, 4), 10), Vector2(3, 4));
    EXPECT_EQ(Vector3::MoveTowards(Vector3::Zero(), Vector3(10, 0, 0), 4), Vector3(4, 0, 0));
    EXPECT_EQ(Vector3::MoveTowards(Vector3::Zero(), Vector3(1, 0, 0), 4), Vector3(1, 0, 0));
    EXPECT_EQ(Vector2::Lerp(Vector2::Zero(), Vector2(10, 20), 2.0f), Vector2(10, 20));
    EXPECT_EQ(Vector2::LerpUnclamped(Vector2::Zero(), Vector2(10, 20), 2.0f), Vector2(20, 40));
}

TEST(Vector, SmoothDampSettlesOnTarget) {
    Vector2 velocity;
    Vector2 position;
    // The velocity is carried from call to call by reference. 300 frames of 1/60 make 5 seconds,
    // twenty times the smoothing time, which is ample to settle.
    for (int frame = 0; frame < 300; ++frame)
        position = Vector2::SmoothDamp(position, Vector2(3, -4), velocity, 0.25f, Mathf::Infinity, 1.0f / 60.0f);
    EXPECT_TRUE(Vector2::Approximately(position, Vector2(3, -4), 1e-3f));
    Vector3 velocity3(1, 1, 1);
    // A frame of zero length must neither divide by the time step nor disturb the velocity, as
    // happens while a game is paused.
    EXPECT_EQ(Vector3::SmoothDamp(Vector3::One(), Vector3::One(), velocity3, 0.25f, 10.0f, 0.0f), Vector3::One());
    EXPECT_EQ(velocity3, Vector3::One());
}

TEST(Vector, ToStringHasTwoDecimals) {
    // The float nearest to 2.345 lies slightly above it, hence 2.35 and not 2.34.
    EXPECT_EQ(Vector2(1, -2.345f).ToString(), "(1.00, -2.35)");
    EXPECT_EQ(Vector3(0.5f, 2, 3).ToString(), "(0.50, 2.00, 3.00)");
}

TEST(Vector, IntVectorsHash) {
    // The repeated {1, 0} collapses, leaving three cells.
    std::unordered_set<Vector2Int> cells = {{0, 0}, {1, 0}, {0, 1}, {1, 0}};
    EXPECT_EQ(cells.size(), 3u);
    EXPECT_TRUE(cells.contains(Vector2Int(0, 1)));
    std::unordered_set<Vector3Int> voxels = {{1, 2, 3}, {3, 2, 1}};
    EXPECT_EQ(voxels.size(), 2u);
    // Swapped coordinates must hash apart, or mirrored cells of a grid would collide in pairs.
    EXPECT_NE(std::hash<Vector2Int>{}({1, 2}), std::hash<Vector2Int>{}({2, 1}));
}

TEST(Vector, Vector4Basics) {
    const Vector4 v(1, 2, 3, 4);
    EXPECT_FLOAT_EQ(Vector4::Dot(v, Vector4::One()), 10.0f);
    EXPECT_EQ(Vector4(Vector3(1, 2, 3), 1).Xyz(), Vector3(1, 2, 3));
    EXPECT_EQ(v[3], 4.0f);
    EXPECT_EQ(Vector4::Lerp(Vector4::Zero(), v, 0.5f), Vector4(0.5f, 1, 1.5f, 2));
}

} // namespace
} // namespace Engine
