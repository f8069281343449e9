// An event naming the object (or one of its components) destroys it, its actor's abilities
// cancelled first; any other source leaves it be.

#include "actors/presentation/destroy_if_self.h"

#include "abilities/character_abilities/character_ability.h"
#include "abilities/character_abilities/character_ability_manager.h"
#include "actors/actor_template.h"
#include "actors/base_2d_actor.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using namespace Veltra;

class Humming : public CharacterAbility {
protected:
    // Hands the work to Hum and uses neither the manager nor the arguments, so nothing about the
    // activation can end it early.
    Routine RunAbility(Weak<CharacterAbilityManager>, CharacterAbilityArgs) override { return Hum(); }

private:
    static Routine Hum() {
        // The loop has no exit and gives up control each frame, so the ability still counts as
        // running until something stops it from outside.
        for (;;) co_await NextFrame();
    }
};

TEST(DestroyIfSelfTest, AComponentOfItsObjectIsItselfAndItsActorsAbilitiesAreCancelledFirst) {
    Runtime runtime;
    LogCapture log;
    GameObject* object = GameObject::Create("Log");
    // Kept inactive while it is put together, so the actor's template and the destroyer's self are
    // set before activation.
    object->SetActive(false);
    auto* manager = object->AddComponent<CharacterAbilityManager>();
    auto* actor = object->AddComponent<Base2DActor>();
    actor->_template = Assets::Create<ActorTemplate>("LogKind");
    auto* destroyer = object->AddComponent<DestroyIfSelf>();
    destroyer->self = object;
    object->SetActive(true);
    manager->GiveAbility(ObjectTemplate::Create("hum", [](GameObject& root) {
        auto* ability = root.AddComponent<Humming>();
        ability->_id = "hum";
        ability->_instanceType = CharacterAbilityInstanceType::InstancedPerObject;
    }));
    const Weak<CharacterAbility> humming = manager->TryActivateAbility("hum").ability;
    ASSERT_TRUE(humming && humming->IsRunning());
    int raised = 0;
    destroyer->onDestroy.Add([&] {
        ++raised;
        // Checked inside the event, which pins the order: by the time onDestroy is raised, the
        // ability is either gone or no longer running.
        EXPECT_FALSE(humming && humming->IsRunning()) << "cancelled before";
    });

    GameObject* other = GameObject::Create("Stick");
    destroyer->DestroyIfSelfSent(other);
    destroyer->DestroyIfSelfSent(nullptr);
    // A frame passes before the checks, so a destruction put off to the end of the frame would
    // show too.
    runtime.Step();
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(humming->IsRunning());

    Weak<GameObject> gone = object;
    // The source is the actor component, while self holds its GameObject. The event is raised
    // within this call, but the object is expected gone only after the next step.
    destroyer->DestroyIfSelfSent(actor);
    EXPECT_EQ(raised, 1);
    runtime.Step();
    EXPECT_FALSE(gone);
}

} // namespace
