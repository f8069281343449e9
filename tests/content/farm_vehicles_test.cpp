// The truck in front of the far side's haystacks: a session fells the tree with the saw, puts the
// carrot beside the truck into the box on its roof and drives the truck over the felled tree,
// which it loads onto its bed. The slot keeps the carrot as the truck's cargo and the tree on its
// holder, and the next run finds both there again.

#include "actors/drag/hoistel.h"
#include "actors/vehicles/vehicle_with_holder.h"
#include "actors/states/actor_state_machine.h"
#include "core/state_machines/state.h"
#include "engine/core/game_object.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "tests/support/content_run.h"
#include "tests/support/session_run.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Engine;
using namespace Veltra;

// Frames of the session (fuzz/seeds/input_session/truck.txt).
constexpr int kFelled = 1000;     // the saw went against the tree from 940
constexpr int kInTheBox = 1080;   // the carrot let go over the box at 1065
constexpr int kLoaded = 1250;     // the truck driven east from 1100 to 1232

std::string StateOf(const Actor* actor) {
    const ActorStateMachine* machine = actor ? actor->StateMachine() : nullptr;
    const StateMachines::State* current = machine ? machine->CurrentState() : nullptr;
    return current ? current->ID() : std::string();
}

// The tree on the truck's holder, the carrot in its box.
void ExpectLoaded(const std::string& when) {
    SCOPED_TRACE(when);
    auto* truck = GameObject::Find("Truck")->GetComponent<VehicleWithHolder>();
    ASSERT_NE(truck, nullptr);
    auto* tree = GameObject::Find("Tree")->GetComponent<Base2DActor>();
    EXPECT_EQ(StateOf(tree), "tree.felled");
    EXPECT_EQ(tree->GetTransform()->Parent(), truck->HolderTransform());
    EXPECT_EQ(tree->HoldingObject(), truck);
    Base2DActor* box = truck->CargoContainer();
    ASSERT_NE(box, nullptr);
    auto* carrot = GameObject::Find("TruckCarrot")->GetComponent<Base2DActor>();
    EXPECT_EQ(carrot->Draggable()->MyParentHoistelComponent(), box->Draggable());
    EXPECT_EQ(carrot->HoldingVehicle(), nullptr) << "cargo, not the truck's attachment";
}

TEST(FarmVehiclesSessionTest, TheTruckLoadsTheFelledTreeAndTheBoxTheCarrotAndTheNextRunFindsThemThere) {
    Farmyard::Testing::TempFolder played("farm_truck_played");
    {
        Farmyard::Testing::SessionRun run(Farmyard::Testing::SeedSession("truck.txt"), played);
        run.runtime.StepFrames(kFelled);
        auto* truck = GameObject::Find("Truck")->GetComponent<VehicleWithHolder>();
        ASSERT_NE(truck, nullptr);
        EXPECT_EQ(StateOf(GameObject::Find("Tree")->GetComponent<Actor>()), "tree.felled") << run.LogText();
        EXPECT_EQ(truck->HolderTransform()->ChildCount(), 0) << "its holder empty";
        run.runtime.StepFrames(kInTheBox - kFelled);
        auto* carrot = GameObject::Find("TruckCarrot")->GetComponent<Base2DActor>();
        EXPECT_EQ(carrot->Draggable()->MyParentHoistelComponent(), truck->CargoContainer()->Draggable());
        run.runtime.StepFrames(kLoaded - kInTheBox);
        ExpectLoaded("driven over the tree");
        EXPECT_TRUE(run.QuitAndSave());
        EXPECT_EQ(run.log.CountLevel(LogLevel::Error), 0) << run.LogText();
    }

    std::unique_ptr<StorageContainer> slot = Farmyard::Testing::ReadSlot(played);
    std::shared_ptr<StorageChunk> truck = slot->GetChunk("actor:so:farm.truck");
    EXPECT_EQ(truck->GetInt("cargo_child_count"), 1);
    EXPECT_EQ(truck->GetString("cargo_child_0"), "so:farm.carrot");
    EXPECT_EQ(truck->GetString("held_attachment"), "") << "the tree lies on its holder";
    std::shared_ptr<StorageChunk> tree = slot->GetChunk("actor:so:farm.tree");
    EXPECT_EQ(tree->GetString("current_state"), "tree.felled");
    EXPECT_EQ(tree->GetString("parent_draggable"), "so:farm.truck");

    Farmyard::Testing::NextStart nextStart(played.Path().string());
    Runtime& next = nextStart.runtime;
    const LogCapture& log = nextStart.log;
    ASSERT_TRUE(Farmyard::Testing::StartAndGoToTheFarm(next));
    next.StepSeconds(1.5);
    ExpectLoaded("the next run");
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

} // namespace
