/*
 * Takes one item out of the inventory through its entry and follows the actor that results, once
 * for a crop and once for an egg. KindWithMachine builds the template that the entry clones, and
 * StateOf reads the clone's state as text. The counts are set and the game mode is made before an
 * entry exists, and stepping the runtime then lets the delayed harvest happen or not.
 */
#include "ui/popups/inventory_item_ui.h"

#include "actors/actor_template.h"
#include "actors/base_2d_actor.h"
#include "actors/states/actor_state.h"
#include "actors/states/actor_state_machine.h"
#include "core/state_machines/state.h"
#include "engine/assets/asset.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "flow/game_modes/menu_game_mode.h"
#include "tests/support/game_mode_world.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Engine;
using namespace Veltra;
using Veltra::UI::InventoryItemUI;

// A kind whose actors start "growing" on a machine named `machineName`, which also knows
// "crop.harvested".
ObjectTemplate* KindWithMachine(const std::string& name, const std::string& machineName) {
    auto* growing = Assets::Create<ActorState>(name + ".growing");
    growing->SetID("growing");
    auto* harvested = Assets::Create<ActorState>(name + ".harvested");
    harvested->SetID("crop.harvested");
    auto* machine = Assets::Create<ActorStateMachine>(machineName);
    machine->SetDefaultStates({growing, harvested});
    auto* kind = Assets::Create<ActorTemplate>(name);
    kind->stateMachine = machine;
    kind->defaultState = growing;
    Weak<ActorTemplate> weakKind = kind;
    // The builder gives the root its kind through a weak reference, so the template itself does
    // not keep the kind alive.
    return ObjectTemplate::Create(name, [weakKind](GameObject& root) {
        root.AddComponent<Base2DActor>()->_template = weakKind;
    });
}

std::string StateOf(const Base2DActor& actor) {
    // An actor without a machine and a machine without a current state both read as "none", so a
    // broken setup fails the comparison with a readable text.
    const StateMachines::State* state = actor.StateMachine() ? actor.StateMachine()->CurrentState() : nullptr;
    return state ? state->ID() : std::string("none");
}

// Taken out with no main camera: at the world origin; a crop comes out harvested a tenth of a
// second later, anything else keeps its state.
TEST(InventoryItemUITest, WithoutACameraTheItemIsMadeAtTheOriginAndOnlyACropIsHarvestedAfterATenthOfASecond) {
    Runtime runtime;
    LogCapture log;
    Farmyard::Testing::GameModeWorld modes = Farmyard::Testing::GameModeWorld::Build();
    modes.Count("carrot", 1, 0, 9);
    modes.Count("egg", 1, 0, 9);
    modes.MakeMode()->ResetInventoryStats();

    struct Case {
        const char* id;
        const char* machine;
        const char* stateAfter;
    };
    // Both kinds know "crop.harvested", so the egg staying in "growing" is a decision about the
    // item and not a lack of the state.
    for (const Case& c : {Case{"carrot", "CarrotCropSM", "crop.harvested"}, Case{"egg", "EggSM", "growing"}}) {
        SCOPED_TRACE(c.id);
        auto* entry = GameObject::Create(std::string(c.id) + "Entry")->AddComponent<InventoryItemUI>();
        entry->itemId = std::string(c.id);
        entry->InventoryTemplate = KindWithMachine(c.id, c.machine);
        entry->TakeItemOutOfInventory();
        auto* made = GameObject::Find(std::string(c.id) + "(Clone)")->GetComponent<Base2DActor>();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetTransform()->Position(), Vector3(0, 0, 0));
        runtime.StepSeconds(0.05);
        EXPECT_EQ(StateOf(*made), "growing");
        // Together with the first 0.05 s this makes 0.15 s, past the tenth of a second.
        runtime.StepSeconds(0.1);
        EXPECT_EQ(StateOf(*made), c.stateAfter);
        EXPECT_EQ(entry->Count(), 0);
    }
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

} // namespace
