// A fall of at least twice the minimum bounce height bounces back up by half of it and comes
// down where it landed; a shorter one does not bounce.

#include "actors/presentation/bounce_effect.h"

#include "actors/actor_template.h"
#include "actors/base_2d_actor.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace Engine;
using namespace Veltra;

TEST(BounceEffectTest, AFallOfTwoUnitsBouncesUpByOneAndAShorterOneNotAtAll) {
    Runtime runtime;
    LogCapture log;
    struct Case {
        float fall, peak;
    };
    for (Case c : {Case{1.9f, 0}, Case{2, 1}, Case{4, 2}}) {
        GameObject* object = GameObject::Create("Pumpkin");
        object->SetActive(false);
        auto* actor = object->AddComponent<Base2DActor>();
        actor->_template = Assets::Create<ActorTemplate>("PumpkinKind");
        object->AddComponent<BounceEffect>();
        object->SetActive(true);
        Transform* transform = object->GetTransform();

        transform->SetPosition({0, c.fall, 0});
        actor->onStartedFalling.Invoke();
        transform->SetPosition({0, 0, 0});
        actor->onFinishedFalling.Invoke();
        float highest = 0;
        for (int frame = 0; frame < 45; ++frame) {
            runtime.Step();
            highest = std::max(highest, transform->Position().y);
        }
        // Its back ease overshoots the top a little.
        EXPECT_NEAR(highest, c.peak, c.peak * 0.15f + 1e-4f) << c.fall;
        EXPECT_NEAR(transform->Position().y, 0, 1e-4f) << c.fall;
        Object::DestroyImmediate(object);
    }

    GameObject::Create("Stone")->AddComponent<BounceEffect>();
    EXPECT_TRUE(log.Contains("Stone does not have an actor!", LogLevel::Error));
}

} // namespace
