/*
 * Checks what 2D rays, overlaps and shape casts report, and how colliders keep, refuse and follow
 * their geometry. Queries2DTest lays three boxes along x on top of the PhysicsTest fixture, whose
 * live Runtime the static Physics2D calls depend on. Most query tests turn the results into object
 * names with Names, so that one comparison checks both membership and order. Transform changes
 * reach the physics world at a step or at SyncTransforms, so tests that move things call one of
 * these before they query, or leave it out to show the old place.
 */
#include "engine/physics/physics_2d.h"

#include "engine/physics/layers.h"
#include "engine/physics/physics_scene_2d.h"
#include "tests/engine/physics/physics_test_world.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace physics_test;

namespace {

// SetUp names this layer "Ground", so GetMask("Ground") and 1 << kGround select the same
// colliders.
constexpr int kGround = 8;

std::vector<std::string> Names(const std::vector<Collider2D*>& colliders) {
    std::vector<std::string> names;
    for (const Collider2D* c : colliders) names.push_back(c->GetGameObject()->GetName());
    return names;
}

// Keeps the order of the hits, which is what the sorting checks compare. A hit must have a
// collider, as it is dereferenced without a check.
std::vector<std::string> Names(const std::vector<RaycastHit2D>& hits) {
    std::vector<std::string> names;
    for (const RaycastHit2D& hit : hits) names.push_back(hit.collider->GetGameObject()->GetName());
    return names;
}

using Strings = std::vector<std::string>;

// The boxes take x 1.5 to 2.5, 3.5 to 4.5 and 5.5 to 6.5, each with y from -0.5 to 0.5. The
// expected distances and the gaps at x 3 and 5 follow from this, so moving or resizing one changes
// many numbers below.
class Queries2DTest : public PhysicsTest {
protected:
    void SetUp() override {
        // The name must be registered before a test asks GetMask for it.
        Layers::SetLayerName(kGround, "Ground");
        // Along +x from the origin: a solid box, a ground box, a trigger.
        Box("near", {2, 0});
        Box("ground", {4, 0}, {1, 1}, kGround);
        Box("trigger", {6, 0}, {1, 1}, 0, true);
    }
};

TEST_F(Queries2DTest, RaycastHonoursLayerMaskAndTriggersAndSortsByDistance) {
    const RaycastHit2D first = Physics2D::Raycast({0, 0}, {1, 0});
    ASSERT_TRUE(first);
    EXPECT_EQ(first.collider->GetGameObject()->GetName(), "near");
    // The near box is centred at x 2 and half a unit wide to each side, so its face is at 1.5.
    EXPECT_NEAR(first.distance, 1.5f, 1e-4f);
    EXPECT_NEAR(first.point.x, 1.5f, 1e-4f);
    EXPECT_NEAR(first.normal.x, -1.0f, 1e-4f);

    // The mask lets the ray pass the nearer box and reach the ground box behind it.
    const RaycastHit2D onGround = Physics2D::Raycast({0, 0}, {1, 0}, 100.0f, LayerMask::GetMask("Ground"));
    ASSERT_TRUE(onGround);
    EXPECT_EQ(onGround.collider->GetGameObject()->GetName(), "ground");
    // The ground face is at 3.5, so a ray of length 3 stops short of it.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 3.0f, LayerMask::GetMask("Ground")));
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}));

    std::vector<RaycastHit2D> hits;
    EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, hits), 3);
    EXPECT_EQ(Names(hits), (Strings{"near", "ground", "trigger"}));
    // The trigger's face is at 6 - 0.5 = 5.5, measured from the origin and not from the hit before
    // it.
    EXPECT_NEAR(hits[2].distance, 5.5f, 1e-4f);

    // Hits come nearest first also when cast from the far side.
    Physics2D::RaycastAll({10, 0}, {-1, 0}, hits);
    EXPECT_EQ(Names(hits), (Strings{"trigger", "ground", "near"}));

    Physics2D::SetQueriesHitTriggers(false);
    Physics2D::RaycastAll({0, 0}, {1, 0}, hits);
    EXPECT_EQ(Names(hits), (Strings{"near", "ground"}));

    ContactFilter2D filter; // triggers left out unless asked for
    // The global trigger switch is still off here. The next call finds the trigger all the same,
    // so with a filter it is the filter that decides.
    Physics2D::Raycast({0, 0}, {1, 0}, filter, hits);
    EXPECT_EQ(Names(hits), (Strings{"near", "ground"}));
    Physics2D::Raycast({0, 0}, {1, 0}, ContactFilter2D::NoFilter(), hits);
    EXPECT_EQ(Names(hits), (Strings{"near", "ground", "trigger"}));
    filter.useTriggers = true;
    // The inverted mask drops just the ground layer, and with triggers asked for the other two
    // boxes remain.
    filter.SetLayerMask(~LayerMask::GetMask("Ground"));
    Physics2D::Raycast({0, 0}, {1, 0}, filter, hits);
    EXPECT_EQ(Names(hits), (Strings{"near", "trigger"}));
}

