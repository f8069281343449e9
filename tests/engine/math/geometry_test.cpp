/*
 * Checks the geometric types Rect, Bounds, Plane and the rays, mostly at their edges, where
 * conventions differ. Rects leave out their far edges, so neighbours do not overlap, while Bounds
 * include their faces, so touching boxes intersect. Ray distances are in world units, whatever the
 * length of the direction passed in.
 */
#include "engine/math/bounds.h"
#include "engine/math/plane.h"
#include "engine/math/ray.h"
#include "engine/math/rect.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(Rect, ContainsIncludesMinEdgesOnly) {
    // Position and size give the range 1 to 5 in x and 2 to 5 in y, with both 5s outside.
    const Rect rect(1, 2, 4, 3);
    EXPECT_TRUE(rect.Contains({1, 2}));
    EXPECT_TRUE(rect.Contains({4.99f, 4.99f}));
    EXPECT_FALSE(rect.Contains({5, 3}));
    EXPECT_FALSE(rect.Contains({3, 5}));
    EXPECT_FALSE(rect.Contains({0.99f, 3}));
    EXPECT_TRUE(rect.Overlaps(Rect(4.5f, 4.5f, 10, 10)));
    EXPECT_FALSE(rect.Overlaps(Rect(5, 2, 1, 1))) << "touching edges";
    const RectInt cells(0, 0, 3, 2);
    EXPECT_TRUE(cells.Contains({2, 1}));
    EXPECT_FALSE(cells.Contains({3, 1}));
    EXPECT_FALSE(cells.Overlaps(RectInt(3, 0, 1, 1)));
}

TEST(Rect, EdgesAndNormalizedPoints) {
    Rect rect = Rect::MinMaxRect(0, 0, 10, 20);
    EXPECT_EQ(rect, Rect(0, 0, 10, 20));
    EXPECT_EQ(rect.Center(), Vector2(5, 10));
    rect.SetXMin(2);
    EXPECT_EQ(rect, Rect(2, 0, 8, 20)) << "moving xMin keeps xMax";
    // Moving the centre keeps the size of 8 by 20, hence the corners at 4 and 10 from the origin.
    rect.SetCenter({0, 0});
    EXPECT_EQ(rect.Min(), Vector2(-4, -10));
    EXPECT_EQ(rect.Max(), Vector2(4, 10));
    // Normalized values are clamped to 0 to 1 both ways: 1.5 counts as 1 and gives y = -10 + 20 =
    // 10. Going back, x is (2 + 4) / 8 = 0.75, and y = -20 lies below the rect and becomes 0.
    EXPECT_EQ(Rect::NormalizedToPoint(rect, {0.5f, 1.5f}), Vector2(0, 10));
    EXPECT_EQ(Rect::PointToNormalized(rect, {2, -20}), Vector2(0.75f, 0));
}

TEST(Bounds, ContainmentIncludesFaces) {
    // Takes the centre and the full size, so the faces lie at half the size: 1, 2 and 3.
    Bounds box({0, 0, 0}, {2, 4, 6});
    EXPECT_EQ(box.Min(), Vector3(-1, -2, -3));
    EXPECT_TRUE(box.Contains({1, 2, 3}));
    EXPECT_FALSE(box.Contains({1.001f, 0, 0}));
    // The second box spans x from 1 to 3 and shares the face at 1. Shifted to 2.1 it starts at 1.1
    // and misses.
    EXPECT_TRUE(box.Intersects(Bounds({2, 0, 0}, {2, 2, 2}))) << "touching faces";
    EXPECT_FALSE(box.Intersects(Bounds({2.1f, 0, 0}, {2, 2, 2})));
    EXPECT_EQ(box.ClosestPoint({5, 0, -9}), Vector3(1, 0, -3));
    // Measured from the nearest corner (1, 2, 0): 3 along x and 4 along y, squared and added.
    EXPECT_FLOAT_EQ(box.SqrDistance({4, 6, 0}), 9.0f + 16.0f);
    EXPECT_FLOAT_EQ(box.SqrDistance({0.5f, 0, 0}), 0.0f);
}

