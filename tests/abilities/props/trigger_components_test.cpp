#include "abilities/props/hide_objects_after_time.h"
#include "abilities/props/trigger_enter_exit.h"
#include "abilities/props/valid_item_placed_on.h"

#include "engine/physics/collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "tests/actors/actor_2d_world.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using Farmyard::Testing::Actor2DWorld;

// A trigger box two units wide and tall at x 0 over the ground, with the component `T`, and
// chicks to put in it.
class TriggerTest : public Actor2DWorld {
protected:
    TriggerTest() { Ground(-10, 10, 0); }

    template <typename T> T* Trigger() {
        BuildScope build;
        GameObject* zone = GameObject::Create("Zone", area->GetTransform());
        auto* box = zone->AddComponent<BoxCollider2D>();
        box->SetSize({2, 2});
        box->SetOffset({0, 1});
        box->SetIsTrigger(true);
        return zone->AddComponent<T>();
    }

    Veltra::Base2DActor* Chick(float x, float y = 0) {
        return Actor("chick" + std::to_string(chicks++), {x, y, 0}, {0.4f, 0.4f}, nullptr, chickKind);
    }

    void MoveTo(Veltra::Base2DActor* actor, float x, float y) {
        actor->Draggable()->ImmediatelyUpdatePosition({x, y});
        runtime.StepFrames(3);
    }

    Veltra::ActorTemplate* chickKind = Kind("chick");
    Veltra::Tags::TagQuery* chicksOnly = Query("Chicks", {"Thing.chick"});
    int chicks = 0;
};

// Entered once for each qualifying actor, exited once the last is out: one leaving while
// another stays raises nothing, the other destroyed inside raises it the next frame; a cow
// never counts.
TEST_F(TriggerTest, EnterAndExitCountOnlyQualifyingActors) {
    auto* trigger = Trigger<Veltra::Abilities::TriggerEnterExit>();
    trigger->triggerObjectTag = chicksOnly;
    int entered = 0, exited = 0;
    trigger->onValidTriggerEntered.Add([&entered] { ++entered; });
    trigger->onValidTriggerExited.Add([&exited] { ++exited; });
    auto* first = Chick(-6);
    auto* second = Chick(-7);
    auto* cow = Actor("cow", {6, 0, 0});
    runtime.StepFrames(2);

    MoveTo(cow, 0, 0);
    MoveTo(first, -0.5f, 0);
    MoveTo(second, 0.5f, 0);
    EXPECT_EQ(entered, 2);
    MoveTo(first, -6, 0);
    EXPECT_EQ(exited, 0);
    Object::Destroy(second->GetGameObject());
    runtime.StepFrames(2);
    EXPECT_EQ(exited, 1);
}

// One chick dropped inside reports every chick inside, and destroys them all when asked to.
TEST_F(TriggerTest, ADropInsideReportsEveryQualifyingActorInside) {
    auto* placedOn = Trigger<Veltra::Abilities::ValidItemPlacedOn>();
    placedOn->triggerObjectTag = chicksOnly;
    placedOn->ShouldDestroyTriggeringActor = true;
    std::vector<Veltra::Base2DActor*> reported;
    placedOn->onProperItemPlaced.Add([&reported](Veltra::Base2DActor* actor) { reported.push_back(actor); });
    auto* resting = Chick(-6);
    auto* dropped = Chick(-7, 1);
    runtime.StepFrames(2);
    MoveTo(resting, -0.5f, 0);
    MoveTo(dropped, 0.5f, 1);
    ASSERT_TRUE(reported.empty());

    const Weak<Veltra::Base2DActor> restingLife(resting), droppedLife(dropped);
    ASSERT_TRUE(dropped->TryStartFall(false));
    EXPECT_EQ(reported.size(), 2u);
    runtime.Step();
    EXPECT_FALSE(restingLife);
    EXPECT_FALSE(droppedLife);
}

// With tag entries, an appearance for an actor shows only its entries' renderers, all in one
// frame, and the next fade-out hides them again after the wait.
TEST_F(TriggerTest, TaggedAppearanceShowsOnlyTheActorsEntries) {
    auto* signs = Trigger<Veltra::Abilities::HideObjectsAfterTime>();
    signs->timeUntilDisappearInSeconds = 2;
    std::vector<SpriteRenderer*> renderers;
    for (const char* name : {"ForCows", "ForChicks", "Plain"}) {
        auto* renderer = GameObject::Create(name, signs->GetTransform())->AddComponent<SpriteRenderer>();
        signs->objectsToDisappearUntilTrigger.emplace_back(renderer);
        renderers.push_back(renderer);
    }
    signs->TagForSubObjects = {{Veltra::Tags::Tag::CreateTag("Thing.cow"), renderers[0]},
                               {Veltra::Tags::Tag::CreateTag("Thing.chick"), renderers[1]}};
    auto* chick = Chick(-6);
    runtime.StepFrames(2);

    signs->TriggerAppear(chick);
    EXPECT_FLOAT_EQ(renderers[0]->GetColor().a, 0);
    EXPECT_FLOAT_EQ(renderers[1]->GetColor().a, 1);
    EXPECT_FLOAT_EQ(renderers[2]->GetColor().a, 0);
    EXPECT_TRUE(signs->DisappearCoroutine().IsRunning());
    runtime.StepSeconds(2.5);
    EXPECT_FLOAT_EQ(renderers[1]->GetColor().a, 0);
}

} // namespace