// The first hit along a ray is answered again without a query only while nothing it could
// meet has changed: each change below shows in the next identical ray.
TEST_F(Queries2DTest, TheSameRayAskedAgainSeesEveryChange) {
    // Each case starts with a ray that hits the near box, makes one change, and names what the
    // identical ray must hit next. A case sets withBody when its change goes through a
    // Rigidbody2D.
    struct Case {
        const char* name;
        std::function<void(Collider2D& near)> change;
        const char* seen; // after the change; "near" before it
        bool withBody = false;
    };
    const Case cases[] = {
        {"moved and synced",
         [](Collider2D& near) {
             // At y 5 the box spans 4.5 to 5.5, well off the ray along y 0, so the ground box
             // becomes the first hit.
             near.GetTransform()->SetPosition({2, 5, 0});
             Physics2D::SyncTransforms();
         },
         "ground"},
        {"moved and not yet synced", [](Collider2D& near) { near.GetTransform()->SetPosition({2, 5, 0}); }, "near"},
        {"its layer left the mask", [](Collider2D& near) { near.GetGameObject()->SetLayer(kGround + 1); }, "ground"},
        {"disabled", [](Collider2D& near) { near.SetEnabled(false); }, "ground"},
        {"made a trigger that queries skip",
         [](Collider2D& near) {
             // Both settings are needed: a trigger is still hit while queries include triggers.
             Physics2D::SetQueriesHitTriggers(false);
             near.SetIsTrigger(true);
         },
         "ground"},
        {"its body moved", [](Collider2D& near) { near.AttachedRigidbody()->SetPosition({2, 5}); }, "ground", true},
        // Moves of transforms nothing physical follows are not looked at; one above a collider is.
        {"its holder moved after a picture beside it did",
         [](Collider2D& near) {
             // The sync between the two moves matters. The picture's move is taken in on its own
             // first, and the later move of the holder must still carry the collider from y 0 to y
             // 5.
             Transform* holder = GameObject::Create("holder")->GetTransform();
             Transform* picture = GameObject::Create("picture", holder)->GetTransform();
             near.GetTransform()->SetParent(holder);
             Physics2D::SyncTransforms();
             picture->SetLocalPosition({0, 1, 0});
             Physics2D::SyncTransforms();
             holder->SetPosition({0, 5, 0});
             Physics2D::SyncTransforms();
         },
         "ground"},
        {"its shape moved off the ray", [](Collider2D& near) { static_cast<BoxCollider2D&>(near).SetOffset({0, 5}); },
         "ground"},
    };
    // The mask covers layers 0 and 8, so the case that puts the box on layer 9 takes it out of the
    // ray's sight while the ground box stays in.
    const int mask = LayerMask::GetMask("Default") | (1 << kGround);
    const bool hitsTriggers = Physics2D::QueriesHitTriggers();
    // The box from SetUp would stand in the same place as the one made for each case and could be
    // hit in its stead.
    Object::DestroyImmediate(GameObject::Find("near"));
    for (const Case& c : cases) {
        // One case turns this switch off, so it is put back before each case and once more after
        // the loop.
        Physics2D::SetQueriesHitTriggers(hitsTriggers);
        auto* near = Box("near", {2, 0});
        // A kinematic body is not moved by gravity, so its position changes only through the case.
        if (c.withBody) Body(near, RigidbodyType2D::Kinematic);
        const RaycastHit2D before = Physics2D::Raycast({0, 0}, {1, 0}, 100, mask);
        ASSERT_TRUE(before) << c.name;
        EXPECT_EQ(before.collider, near) << c.name;
        c.change(*near);
        // The arguments must stay equal to those of the first ray, or a remembered answer would
        // not be put to the test.
        const RaycastHit2D after = Physics2D::Raycast({0, 0}, {1, 0}, 100, mask);
        ASSERT_TRUE(after) << c.name;
        EXPECT_EQ(after.collider->GetGameObject()->GetName(), c.seen) << c.name;
        // Removed at once, so that the next case's ray meets only its own near box.
        Object::DestroyImmediate(near->GetGameObject());
    }
    Physics2D::SetQueriesHitTriggers(hitsTriggers);
}

