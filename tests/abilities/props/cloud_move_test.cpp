#include "abilities/props/cloud_move.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using Veltra::Abilities::CloudMove;

// A cloud 4 units wide (half width 2) with its shadow under it as a child, drifting at
// `speed` from x `x`, under `parent` when given.
class CloudMoveTest : public ::testing::Test {
protected:
    CloudMove* Cloud(float x, float speed, Transform* parent = nullptr) {
        BuildScope build;
        GameObject* object = GameObject::Create("Cloud", parent);
        object->GetTransform()->SetLocalPosition({x, 6, 3});
        object->AddComponent<SpriteRenderer>()->SetSprite(Sprite::Create(nullptr, {0, 0, 400, 100}, {0.5f, 0.5f}, 100));
        shadow = GameObject::Create("Shadow", object->GetTransform());
        shadow->GetTransform()->SetLocalPosition({0, -15, 0});
        auto* drift = object->AddComponent<CloudMove>();
        drift->cloud = object;
        drift->shadow = shadow;
        drift->speed = speed;
        return drift;
    }

    Runtime runtime;
    LogCapture log;
    GameObject* shadow = nullptr;
};

// It drifts right at its authored speed; past the right limit plus its half width it starts
// again left of the left limit, at a height, speed and shadow height inside their bounds, and
// its shadow goes along in x. In a scaled parent the limits are the parent's units.
TEST_F(CloudMoveTest, DriftsAndWrapsAtItsLimits) {
    struct Case {
        float scale;
        bool parented;
    };
    for (const Case c : {Case{1, false}, Case{0.5f, true}}) {
        GameObject* sky = c.parented ? GameObject::Create("Sky") : nullptr;
        if (sky) {
            sky->GetTransform()->SetPosition({-4, 1, 0});
            sky->GetTransform()->SetLocalScale({c.scale, c.scale, 1});
        }
        CloudMove* drift = Cloud(110, 1.2f, sky ? sky->GetTransform() : nullptr);
        Transform* cloud = drift->GetTransform();
        runtime.StepSeconds(1);
        EXPECT_NEAR(drift->spriteDistanceToEdge, 2, 1e-4f) << "scale " << c.scale;
        EXPECT_NEAR(cloud->LocalPosition().x, 111.2f, 0.05f);
        EXPECT_FLOAT_EQ(drift->speed, 1.2f);

        runtime.StepSeconds(2.4); // past 114
        const Vector3 at = cloud->LocalPosition();
        EXPECT_LT(at.x, -128) << "restarted left of -127 - 2";
        EXPECT_GT(at.x, -129.1f);
        EXPECT_FLOAT_EQ(at.z, 3);
        EXPECT_GE(at.y, CloudMove::lowerBoundCloudLocationY);
        EXPECT_LE(at.y, CloudMove::upperBoundCloudLocationY);
        EXPECT_GE(drift->speed, CloudMove::speedLowerBound);
        EXPECT_LE(drift->speed, CloudMove::speedUpperBound);
        const Vector3 shadowAt = sky ? sky->GetTransform()->InverseTransformPoint(shadow->GetTransform()->Position())
                                     : shadow->GetTransform()->Position();
        EXPECT_NEAR(shadowAt.x, at.x, 1e-3f);
        EXPECT_GE(shadowAt.y, CloudMove::upperBoundShadowLocationY);
        EXPECT_LE(shadowAt.y, CloudMove::lowerBoundShadowLocationY);
        if (sky) Object::DestroyImmediate(sky);
        else Object::DestroyImmediate(drift->GetGameObject());
    }
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(CloudMoveTest, ACloudWithoutSpeedStaysPut) {
    CloudMove* drift = Cloud(20, 0);
    runtime.StepSeconds(5);
    EXPECT_FLOAT_EQ(drift->GetTransform()->LocalPosition().x, 20);
}

} // namespace
