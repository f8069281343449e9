/*
 * Puts animated cows on a band of ground and plays drags, touches and long waits, checking which
 * way they face, when they want something and which animation runs. The fixture makes the
 * skeleton, sprites and bubble once per test, and Cow() wires them to each animal. The number of
 * hungry animals is static, so the cows of a test compete for the same places. Waits are in
 * simulated seconds, and the checks fall just before or after a countdown, a want or an animation
 * ends.
 */
#include "actors/animals/draggable_2d_animal.h"

#include "actors/presentation/needs_notification.h"
#include "core/collections/sprite_collection.h"
#include "engine/assets/object_template.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_data_asset.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "tests/actors/actor_2d_world.h"
#include "tests/support/actor_world.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::Actor2DWorld;
using Farmyard::Testing::StepUntil;

// The lengths matter to the pose test: a loop of idle takes 1 s, and moo, at 0.4 s, is over within
// a wait of 0.5 s.
constexpr const char* kCowText = R"(
skeleton cow
bone root
slot body bone=root attachment=body
skin default
attachment body body width=1.5 height=1
animation idle duration=1
animation drag duration=0.5
animation moo duration=0.4
animation ride duration=1
)";

// Cows on the ground (top at y -3) that want something every 10 s, for 60 s, showing a bubble
// for 3 s.
class AnimalTest : public Actor2DWorld {
protected:
    AnimalTest() {
        // Wide enough for every cow placed below: the one furthest out stands at x 7 and, being
        // 1.5 wide, reaches 7.75.
        Ground(-8, 8, -3);
        skeletonData = Assets::Create<SkeletonDataAsset>("cow");
        skeletonData->SetText(kCowText);
        sprites = Assets::Create<SpriteCollection>("Needs");
        sprites->Add(Sprite::Create(nullptr, Rect(0, 0, 10, 10)));
        bubble = ObjectTemplate::Create("Bubble", [](GameObject& root) { root.AddComponent<NeedsNotification>(); });
    }

    Draggable2DAnimal* Cow(const std::string& name, Vector3 at = {0, -3, 0}) {
        Draggable2DAnimal* cow = nullptr;
        {
            // Actor() opens and closes a scope of its own. This outer one stays open until the
            // fields below are set, so the cow does not finish building without its skeleton or
            // cooldown.
            BuildScope build;
            cow = Actor<Draggable2DAnimal>(name, at, {1.5f, 1});
            auto* skeleton = GameObject::Create("Skeleton", cow->GetTransform())->AddComponent<SkeletonAnimation>();
            skeleton->SetSkeletonDataAsset(skeletonData);
            skeleton->animationName = "idle";
            skeleton->loop = true;
            cow->_skeleton = skeleton;
            cow->_dragAnimation = "drag";
            cow->_touchAnimation = "moo";
            Transform* spawn = GameObject::Create("NeedsAt", cow->GetTransform())->GetTransform();
            // The cow's origin is at its feet and it is 1 high, so the bubble appears half a unit
            // above its back.
            spawn->SetLocalPosition({0.5f, 1.5f, 0});
            cow->_needsSpawnPoint = spawn;
            cow->_needsNotificationTemplate = bubble;
            cow->_needsNotificationSprites = sprites;
            // Equal bounds take chance out of the countdown, so the tests can reckon with exactly
            // 10 s.
            cow->_needsNotificationCooldownMin = cow->_needsNotificationCooldownMax = 10;
            cow->notificationScale = 0.5f;
        }
        return cow;
    }

    static std::string Playing(Draggable2DAnimal* cow) {
        // Only track 0 is looked at; an empty name means that nothing is playing on it.
        const TrackEntry* entry = cow->SkeletonAnimation()->GetAnimationState()->GetCurrent(0);
        return entry ? entry->AnimationName() : std::string();
    }

    SkeletonDataAsset* skeletonData = nullptr;
    SpriteCollection* sprites = nullptr;
    ObjectTemplate* bubble = nullptr;
};

