/*
 * Checks ConeCastNonAlloc, which finds colliders within an angle of a direction and within a
 * length. Ball places spheres, and Cast looks from the origin along +Z and returns the names it
 * hit. They come as a set, so the order of hits is not tested.
 */
#include "core/physics/physics_utilities.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

namespace {

using namespace Engine;
using Veltra::Utilities::PhysicsUtilities;

class ConeCastTest : public ::testing::Test {
protected:
    static void Ball(const char* name, Vector3 position, int layer = 0) {
        GameObject* object = GameObject::Create(name);
        object->GetTransform()->SetPosition(position);
        object->SetLayer(layer);
        object->AddComponent<SphereCollider>();
    }

    std::set<std::string> Cast(float angle, float distance, std::size_t room = 8, int mask = LayerMask::Everything) {
        std::array<RaycastHit, 8> results;
        // The direction has length 3, so a cast that forgot to normalise it would go wrong. room
        // must not exceed 8, the size of results.
        const int hits = PhysicsUtilities::ConeCastNonAlloc({0, 0, 0}, angle, {0, 0, 3}, std::span(results).first(room),
                                                            buffer, distance, mask);
        std::set<std::string> names;
        for (int i = 0; i < hits; ++i) names.insert(results[i].collider->GetGameObject()->GetName());
        return names;
    }

    Runtime runtime;
    LogCapture log;
    std::vector<Collider*> buffer;
};

TEST_F(ConeCastTest, HitsWhatLiesInsideTheCone) {
    Ball("ahead", {0, 0, 5});
    Ball("slightly off", {1.5f, 0, 6});
    Ball("wide", {6, 0, 3});
    Ball("behind", {0, 0, -5});
    Ball("too far", {0, 0, 30});
    Ball("other layer", {0, 1, 8}, 6);
    using Names = std::set<std::string>;
    EXPECT_EQ(Cast(20, 10), (Names{"ahead", "slightly off", "other layer"}));
    // Mask 1 has only bit 0 set, so it keeps layer 0 and drops layer 6.
    EXPECT_EQ(Cast(20, 10, 8, 1), (Names{"ahead", "slightly off"}));
    // The centre of other layer is 7.1 degrees off the axis and still counts, as part of its
    // sphere reaches into the cone.
    EXPECT_EQ(Cast(5, 10), (Names{"ahead", "other layer"}));
    // From 90 degrees on the cone is a half space cut by the sphere of its length.
    EXPECT_EQ(Cast(90, 10), (Names{"ahead", "slightly off", "wide", "other layer"}));
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
}

TEST_F(ConeCastTest, AFullResultBufferWarnsAndKeepsTheFirstHits) {
    Ball("first", {0, 0, 4});
    Ball("second", {0, 0, 7});
    EXPECT_EQ(Cast(10, 10, 1).size(), 1u);
    EXPECT_TRUE(log.Contains("Received hit count 2 which is greater than buffer length 1", LogLevel::Warning));
    // An empty span is allowed and yields no hits.
    EXPECT_TRUE(Cast(10, 10, 0).empty());
}

} // namespace
