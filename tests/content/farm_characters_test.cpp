#include "content/farm_characters.h"

#include "actors/animals/draggable_2d_animal.h"
#include "actors/characters/draggable_2d_character.h"
#include "actors/containers/container_2d_object.h"
#include "engine/skeleton/skeleton_animation.h"
#include "tests/content/farm_world.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Engine;
using namespace Veltra;

class FarmCharactersTest : public Farmyard::Testing::FarmWorld {
protected:
    static std::string Picture(Draggable2DCharacter* character, const char* slotName) {
        const Slot* slot = character->SkeletonAnimation()->GetSkeleton()->FindSlot(slotName);
        return slot && slot->GetAttachment() ? slot->GetAttachment()->spriteName : std::string();
    }
};

// With the mouse, as in the window: the villagers wear their library looks, the apple given to
// the farmer stays in the hand it went to, the pear goes into the fruit crate, and the cow turns
// the way it is carried and then wants something.
TEST_F(FarmCharactersTest, TheVillagersTheCowAndTheCrateTakePartInPlay) {
    ASSERT_TRUE(InFarm());
    auto* farmer = Find<Draggable2DCharacter>("farmer");
    auto* vet = Find<Draggable2DCharacter>("vet");
    EXPECT_EQ(Picture(farmer, "hat"), "villager/hat_straw");
    EXPECT_EQ(Picture(farmer, "shirt"), "villager/shirt_checked");
    EXPECT_EQ(Picture(vet, "hat"), "villager/hat_cap");
    EXPECT_EQ(Picture(vet, "head"), "villager/face_dark");

    auto* apple = Find("Apple");
    const Vector3 hand = farmer->RightHeldObjectTransform()->Position();
    Carry(apple, {hand.x + 0.05f, hand.y});
    EXPECT_EQ(farmer->HeldObjectRight(), apple);

    auto* crate = Find<Container2DObject>("FruitCrate");
    auto* pear = Find("Pear");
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
