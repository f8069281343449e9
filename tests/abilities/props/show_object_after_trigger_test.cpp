#include "abilities/props/show_object_after_trigger.h"

#include "engine/physics/collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "tests/actors/actor_2d_world.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using Farmyard::Testing::Actor2DWorld;
using Veltra::ShowObjectAfterTrigger;

// A hole at x 0 that shows two hidden toys when a chick lands in it.
class RevealTest : public Actor2DWorld {
protected:
    RevealTest() {
        Ground(-10, 10, 0);
        BuildScope build;
        GameObject* hole = GameObject::Create("Hole", area->GetTransform());
        hole->GetTransform()->SetPosition({0, 0, 0});
        auto* trigger = hole->AddComponent<BoxCollider2D>();
        trigger->SetSize({1.5f, 1});
        trigger->SetIsTrigger(true);
        reveal = hole->AddComponent<ShowObjectAfterTrigger>();
        reveal->_triggerObjectTag = Query("Chicks", {"Thing.chick"});
        for (const char* name : {"Toy", "Ball"}) {
            auto* renderer = GameObject::Create(name, hole->GetTransform())->AddComponent<SpriteRenderer>();
            renderer->SetColor({1, 1, 1, 0});
            reveal->objectsToDisappearUntilTrigger.emplace_back(renderer);
            toys.push_back(renderer);
        }
        reveal->onAppear.Add([this] { ++appeared; });
    }

    // Puts the actor into the hole as a fall does, and lets the contact be seen.
    void DropIn(Veltra::Base2DActor* actor) {
        actor->GetTransform()->SetPosition({0, 0.2f, 0});
        runtime.StepFrames(3);
    }

    ShowObjectAfterTrigger* reveal = nullptr;
    std::vector<SpriteRenderer*> toys;
    int appeared = 0;
};

// Another actor leaves the toys hidden and stays; the chick, riding on a crate, shows them and
// is swallowed, while the crate it rode on stays; a second chick then is ignored and kept.
TEST_F(RevealTest, OnlyTheRightActorRevealsAndIsConsumed) {
    auto* cow = Actor("cow", {-5, 0, 0});
    auto* crate = Surface("crate", {5, 0, 0}, {1, 0.5f});
    auto* chick = Actor("chick", {5, 0.5f, 0}, {0.5f, 0.5f}, crate->GetTransform());
    auto* secondChick = Actor("chick2", {-8, 0, 0}, {0.5f, 0.5f}, nullptr, chick->Template());
    runtime.StepFrames(2);
    ASSERT_EQ(chick->HoldingObject(), crate);

    DropIn(cow);
    EXPECT_TRUE(reveal->AllHidden());
    EXPECT_TRUE(Weak<Veltra::Base2DActor>(cow));

    const Weak<Veltra::Base2DActor> chickLife(chick), crateLife(crate);
    crate->GetTransform()->SetPosition({0, 0.2f, 0});
    runtime.StepFrames(3);
    EXPECT_FALSE(chickLife);
    EXPECT_TRUE(crateLife);
    runtime.StepFrames(3);
    EXPECT_TRUE(reveal->AllVisible());
    EXPECT_EQ(appeared, 1);

    const Weak<Veltra::Base2DActor> secondLife(secondChick);
    crate->GetTransform()->SetPosition({5, 0, 0});
    DropIn(secondChick);
    EXPECT_TRUE(secondLife);
    EXPECT_EQ(appeared, 1);
}

// The countdown hides what was revealed again, in real time.
TEST_F(RevealTest, TriggerDisappearHidesAfterTheWait) {
    reveal->timeUntilDisappearInSeconds = 2;
    auto* chick = Actor("chick", {-5, 0, 0}, {0.5f, 0.5f});
    runtime.StepFrames(2);
    DropIn(chick);
    runtime.StepFrames(3);
    ASSERT_TRUE(reveal->AllVisible());
    reveal->TriggerDisappear();
    runtime.StepSeconds(1);
    EXPECT_TRUE(reveal->AllVisible());
    runtime.StepSeconds(1.5);
    EXPECT_TRUE(reveal->AllHidden());
}

} // namespace