TEST_F(AnimalTest, ItTurnsWithTheDragAndKeepsItsFacingThroughASave) {
    Draggable2DAnimal* daisy = Cow("daisy");
    daisy->GetGameObject()->AddComponent<ID::UniqueID>()->SetID("daisy");
    runtime.Step();
    Grab(daisy);
    DragSmoothly(daisy, -3, -1);
    EXPECT_EQ(daisy->Direction(), -1);
    EXPECT_LT(daisy->GetTransform()->LocalScale().x, 0);
    DragSmoothly(daisy, -3, 0); // straight up: the facing stays
    EXPECT_EQ(daisy->Direction(), -1);
    Release(daisy);
    runtime.StepSeconds(2);
    EXPECT_LT(daisy->GetTransform()->LocalScale().x, 0);
    Grab(daisy);
    DragSmoothly(daisy, 2, 0);
    EXPECT_GT(daisy->GetTransform()->LocalScale().x, 0);
    // The last move is to the left, so the saved facing is -1. A right-facing cow would not show
    // whether the value was kept, as 1 is also what a load without one gives.
    DragSmoothly(daisy, -1, 0);
    Release(daisy);
    runtime.StepSeconds(2);

    auto storage = std::make_shared<StorageContainer>();
    std::shared_ptr<StorageChunk> chunk = storage->GetChunk("actor:daisy");
    Promise<void> saved = area->SaveActor(chunk, daisy);
    ASSERT_TRUE(StepUntil(runtime, [&saved] { return !saved.IsPending(); }));
    EXPECT_EQ(chunk->GetInt("direction"), -1);

    Draggable2DAnimal* again = Cow("again", {4, -3, 0});
    runtime.Step();
    // A different cow that has not been dragged loads the chunk, so its mirrored scale can only
    // come from the saved direction.
    Promise<void> loaded = again->Load(chunk, area, {});
    ASSERT_TRUE(StepUntil(runtime, [&loaded] { return !loaded.IsPending(); }));
    EXPECT_LT(again->GetTransform()->LocalScale().x, 0);

    // Without the key the load must turn the cow back to the right, not leave it as the load
    // before did, and it writes the 1 into the chunk.
    chunk->DeleteKey("direction");
    Promise<void> fresh = again->Load(chunk, area, {});
    ASSERT_TRUE(StepUntil(runtime, [&fresh] { return !fresh.IsPending(); }));
    EXPECT_GT(again->GetTransform()->LocalScale().x, 0);
    EXPECT_EQ(chunk->GetInt("direction"), 1);
}

TEST_F(AnimalTest, AtMostThreeWantAtOnceAndOnlyLiveOnesCount) {
    std::vector<Draggable2DAnimal*> cows;
    for (int i = 0; i < 4; ++i) cows.push_back(Cow("cow" + std::to_string(i), {-6.0f + 3 * i, -3, 0}));
    // One second longer than the others, so the first three have taken all the places when this
    // countdown would end at 11 s.
    cows[3]->_needsNotificationCooldownMin = cows[3]->_needsNotificationCooldownMax = 11;
    runtime.StepSeconds(10.5);
    EXPECT_EQ(Draggable2DAnimal::HungryAnimals(), 3);
    ASSERT_NE(cows[0]->ActiveNeedsNotification(), nullptr);
    EXPECT_FLOAT_EQ(cows[0]->ActiveNeedsNotification()->GetTransform()->LocalScale().x, 0.5f);

    // A newcomer does not make the others' wants forgotten, so the fourth still waits.
    Draggable2DAnimal* calf = Cow("calf", {7, -3, 0});
    // Without sprites the calf takes no place itself, which would upset the counts below.
    calf->_needsNotificationSprites = nullptr;
    runtime.StepSeconds(2);
    EXPECT_FALSE(cows[3]->isHungry());
    EXPECT_EQ(Draggable2DAnimal::HungryAnimals(), 3);

    // One that goes while it wants leaves its place to the next.
    // Its countdown stood still with 1 s left.
    Object::Destroy(cows[0]->GetGameObject());
    runtime.Step();
    EXPECT_EQ(Draggable2DAnimal::HungryAnimals(), 2);
    // The place came free at about 12.5 s, so the remaining second ends at about 13.5 s: the
    // fourth cow does not want yet at 13.4 s but does by 13.6 s.
    runtime.StepSeconds(0.9);
    EXPECT_FALSE(cows[3]->isHungry());
    runtime.StepSeconds(0.2);
    EXPECT_TRUE(cows[3]->isHungry());
    EXPECT_EQ(Draggable2DAnimal::HungryAnimals(), 3);

    // This reaches about 74.6 s. The earlier wants ended at 70 s and the fourth cow's at about
    // 73.5 s, while the next countdowns of 10 s are still running, so nobody is hungry.
    runtime.StepSeconds(61);
    EXPECT_EQ(Draggable2DAnimal::HungryAnimals(), 0);
}

