#include "content/farm_characters.h"

#include "actors/animals/draggable_2d_animal.h"
#include "actors/characters/draggable_2d_character.h"
#include "actors/containers/container_2d_object.h"
#include "content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_injector.h"
#include "engine/skeleton/skeleton_animation.h"
#include "flow/loading/loading_controller.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Engine;
using namespace Veltra;

class FarmCharactersTest : public ::testing::Test {
protected:
    FarmCharactersTest() {
        Farmyard::Content::RegisterAll();
        Scenes::Load(0);
        for (int i = 0; i < 900 && !InFarm(); ++i) runtime.Step();
    }

    static bool InFarm() {
        return Scenes::GetActive().Name() == "Farm" && Loading::LoadingController::Exists() &&
               !Loading::LoadingController::Instance()->IsLoading();
    }
    template <typename T> static T* Find(const char* name) { return GameObject::Find(name)->GetComponent<T>(); }
    static Vector2 Screen(Vector2 world) { return {640 + 72 * world.x, 360 + 72 * world.y}; }
    static std::string Picture(Draggable2DCharacter* character, const char* slotName) {
        const Slot* slot = character->SkeletonAnimation()->GetSkeleton()->FindSlot(slotName);
        return slot && slot->GetAttachment() ? slot->GetAttachment()->spriteName : std::string();
    }

    void Carry(Base2DActor* actor, Vector2 to) {
        const Vector2 from = actor->Center();
        InputInjector::MouseMove(Screen(from));
        runtime.Step();
        InputInjector::MouseDown(0, Screen(from));
        runtime.Step();
        for (int i = 1; i <= 30; ++i) {
            InputInjector::MouseMove(Screen(Vector2::Lerp(from, to, i / 30.0f)));
            runtime.Step();
        }
        InputInjector::MouseUp(0, Screen(to));
        runtime.StepSeconds(1.5);
    }

    Runtime runtime;
    LogCapture log;
};

// With the mouse, as in the window: the villagers wear their library looks, the apple given to
// the farmer stays in the hand it went to, the pear goes into the fruit crate, and the cow turns
// the way it is carried and then wants something.
TEST_F(FarmCharactersTest, TheVillagersTheCowAndTheCrateTakePartInPlay) {
    ASSERT_TRUE(InFarm());
    auto* farmer = Find<Draggable2DCharacter>("farmer");
    auto* vet = Find<Draggable2DCharacter>("vet");
    EXPECT_EQ(Picture(farmer, "hat"), "villager/hat_straw");
    EXPECT_EQ(Picture(farmer, "body"), "villager/shirt_checked");
    EXPECT_EQ(Picture(vet, "hat"), "villager/hat_cap");
    EXPECT_EQ(Picture(vet, "head"), "villager/face_dark");

    auto* apple = Find<Base2DActor>("Apple");
    const Vector3 hand = farmer->RightHeldObjectTransform()->Position();
    Carry(apple, {hand.x + 0.05f, hand.y});
    EXPECT_EQ(farmer->HeldObjectRight(), apple);

    auto* crate = Find<Container2DObject>("FruitCrate");
    auto* pear = Find<Base2DActor>("Pear");
    Carry(pear, crate->Center() + Vector2(0, 0.8f));
    EXPECT_EQ(pear->HoldingObject(), static_cast<IHoldObject*>(crate));

    auto* cow = Find<Draggable2DAnimal>("Cow");
    Carry(cow, cow->Center() + Vector2(-1.0f, 0.5f));
    EXPECT_EQ(cow->Direction(), -1);
    Carry(cow, cow->Center() + Vector2(1.0f, 0));
    EXPECT_EQ(cow->Direction(), 1);
    runtime.StepSeconds(16);
    EXPECT_TRUE(cow->isHungry());
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

} // namespace