TEST_F(Queries2DTest, ARayStartingInsideHitsWhereItStarts) {
    // The camera's ray through a pointer has no x or y direction: it finds what is under the pointer.
    const RaycastHit2D under = Physics2D::Raycast({4.2f, 0.3f}, {0, 0}, 100.0f);
    ASSERT_TRUE(under);
    EXPECT_EQ(under.collider->GetGameObject()->GetName(), "ground");
    EXPECT_EQ(under.distance, 0.0f);
    // x 3 lies in the gap between 2.5 and 3.5, so a ray without direction finds nothing there,
    // whatever its length.
    EXPECT_FALSE(Physics2D::Raycast({3.0f, 0.0f}, {0, 0}, 100.0f));

    std::vector<RaycastHit2D> hits;
    Physics2D::RaycastAll({4.2f, 0.0f}, {1, 0}, hits);
    // The start at 4.2 is inside the ground box, which counts as a hit at distance 0. The near box
    // lies behind the start and is left out.
    EXPECT_EQ(Names(hits), (Strings{"ground", "trigger"}));
    EXPECT_EQ(hits[0].distance, 0.0f);
}

TEST_F(Queries2DTest, OverlapsHonourLayerMaskAndTriggersInCreationOrder) {
    std::vector<Collider2D*> found;
    EXPECT_EQ(Physics2D::OverlapPoint({6.4f, 0.4f})->GetGameObject()->GetName(), "trigger");
    EXPECT_EQ(Physics2D::OverlapPoint({3.0f, 0.0f}), nullptr);

    // The circle reaches from x 1.4 to 6.6, past the inner faces of the outer boxes at 2.5 and
    // 5.5.
    EXPECT_EQ(Physics2D::OverlapCircleAll({4, 0}, 2.6f, found), 3);
    EXPECT_EQ(Names(found), (Strings{"near", "ground", "trigger"}));
    Physics2D::OverlapCircleAll({4, 0}, 2.6f, found, LayerMask::GetMask("Ground"));
    EXPECT_EQ(Names(found), (Strings{"ground"}));
    // Just short of the outer boxes' faces.
    Physics2D::OverlapCircleAll({4, 0}, 1.4f, found);
    EXPECT_EQ(Names(found), (Strings{"ground"}));

    // The size is the full width: 5 ± 1.1 covers 3.9 to 6.1 and so cuts into both boxes. Turned by
    // 90 degrees it covers only 4.75 to 5.25, inside the gap.
    Physics2D::OverlapBoxAll({5, 0}, {2.2f, 0.5f}, 0.0f, found);
    EXPECT_EQ(Names(found), (Strings{"ground", "trigger"}));
    // Turned upright it no longer reaches either.
    Physics2D::OverlapBoxAll({5, 0}, {2.2f, 0.5f}, 90.0f, found);
    EXPECT_TRUE(found.empty());

    Physics2D::SetQueriesHitTriggers(false);
    Physics2D::OverlapAreaAll({0, -1}, {7, 1}, found);
    EXPECT_EQ(Names(found), (Strings{"near", "ground"}));
    // The area starts at 5.8, beyond the ground box, so the trigger is all it could find, and
    // triggers are switched off.
    EXPECT_EQ(Physics2D::OverlapArea({5.8f, -1}, {7, 1}), nullptr);
}

