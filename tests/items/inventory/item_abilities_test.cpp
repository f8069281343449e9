// An item's abilities: a slotted one is granted to the owner of the slot and runs there under
// an instance id of ability, owner and item; taking the item out cancels it; manual ones run
// only from a slot.

#include "items/inventory/inventory.h"
#include "items/inventory/item.h"

#include "abilities/character_abilities/character_ability.h"
#include "abilities/character_abilities/character_ability_manager.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using namespace Veltra;
using namespace Veltra::Inventories;

// An ability that does not end by itself, so when one is found stopped, something cancelled it.
class Humming : public CharacterAbility {
protected:
    Routine RunAbility(Weak<CharacterAbilityManager>, CharacterAbilityArgs) override { return Hum(); }

private:
    // Static, so the coroutine keeps no pointer to the ability and touches none of its members
    // when it resumes.
    static Routine Hum() {
        for (;;) co_await NextFrame();
    }
};

// The id serves as asset name, template name and ability id. The builder captures the pointer and
// not the text, so `id` must outlive the template; the callers pass literals.
CharacterAbilityDefinition* Ability(const char* id) {
    auto* definition = Assets::Create<CharacterAbilityDefinition>(id);
    definition->abilityTemplate = ObjectTemplate::Create(id, [id](GameObject& root) {
        auto* ability = root.AddComponent<Humming>();
        ability->_id = id;
        ability->_instanceType = CharacterAbilityInstanceType::InstancedPerObject;
    });
    return definition;
}

TEST(ItemAbilities, ASlottedAbilityRunsOnTheOwnerWhileTheItemIsInItsSlot) {
    Runtime runtime;
    LogCapture log;
    auto* kind = Assets::Create<ItemTemplate>("Whistle");
    // Both abilities hum without end. "hum" starts by being slotted, "toot" waits for
    // `ActivateAbility`.
    kind->abilities.push_back({ItemAbilityActivationType::Slotted, false, {}, nullptr, nullptr, Ability("hum")});
    kind->abilities.push_back({ItemAbilityActivationType::Manual, false, {}, nullptr, nullptr, Ability("toot")});
    Item* whistle = nullptr;
    Actor* farmer = nullptr;
    {
        BuildScope building;
        GameObject* object = GameObject::Create("Farmer");
        // The farmer gets a manager but no abilities, so finding "hum" on him later shows that
        // slotting granted it.
        object->AddComponent<CharacterAbilityManager>();
        farmer = object->AddComponent<Actor>();
        whistle = GameObject::Create("Whistle")->AddComponent<Item>();
        whistle->_template = kind;
    }
    runtime.Step();
    EXPECT_FALSE(whistle->ActivateAbility("toot")) << "a manual ability runs only from a slot";

    Inventory bag(2);
    // The owner is set before the item is placed, so there is someone to grant the ability to.
    bag.Owner(farmer);
    ASSERT_EQ(bag.PlaceInFirstOpenSlot(whistle, true), 0);
    EXPECT_TRUE(farmer->AbilityManager()->HasAbility("hum")) << "granted when missing";
    ASSERT_TRUE(whistle->IsRunningAbility("hum"));
    const std::vector<CharacterAbility*> running = whistle->GetRunningAbilities();
    ASSERT_EQ(running.size(), 1u);
    // The parts are the ability's id "hum", then the names of the two objects, "Farmer" and
    // "Whistle".
    EXPECT_EQ(running.front()->InstanceID(), "hum_Farmer_Whistle");
    EXPECT_EQ(whistle->GetTransform()->Parent(), farmer->GetTransform());
    EXPECT_FALSE(whistle->GetGameObject()->ActiveSelf());

    EXPECT_TRUE(whistle->ActivateAbility("toot"));
    EXPECT_FALSE(whistle->ActivateAbility("toot")) << "one instance at a time";

    // Held weakly because cancelling may also destroy the ability. The check below accepts a
    // destroyed one as well as a stopped one.
    Weak<CharacterAbility> hum = running.front();
    bag.GetSlot(0)->Remove(whistle);
    EXPECT_FALSE(hum && hum->IsRunning()) << "taking the item out cancels it";
    EXPECT_TRUE(whistle->GetGameObject()->ActiveSelf()) << "back in the world beside its owner";
    // Two frames later "toot" must have ended too, not just the slotted ability.
    runtime.StepFrames(2);
    EXPECT_FALSE(whistle->IsRunningAbilities());
}

} // namespace