TEST(Bounds, GrowsToFit) {
    Bounds box({0, 0, 0}, {2, 2, 2});
    box.Encapsulate(Vector3(5, 0, 0));
    EXPECT_EQ(box.Min(), Vector3(-1, -1, -1));
    EXPECT_EQ(box.Max(), Vector3(5, 1, 1));
    box.Encapsulate(Bounds({0, -10, 0}, {1, 1, 1}));
    EXPECT_EQ(box.Min(), Vector3(-1, -10.5f, -1));
    // The amount is added to the whole size, not to each side: x goes from 6 to 8, y from 11.5 to
    // 13.5 and z from 2 to 4.
    box.Expand(2);
    EXPECT_EQ(box.Size(), Vector3(8, 13.5f, 4));
}

TEST(Bounds, IntersectRay) {
    const Bounds box({0, 0, 10}, {2, 2, 2});
    struct Case {
        Vector3 origin, direction;
        bool hit;
        float distance;
    };
    // The box spans z from 9 to 11 and -1 to 1 on the other axes. In the last case the ray reaches
    // z = 9 after one step but x = -1 only after two; the later entry counts, and each step is
    // sqrt(2) long.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, true, 9},         // straight in
        {{0, 0, 0}, {0, 0, 5}, true, 9},         // length of direction does not scale distance
        {{0, 0, 0}, {0, 0, -1}, false, 0},       // box behind
        {{0, 0, 10}, {1, 0, 0}, true, 0},        // inside
        {{0, 2, 0}, {0, 0, 1}, false, 0},        // parallel, outside the slab
        {{0, 1, 0}, {0, 0, 1}, true, 9},         // grazing a face
        {{-5, 0, 10}, {1, 1, 0}, false, 0},      // passes beside
        {{-3, 0, 8}, {1, 0, 1}, true, 2 * std::sqrt(2.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.origin.ToString() + " " + c.direction.ToString());
        float distance = -1;
        ASSERT_EQ(box.IntersectRay(c.origin, c.direction, distance), c.hit);
        // The distance is checked for hits only; the test sets no rule for its value on a miss.
        if (c.hit) {
            EXPECT_NEAR(distance, c.distance, 1e-5f);
        }
    }
}

TEST(Plane, DistancesSidesAndRaycast) {
    // The normal of length 2 is normalized, which distances depend on: from height 4 to the plane
    // at 1 is 3, not 6.
    const Plane ground(Vector3(0, 2, 0), Vector3(0, 1, 0));
    EXPECT_EQ(ground.normal, Vector3::Up());
    EXPECT_FLOAT_EQ(ground.GetDistanceToPoint({5, 4, 1}), 3.0f);
    EXPECT_TRUE(ground.GetSide({0, 2, 0}));
    EXPECT_FALSE(ground.GetSide({0, 0, 0}));
    EXPECT_EQ(ground.ClosestPointOnPlane({3, -7, 2}), Vector3(3, 1, 2));

    float enter = -1;
    // The ray normalizes its direction too, so enter is the true distance 11 - 1 = 10 and not a
    // count of steps of 3.
    const Ray down({0, 11, 0}, {0, -3, 0});
    EXPECT_EQ(down.direction, Vector3::Down());
    EXPECT_TRUE(ground.Raycast(down, enter));
    EXPECT_FLOAT_EQ(enter, 10.0f);
    EXPECT_EQ(down.GetPoint(enter), Vector3(0, 1, 0));
    // The plane lies behind this ray. The result is false, yet enter still receives the signed
    // distance, so callers must go by the return value.
    EXPECT_FALSE(ground.Raycast(Ray({0, 11, 0}, {0, 1, 0}), enter));
    EXPECT_FLOAT_EQ(enter, -10.0f);
    EXPECT_FALSE(ground.Raycast(Ray({0, 11, 0}, {1, 0, 0}), enter));

    const Ray2D ray2(Vector2(1, 1), Vector2(0, 4));
    EXPECT_EQ(ray2.GetPoint(2), Vector2(1, 3));
}

} // namespace
} // namespace Engine
