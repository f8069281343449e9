#include "actors/presentation/special_animation_zones.h"

#include "actors/characters/draggable_2d_character.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "tests/actors/characters/character_world.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using namespace Veltra;

// A stage zone from x 2 to 6 on the ground (top at y -3), in which characters dance.
class SpecialAnimationZonesTest : public Farmyard::Testing::CharacterWorld {
protected:
    SpecialAnimationZonesTest() { Ground(-8, 8, -3); }

    SpecialAnimationZones* Stage(bool active = true) {
        BuildScope build;
        GameObject* object = GameObject::Create("Stage");
        object->SetActive(active);
        object->GetTransform()->SetPosition({4, -2, 0});
        auto* trigger = object->AddComponent<BoxCollider2D>();
        trigger->SetSize({4, 2});
        trigger->SetIsTrigger(true);
        auto* zone = object->AddComponent<SpecialAnimationZones>();
        zone->specialAnimation = "dance";
        zone->_triggerCollider = trigger;
        return zone;
    }

    static std::string Dancing(Draggable2DCharacter* character) { return Playing(character->SkeletonAnimation()); }
};

// Carried onto the stage a character dances, carried off it idles; one already there when the
// zone comes on dances at once, and stops when the zone goes off.
TEST_F(SpecialAnimationZonesTest, CharactersDanceWhileTheyAreInTheZone) {
    Draggable2DCharacter* farmer = Character("farmer", {-3, -3, 0});
    SpecialAnimationZones* stage = Stage();
    runtime.StepFrames(2);
    EXPECT_EQ(Dancing(farmer), "idle");

    Carry(farmer, 4, -2);
    runtime.StepSeconds(1);
    EXPECT_EQ(Dancing(farmer), "dance");
    Carry(farmer, -3, -2);
    runtime.StepSeconds(1);
    EXPECT_EQ(Dancing(farmer), "idle");
    EXPECT_TRUE(stage->charactersInZone.empty());

    Carry(farmer, 4, -2);
    runtime.StepSeconds(1);
    stage->GetGameObject()->SetActive(false);
    EXPECT_EQ(Dancing(farmer), "idle");
    EXPECT_TRUE(stage->charactersInZone.empty());
    stage->GetGameObject()->SetActive(true);
    runtime.Step();
    EXPECT_EQ(Dancing(farmer), "dance");
    ASSERT_EQ(stage->charactersInZone.size(), 1u);
    EXPECT_EQ(stage->charactersInZone[0].Get(), farmer);
}

} // namespace
