/*
 * Checks IsOverlapping for a collider and for its body, by layer mask and with or without
 * triggers.
 */
#include "core/physics/physics_2d_utils.h"

#include "engine/physics/physics_test_world.h"

namespace {

using namespace physics_test;
using Veltra::Physics2DUtils;

class Physics2DUtilsTest : public PhysicsTest {};

TEST_F(Physics2DUtilsTest, OverlapHonoursLayersAndTriggers) {
    BoxCollider2D* probe = Box("probe", {0, 0});
    Rigidbody2D* body = Body(probe, RigidbodyType2D::Kinematic);
    Box("ground", {0.8f, 0}, {1, 1}, 3);
    Box("zone", {-0.8f, 0}, {1, 1}, 4, true);
    Box("far", {10, 0}, {1, 1}, 5);
    runtime.Step(kStep);

    struct Case {
        int mask;
        bool triggers, overlapping;
    };
    // Layer 3 holds a solid box and layer 4 a trigger, both touching the probe; the box on layer 5
    // is out of reach. With every layer but no triggers, ground alone gives the hit.
    for (Case c : {Case{1 << 3, false, true}, Case{1 << 4, false, false}, Case{1 << 4, true, true},
                   Case{1 << 5, true, false}, Case{LayerMask::Everything, false, true}}) {
        EXPECT_EQ(Physics2DUtils::IsOverlapping(probe, c.mask, c.triggers), c.overlapping) << c.mask;
        EXPECT_EQ(Physics2DUtils::IsOverlapping(body, c.mask, c.triggers), c.overlapping) << c.mask;
    }
    // The cast selects the collider overload, since a bare nullptr would fit the Rigidbody2D one
    // too.
    EXPECT_FALSE(Physics2DUtils::IsOverlapping(static_cast<Collider2D*>(nullptr), LayerMask::Everything, true));
}

} // namespace
