// A static object runs its default ability from enabling to disabling.

#include "actors/static_2d_object.h"

#include "abilities/character_abilities/character_ability_manager.h"
#include "actors/actor_template.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using namespace Veltra;

// An ability that never ends by itself: its routine waits for the next frame for ever. If it is
// found not running, something must have stopped it.
class Humming : public CharacterAbility {
protected:
    Routine RunAbility(Weak<CharacterAbilityManager>, CharacterAbilityArgs) override { return Hum(); }

private:
    // Static, so the suspended routine holds no pointer to the ability object.
    static Routine Hum() {
        for (;;) co_await NextFrame();
    }
};

// The template and default ability are set inside the build scope, so the object comes on with
// them and the ability can be running by the time the caller has the pointer. Without a manager
// there is nothing to run it.
Static2DObject* Machine(bool withManager, CharacterAbilityDefinition* ability) {
    BuildScope building;
    GameObject* object = GameObject::Create("Machine");
    if (withManager) object->AddComponent<CharacterAbilityManager>()->_defaultAbilities = {ability};
    auto* machine = object->AddComponent<Static2DObject>();
    machine->_template = Assets::Create<ActorTemplate>("MachineKind");
    machine->_defaultAbility = ability;
    return machine;
}

TEST(Static2DObject, RunsItsDefaultAbilityWhileEnabled) {
    Runtime runtime;
    LogCapture log;
    auto* hum = Assets::Create<CharacterAbilityDefinition>("Hum");
    hum->abilityTemplate = ObjectTemplate::Create("hum", [](GameObject& root) {
        auto* ability = root.AddComponent<Humming>();
        ability->_id = "hum";
        ability->_instanceType = CharacterAbilityInstanceType::InstancedPerObject;
    });
    Static2DObject* machine = Machine(true, hum);
    ASSERT_NE(machine->DefaultRunningAbility(), nullptr);
    // Held weakly, so this handle does not keep the ability alive while the machine is switched
    // off and on.
    Weak<CharacterAbility> running = machine->DefaultRunningAbility();
    EXPECT_TRUE(running->IsRunning());
    EXPECT_FALSE(machine->CanGrab());

    machine->SetEnabled(false);
    EXPECT_FALSE(running->IsRunning());
    machine->SetEnabled(true);
    // Asks the machine again instead of using the earlier handle, so the check holds whether or
    // not the restart uses the same instance.
    EXPECT_TRUE(machine->DefaultRunningAbility()->IsRunning()) << "started again";

    // Without a manager it runs nothing and says nothing.
    const int warnings = log.CountLevel(LogLevel::Warning);
    // It gets the same ability as the first machine, so the missing manager is the only
    // difference.
    Static2DObject* plain = Machine(false, hum);
    EXPECT_EQ(plain->DefaultRunningAbility(), nullptr);
    // Compared with the count taken just before, so warnings from the first half do not matter.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), warnings);
}

} // namespace