TEST_F(Queries2DTest, ShapeCastsFindTheSurfaceBelow) {
    Box("floor", {0, -3}, {10, 1});
    // The path down x 0 passes left of the near box, whose face is at 1.5.
    const RaycastHit2D circle = Physics2D::CircleCast({0, 2}, 0.5f, {0, -1}, 20.0f);
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle.collider->GetGameObject()->GetName(), "floor");
    EXPECT_NEAR(circle.distance, 4.0f, 1e-3f); // from y 2 until its bottom meets the top at -2.5
    EXPECT_NEAR(circle.point.y, -2.5f, 1e-3f);
    EXPECT_NEAR(circle.normal.y, 1.0f, 1e-3f);
    // The centroid is the circle's centre at the moment of contact: 2 - 4 = -2, one radius above
    // the surface.
    EXPECT_NEAR(circle.centroid.y, -2.0f, 1e-3f);

    const RaycastHit2D box = Physics2D::BoxCast({0, 2}, {1, 1}, 0.0f, {0, -1}, 20.0f);
    ASSERT_TRUE(box);
    // The box's half height equals the circle's radius, so it travels the same 4 units, and a cast
    // of length 3 finds nothing.
    EXPECT_NEAR(box.distance, 4.0f, 1e-3f);
    EXPECT_FALSE(Physics2D::BoxCast({0, 2}, {1, 1}, 0.0f, {0, -1}, 3.0f));

    // Unbounded and without a direction, a circle search finds any ground at all.
    const RaycastHit2D anywhere =
        Physics2D::CircleCast({0, 50}, Mathf::Infinity, {0, 0}, 0.0f, LayerMask::GetMask("Ground"));
    ASSERT_TRUE(anywhere);
    EXPECT_EQ(anywhere.collider->GetGameObject()->GetName(), "ground");
}

