// The duckling and the sieve at the farm's west end, and the shadows under the farm's things,
// played by taps: the duckling dragged left faces left, also on the next visit; the chick held 3
// units up casts a small shadow; the sieve picked up shakes and gives off a sparkle.

#include "abilities/character_abilities/shake_ability_effect.h"
#include "actors/presentation/draggable_actor_shadow_component.h"
#include "actors/presentation/orientating_actor.h"
#include "content/farm_duckling.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "tests/content/farm_world.h"
#include "tests/support/content_run.h"
#include "tests/support/session_run.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::FarmWorld;

// Frames of the session: the sieve is picked up, and the last (the chick is still held).
constexpr int kSieveTaken = 1279;
constexpr int kSessionEnd = 1823;

OrientatingActor* TheDuckling() { return GameObject::Find("Duckling")->GetComponent<OrientatingActor>(); }

const SpriteRenderer* ShadowOf(const char* actor) {
    const Base2DActor* found = GameObject::Find(actor)->GetComponent<Base2DActor>();
    const DraggableActorShadowComponent* shadow = found ? found->Shadow() : nullptr;
    return shadow ? shadow->_shadowRenderer.Get() : nullptr;
}

TEST(FarmDucklingSessionTest, TheDucklingKeepsFacingLeftTheSieveSparklesAndTheLiftedChicksShadowIsSmall) {
    Farmyard::Testing::TempFolder data("farm_duckling");
    {
        Farmyard::Testing::SessionRun run(Farmyard::Testing::SeedSession("duckling_and_shadow.txt"), data);
        run.runtime.StepFrames(kSieveTaken + 15);
        const Transform* sieve = GameObject::Find("Sieve")->GetComponent<ShakeAbilityEffect>()->_shakeTarget.Get();
        EXPECT_NE(sieve->LocalPosition(), Vector3(0, 0, 0)) << "it shakes";
        EXPECT_NE(GameObject::Find("Sparkle(Clone)"), nullptr);
        run.runtime.StepFrames(90);
        EXPECT_EQ(sieve->LocalPosition(), Vector3(0, 0, 0));
        EXPECT_EQ(GameObject::Find("Sparkle(Clone)"), nullptr) << "gone after a second";

        run.runtime.StepFrames(kSessionEnd - kSieveTaken - 105);
        OrientatingActor* duckling = TheDuckling();
        EXPECT_EQ(duckling->Direction(), -1) << "at x " << duckling->GetTransform()->Position().x;
        EXPECT_LT(duckling->_flipPoint->LocalScale().x, 0);

        const SpriteRenderer* shadow = ShadowOf("Chick");
        ASSERT_NE(shadow, nullptr);
        ASSERT_TRUE(shadow->GetGameObject()->ActiveInHierarchy()) << "the chick is held lower than 4 units";
        const float size = shadow->GetTransform()->LossyScale().x;
        EXPECT_GT(size, 0.05f);
        EXPECT_LT(size, 0.4f) << "three units up a quarter of the chick's width, 0.8 of that while held";
        EXPECT_NEAR(shadow->GetTransform()->Position().y, -3, 0.05f) << "on the ground";

        ASSERT_TRUE(run.QuitAndSave());
        EXPECT_EQ(run.log.CountLevel(LogLevel::Error), 0) << run.LogText();
    }
    auto slot = Farmyard::Testing::ReadSlot(data);
    EXPECT_EQ(slot->GetChunk("actor:so:farm.duckling")->GetInt("direction"), -1);

    Farmyard::Testing::SessionRun next(Farmyard::Testing::kSessionToTheFarm, data);
    next.runtime.StepFrames(900);
    EXPECT_EQ(TheDuckling()->Direction(), -1);
    EXPECT_LT(TheDuckling()->_flipPoint->LocalScale().x, 0);
    EXPECT_EQ(next.log.CountLevel(LogLevel::Error), 0) << next.LogText();
}

class FarmDucklingTest : public FarmWorld {};

// Every draggable thing of the farm has a shadow, which its renderers leave out.
TEST_F(FarmDucklingTest, EveryFarmActorHasAShadowOutsideItsRenderers) {
    int actors = 0;
    for (Base2DActor* actor : FindObjectsOfType<Base2DActor>()) {
        SCOPED_TRACE(actor->GetGameObject()->GetName());
        ++actors;
        ASSERT_NE(actor->Shadow(), nullptr);
        const SpriteRenderer* shadow = actor->Shadow()->_shadowRenderer.Get();
        for (const auto& renderer : actor->Renderers()) EXPECT_NE(renderer.Get(), shadow);
    }
    EXPECT_GT(actors, 20);
}

} // namespace