TEST_F(AnimalTest, AGrabbedHungryAnimalLosesItsBubbleButStaysHungry) {
    Draggable2DAnimal* daisy = Cow("daisy");
    runtime.StepSeconds(10.5);
    ASSERT_TRUE(daisy->isHungry());
    // Held weakly, so it turns null when the grab removes the bubble; the want itself goes on
    // without it.
    Weak<NeedsNotification> shown = daisy->ActiveNeedsNotification();
    ASSERT_TRUE(shown);
    Grab(daisy);
    runtime.Step();
    EXPECT_FALSE(shown);
    EXPECT_TRUE(daisy->isHungry());
    Release(daisy);
    runtime.StepSeconds(58); // the want began at 10 s and lasts to 70 s
    EXPECT_TRUE(daisy->isHungry());
    runtime.StepSeconds(2);
    EXPECT_FALSE(daisy->isHungry());

    // The want has already run out and given back its place, so clearing it again must not take
    // another one off the shared count.
    daisy->ClearHunger();
    EXPECT_EQ(Draggable2DAnimal::HungryAnimals(), 0); // never below nought
}

TEST_F(AnimalTest, ItTakesThePoseOfWhatItIsPutOnAndMoosAfterTheCurrentLoop) {
    Draggable2DAnimal* daisy = Cow("daisy", {-4, -3, 0});
    auto* cart = Surface("cart", {3, -3, 0}, {2, 0.5f});
    // Replaces the query Surface() made with one for the tag of daisy's own kind, so the cart
    // takes this cow and not just any "Thing".
    cart->_tagQueryForObjectsToPlaceOnToThis = Query("Riders", {"Thing.daisy"});
    cart->EditExtras()._characterAnimation = "ride";
    runtime.Step();

    // A touch queues moo behind the running loop, so idle still plays now. After 1 s the loop is
    // over and moo runs, and 0.5 s later idle is back.
    daisy->Draggable()->onTouchedEvent.Invoke();
    EXPECT_EQ(Playing(daisy), "idle");
    runtime.StepSeconds(1);
    EXPECT_EQ(Playing(daisy), "moo");
    runtime.StepSeconds(0.5);
    EXPECT_EQ(Playing(daisy), "idle");

    Grab(daisy);
    // Unlike a touch, a grab does not wait for the loop to end.
    EXPECT_EQ(Playing(daisy), "drag");
    // The cow's centre at -1 puts its feet at -1.5, one unit above the cart's top at -2.5, so on
    // release it drops onto the cart.
    DragTo(daisy, 3, -1);
    Release(daisy);
    runtime.StepSeconds(2);
    ASSERT_EQ(daisy->HoldingObject(), static_cast<IHoldObject*>(cart));
    EXPECT_EQ(Playing(daisy), "ride");

    Carry(daisy, -4, -1);
    runtime.StepSeconds(2);
    // Off the cart the ride pose is dropped and track 0 is left empty; idle is not started again.
    EXPECT_EQ(Playing(daisy), "");
    EXPECT_FALSE(daisy->CanPlace(cart));
}

} // namespace