TEST_F(Queries2DTest, CameraRayMeetsCollidersInTheirOwnPlanes) {
    Place("back", {8, 0})->GetTransform()->SetPosition(Vector3(8, 0, 2));
    GameObject::Find("back")->AddComponent<BoxCollider2D>()->SetSize({2, 2});
    Place("front", {8, 0})->GetTransform()->SetPosition(Vector3(8, 0, -1));
    GameObject::Find("front")->AddComponent<BoxCollider2D>();

    // Both boxes contain the point (8.2, 0.2). The ray starts at z -10 and meets the front plane
    // at z -1 after 9 units, before the back plane at z 2, although the back box was made first.
    const RaycastHit2D hit = Physics2D::GetRayIntersection(Ray({8.2f, 0.2f, -10}, {0, 0, 1}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->GetGameObject()->GetName(), "front");
    EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
    // Outside the small front box but inside the larger one behind it.
    EXPECT_EQ(Physics2D::GetRayIntersection(Ray({8.8f, 0.8f, -10}, {0, 0, 1})).collider->GetGameObject()->GetName(),
              "back");
    // Starting at z 5 and looking along +z, the ray has both planes behind it.
    EXPECT_FALSE(Physics2D::GetRayIntersection(Ray({8.2f, 0.2f, 5}, {0, 0, 1})));
}

TEST_F(PhysicsTest, ColliderGeometryFollowsItsObject) {
    auto* box = Box("box", {1, 1}, {2, 1});
    box->SetOffset({0.5f, 0});
    // The offset moves the box to x 0.5 to 2.5 and y 0.5 to 1.5. The point at x 0.4 would be
    // inside without the offset.
    EXPECT_TRUE(box->OverlapPoint({2.4f, 1.4f}));
    EXPECT_FALSE(box->OverlapPoint({0.4f, 1.0f}));
    EXPECT_TRUE(Vector2::Approximately(box->ClosestPoint({5, 1}), {2.5f, 1.0f}, 1e-4f));
    // A point already inside is its own closest point, not moved out to the edge.
    EXPECT_TRUE(Vector2::Approximately(box->ClosestPoint({2, 1.2f}), {2, 1.2f}, 1e-6f));

    // Scale and a quarter turn take effect at the next step.
    box->GetTransform()->SetLocalScale({2, 2, 1});
    // Scaling gives a 4 by 2 box with offset (1, 0). The quarter turn makes it 2 wide and 4 high
    // and turns the offset to (0, 1), so the centre is (1, 2) and the bounds run from (0, 0) to
    // (2, 4).
    box->GetTransform()->SetEulerAngles({0, 0, 90});
    runtime.Step(kStep);
    const Bounds bounds = box->Bounds();
    EXPECT_TRUE(Vector3::Approximately(bounds.Min(), {0, 0, 0}, 1e-4f)) << bounds.Min().ToString();
    EXPECT_TRUE(Vector3::Approximately(bounds.Max(), {2, 4, 0}, 1e-4f)) << bounds.Max().ToString();

    auto* other = Box("other", {6, 1});
    const ColliderDistance2D gap = box->Distance(other);
    ASSERT_TRUE(gap.isValid);
    // The other box's left face is at 5.5 and this one's right face is at 2. The normal points
    // from the collider asked towards its argument.
    EXPECT_NEAR(gap.distance, 3.5f, 1e-4f);
    EXPECT_NEAR(gap.normal.x, 1.0f, 1e-4f);

    // A collider's own ray starts at its object and does not see the collider itself.
    std::vector<RaycastHit2D> hits;
    EXPECT_EQ(box->Raycast({1, 0}, ContactFilter2D::NoFilter(), hits), 1);
    EXPECT_EQ(hits[0].collider, other);
    // Measured from the object's position at x 1, not from the collider's centre or surface: 5.5 -
    // 1 = 4.5.
    EXPECT_NEAR(hits[0].distance, 4.5f, 1e-4f);
}

TEST(ContactFilter2DTest, NormalAnglesWrapAroundTheCircle) {
    struct Case {
        float min, max;
        Vector2 normal;
        bool kept;
    };
    // The ends of a range belong to it, as (-1, 1) at 135 degrees shows. In the last case the
    // normal is at about 26.6 degrees, which is inside 270 to 450 only after adding 360.
    const Case cases[] = {
        {45, 135, {0, 1}, true},  {45, 135, {1, 0}, false},  {45, 135, {-1, 1}, true},    {45, 135, {0, -1}, false},
        {-45, 45, {1, -1}, true}, {-45, 45, {-1, 0}, false}, {270, 450, {1, 0.5f}, true},
    };
    for (const Case& c : cases) {
        ContactFilter2D filter;
        filter.SetNormalAngle(c.min, c.max);
        EXPECT_EQ(!filter.IsFilteringNormalAngle(c.normal), c.kept)
            << c.min << ".." << c.max << " " << c.normal.ToString();
    }
}

TEST_F(PhysicsTest, ConcavePolygonKeepsItsNotch) {
    auto* shape = Place("L", {0, 0})->AddComponent<PolygonCollider2D>();
    shape->SetPoints({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}});
    EXPECT_TRUE(shape->OverlapPoint({2.5f, 0.5f}));
    EXPECT_TRUE(shape->OverlapPoint({0.5f, 2.5f}));
    // (2, 2) is inside the bounds but outside the outline, so a convex hull or a bounding box test
    // would wrongly accept it.
    EXPECT_FALSE(shape->OverlapPoint({2.0f, 2.0f}));
    EXPECT_EQ(Physics2D::OverlapPoint({2, 2}), nullptr);
    EXPECT_TRUE(Vector3::Approximately(shape->Bounds().Max(), {3, 3, 0}, 1e-4f));
    // A ray down the upright arm meets the collider's two pieces: one hit, the nearer, nearest first.
    Place("post", {0.5f, -2})->AddComponent<BoxCollider2D>();
    std::vector<RaycastHit2D> hits;
    Physics2D::RaycastAll({0.5f, 4}, {0, -1}, hits);
    // The arm's top is at y 3, one unit below the start. Reporting both pieces separately would
    // give three hits.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider, shape);
    EXPECT_NEAR(hits[0].distance, 1, 1e-4f);
    EXPECT_EQ(hits[1].collider->GetGameObject()->GetName(), "post");

    // A circle of many points is split into pieces Box2D accepts.
    std::vector<Vector2> round;
    // Twenty points, 18 degrees apart, on a circle of radius 1, given counterclockwise.
    for (int i = 0; i < 20; ++i) round.push_back({std::cos(i * 0.1f * Mathf::PI), std::sin(i * 0.1f * Mathf::PI)});
    shape->SetPoints(round);
    EXPECT_TRUE(shape->HasShape());
    EXPECT_TRUE(shape->OverlapPoint({0.9f, 0.0f}));
    EXPECT_TRUE(shape->OverlapPoint({-0.6f, -0.6f}));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(PhysicsTest, BadShapesAreRefusedWithALogLineAndNoShape) {
    auto* circle = Place("circle", {0, 0})->AddComponent<CircleCollider2D>();
    circle->SetRadius(0.0f);
    circle->SetRadius(std::nanf(""));
    // Zero and not-a-number are both refused, each with its own log line, and the default radius
    // stays in force.
    EXPECT_EQ(circle->Radius(), 0.5f);
    auto* box = Box("box", {0, 0});
    box->SetSize({-1, 1});
    box->SetOffset({std::nanf(""), 0});
    EXPECT_EQ(box->Size(), Vector2(1, 1));
    auto* polygon = Place("flat", {0, 0})->AddComponent<PolygonCollider2D>();
    // Two points cannot enclose an area.
    polygon->SetPoints({{0, 0}, {1, 0}});
    EXPECT_EQ(log.Count("[CircleCollider2D]"), 2);
    EXPECT_EQ(log.Count("[BoxCollider2D]"), 2);
    EXPECT_EQ(log.Count("[PolygonCollider2D]"), 1);

    // Valid settings that leave nothing to build: collinear points, a zero scale.
    log.Clear();
    // Three points pass the count check but lie on one line, so this fails when the shape is
    // built.
    polygon->SetPoints({{0, 0}, {1, 0}, {2, 0}});
    EXPECT_FALSE(polygon->HasShape());
    EXPECT_EQ(log.Count("[PolygonCollider2D]"), 1);
    auto* body = Body(Box("squashed", {5, 5}), RigidbodyType2D::Dynamic);
    // The second step meets the same zero scale again and must not add a second log line. Once the
    // scale is back to 1, the next step builds the shape anew.
    body->GetTransform()->SetLocalScale({0, 1, 1});
    runtime.Step(kStep);
    runtime.Step(kStep);
    EXPECT_FALSE(body->GetComponent<BoxCollider2D>()->HasShape());
    EXPECT_EQ(log.Count("[BoxCollider2D]"), 1) << "logged once, not at every step";
    body->GetTransform()->SetLocalScale({1, 1, 1});
    runtime.Step(kStep);
    EXPECT_TRUE(body->GetComponent<BoxCollider2D>()->HasShape());

    // A body moved to a position that is not a number stays where it was.
    const Vector2 before = body->Position();
    body->GetTransform()->SetPosition({std::nanf(""), 0, 0});
    runtime.Step(kStep);
    EXPECT_TRUE(std::isfinite(body->Position().x));
    // Only x is compared, since the body goes on falling in y.
    EXPECT_NEAR(body->Position().x, before.x, 1e-4f);
    EXPECT_EQ(log.Count("[Rigidbody2D]"), 1);

    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, -1.0f));
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, -1.0f), nullptr);
    EXPECT_EQ(log.Count("[Physics2D]"), 2);
}

TEST_F(PhysicsTest, OwnPhysicsSceneIsSeparateFromTheDefaultWorld) {
    Scenes::Register({"Pond", -1, [](Scene) { Box("lily", {0, 0}); }, true});
    Scenes::Load("Pond", LoadSceneMode::Additive);
    // Made outside the callback that fills Pond, this box lands in the active scene, which uses
    // the default world.
    Box("shore", {3, 0});
    runtime.Step(kStep);

    const PhysicsScene2D pond = GetPhysicsScene2D(Scenes::GetByName("Pond"));
    EXPECT_FALSE(pond.IsDefault());
    EXPECT_EQ(pond.OverlapPoint({0, 0})->GetGameObject()->GetName(), "lily");
    EXPECT_EQ(pond.OverlapPoint({3, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0})->GetGameObject()->GetName(), "shore");
    EXPECT_TRUE(GetPhysicsScene2D(Scenes::GetActive()).IsDefault());

    Scenes::Unload("Pond");
    runtime.Step(kStep);
    // The handle was taken before the unload. It can still be asked and reports that its scene is
    // gone.
    EXPECT_FALSE(pond.IsValid());
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

} // namespace
