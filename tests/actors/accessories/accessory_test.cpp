#include "actors/accessories/accessory.h"

#include "actors/accessories/accessory_holder.h"
#include "actors/characters/draggable_2d_character.h"
#include "core/id/unique_id.h"
#include "tests/actors/actor_2d_world.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using Farmyard::Testing::Actor2DWorld;
using Veltra::Accessory;
using Veltra::AccessoryHolder;
using Veltra::Base2DActor;

// A character that takes whatever is let go over it, as a character takes a hat on its head.
class WearingCharacter : public Veltra::Draggable2DCharacter {
public:
    bool CanPlace(Base2DActor* /*objectToConsiderHolding*/) override { return true; }
    void BeginHold(Base2DActor* toHold, bool, bool, bool) override { toHold->NotifyPlacedOnCharacter(this); }
    void Drop(Base2DActor* actor) override { actor->NotifyDroppedFromCharacter(this); }
};

class AccessoryTest : public Actor2DWorld {
protected:
    AccessoryTest() {
        stand = Actor<AccessoryHolder>("stand", {4, 0, 0}, {0.6f, 0.2f});
        stand->GetGameObject()->AddComponent<Veltra::ID::UniqueID>()->SetID("SpawnedAccessoryHolders.hat");
        hat = Actor<Accessory>("hat", {-2, 0, 0}, {0.6f, 0.4f});
        hat->pickUpCollider = hat->GetComponent<BoxCollider2D>();
        runtime.StepFrames(2);
        area->AddActor(stand);
    }

    AccessoryHolder* stand = nullptr;
    Accessory* hat = nullptr;
};

// Put on its stand at once it is there in the same frame; let go anywhere else it slides back,
// snapping until it arrives.
TEST_F(AccessoryTest, AHatLetGoAnywhereGoesBackToItsStand) {
    EXPECT_EQ(stand->GetHeldAccessory(), nullptr);
    stand->HoldAccessory(hat, true);
    EXPECT_NEAR(At(hat).x, 4, 1e-4f);
    EXPECT_EQ(stand->GetHeldAccessory(), hat);

    Carry(hat, -3, 1);
    EXPECT_TRUE(hat->Draggable()->MovingToSnapSurface);
    EXPECT_EQ(hat->HoldingObject(), stand);
    runtime.StepSeconds(1);
    EXPECT_FALSE(hat->Draggable()->MovingToSnapSurface);
    EXPECT_NEAR(At(hat).x, 4, 1e-3f);
    EXPECT_NEAR(At(hat).y, 0, 1e-3f);
}

// Let go over a character, the hat stays on it; when the character lets it go, back to its stand.
TEST_F(AccessoryTest, AWornHatStaysUntilTheCharacterDropsIt) {
    auto* character = Actor<WearingCharacter>("character", {-4, 0, 0}, {1, 2});
    runtime.StepFrames(2);

    Carry(hat, -4, 1);
    EXPECT_EQ(hat->HoldingCharacter(), character);
    runtime.StepSeconds(1);
    EXPECT_NEAR(At(hat).x, -4, 0.05f);

    character->Drop(hat);
    runtime.StepSeconds(1);
    EXPECT_EQ(hat->HoldingObject(), stand);
    EXPECT_NEAR(At(hat).x, 4, 1e-3f);
}

// Worn by a character in a tray the hat cannot be picked off: the finger takes the character.
// The rule is applied when the hat's parent changes and when the hat is enabled again.
TEST_F(AccessoryTest, AHatWornInTheTrayCannotBePickedOff) {
    auto* character = Actor<WearingCharacter>("character", {-4, 0, 0}, {1, 2});
    runtime.StepFrames(2);
    character->Draggable()->SetIsInSelection(true);
    hat->NotifyPlacedOnCharacter(character);
    Base2DActor::Reparent(hat->GetTransform(), character->GetTransform());
    runtime.Step();
    EXPECT_FALSE(hat->pickUpCollider->IsEnabled());

    character->Draggable()->isStationery = true;
    hat->GetGameObject()->SetActive(false);
    hat->GetGameObject()->SetActive(true);
    EXPECT_TRUE(hat->pickUpCollider->IsEnabled());
}

} // namespace
