/*
 * Moves a pawn through a small 2D world frame by frame and checks its drag velocity, its short
 * movement history and a save and load round trip. The drag tests grab the pawn, shift its
 * transform by hand and step once, so one step's displacement gives one velocity sample. The save
 * test fills a storage chunk, undoes what was saved and loads from the same chunk. Save and Load
 * return promises, so the runtime has to be stepped until they settle before the results are read.
 */
#include "actors/draggable_2d_pawn.h"

#include "actors/states/actor_state_machine.h"
#include "core/id/unique_id.h"
#include "core/time/time_utils.h"
#include "engine/scripting/object_variables.h"
#include "flow/save/storage_container.h"
#include "tests/actors/actor_2d_world.h"
#include "tests/support/actor_world.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using Farmyard::Testing::Actor2DWorld;
using Farmyard::Testing::EatingState;
using Veltra::Draggable2DPawn;

class PawnTest : public Actor2DWorld {};

// While grabbed the pawn knows its drag velocity and the last 0.8 s of |velocity x|; a paused
// frame keeps the velocity and still counts; let go, both are empty.
TEST_F(PawnTest, ItRemembersHowFastItWasDraggedOverTheLastMoments) {
    auto* pawn = Actor<Draggable2DPawn>("pawn", {0, 0, 0});
    runtime.StepFrames(2);
    EXPECT_EQ(pawn->Velocity(), Vector3(0, 0, 0));

    pawn->Draggable()->SetGrabbed(true);
    // The test shifts the transform itself, so the draggable's own position updates are switched
    // off before the first frame of the drag.
    pawn->Draggable()->SetPositionUpdatesEnabled(false);
    for (int frame = 0; frame < 120; ++frame) {
        pawn->GetTransform()->Translate({0.05f, 0, 0}); // 3 units a second
        runtime.Step();
    }
    EXPECT_NEAR(pawn->Velocity().x, 3, 1e-3f);
    // The 120 frames last 2 s, so older samples must have been dropped: 0.8 s at 60 frames a
    // second leaves about 48.
    EXPECT_NEAR(static_cast<float>(pawn->RememberedMovementCount()), 0.8f * 60, 1.5f);
    // The total adds speeds, not distances: 48 samples of 3 give about 144, although the pawn
    // travelled only 2.4 units in that time.
    EXPECT_NEAR(pawn->TotalMovementOverLastTrackedTime(), 3.0f * pawn->RememberedMovementCount(), 0.01f);

    const std::size_t before = pawn->RememberedMovementCount();
    // The pawn is not moved in this frame, so a fresh measurement would read 0 instead of 3. The
    // pause is set by a static call, not on this runtime, so it is lifted again before the checks.
    Veltra::TimeUtils::SetPaused(true);
    runtime.Step();
    Veltra::TimeUtils::SetPaused(false);
    EXPECT_NEAR(pawn->Velocity().x, 3, 1e-3f);
    EXPECT_GE(pawn->RememberedMovementCount(), before);

    pawn->Draggable()->SetGrabbed(false);
    runtime.Step();
    EXPECT_EQ(pawn->Velocity(), Vector3(0, 0, 0));
    EXPECT_EQ(pawn->RememberedMovementCount(), 0u);
}

// A second drag that begins elsewhere measures its first frame from where it began, not from
// where the first drag ended.
TEST_F(PawnTest, TheFirstFrameOfASecondDragMeasuresFromWhereItBegan) {
    auto* pawn = Actor<Draggable2DPawn>("pawn", {0, 0, 0});
    runtime.StepFrames(2);
    pawn->Draggable()->SetPositionUpdatesEnabled(false);
    pawn->Draggable()->SetGrabbed(true);
    for (int frame = 0; frame < 10; ++frame) {
        pawn->GetTransform()->Translate({0.05f, 0, 0});
        runtime.Step();
    }
    pawn->Draggable()->SetGrabbed(false);
    runtime.Step();
    // The first drag ended at x 0.5. Measured from there, the next grab at x -4 would show a jump
    // of -4.5 in one frame, or -270 units a second, instead of 0.
    pawn->GetTransform()->SetPosition({-4, 0, 0});
    runtime.Step();

    pawn->Draggable()->SetGrabbed(true);
    runtime.Step();
    EXPECT_EQ(pawn->Velocity(), Vector3(0, 0, 0));
    pawn->GetTransform()->Translate({0.05f, 0, 0});
    runtime.Step();
    EXPECT_NEAR(pawn->Velocity().x, 3, 1e-3f);
}

// Saved on a crate in the eating state with its graph variables, then moved, changed and loaded
// back: it is on the crate again, eating, with its whole-number and text variables.
TEST_F(PawnTest, SavedAndLoadedItComesBackOnItsParentWithItsStateAndVariables) {
    area->_rootScene = AssetReference("0d4a6f2c-5b1e-4c3d-9a8f-7e6b5c4d3a21", "scenes/pen");
    Ground(-10, 10, -3);
    auto* crate = Surface("crate", {3, -3, 0}, {2, 1});
    crate->GetGameObject()->AddComponent<Veltra::ID::UniqueID>()->SetID("so:crate");
    Veltra::ActorTemplate* kind = Kind("pawn");
    Farmyard::Testing::GiveIdleAndEatingStates(*kind, "PawnMachine");
    auto* pawn = Actor<Draggable2DPawn>("pawn", {-3, -3, 0}, {1, 1}, nullptr, kind);
    pawn->GetGameObject()->AddComponent<Veltra::ID::UniqueID>()->SetID("pawn-1");
    // This reference is kept through the load, so the checks at the end show that the values come
    // back into the same declarations.
    auto& variables = pawn->GetGameObject()->AddComponent<ObjectVariables>()->declarations;
    variables.Declare("coins", 5);
    variables.Declare("name", std::string("Bo"));
    // A boolean is declared to show that a variable which cannot be saved is reported with a
    // warning and does not stop the others.
    variables.Declare("happy", true);
    runtime.StepFrames(2);
    area->AddActor(crate);
    ASSERT_TRUE(crate->Draggable()->TryPlace({0, 0, 0}, pawn->Draggable(), false));
    pawn->ChangeState("eating");
    // The cast holds only while the eating state is the current one, so the state is changed
    // first.
    static_cast<EatingState*>(pawn->StateMachine()->CurrentState())->meals = 2;
    runtime.StepSeconds(1);

    auto storage = std::make_shared<Veltra::StorageContainer>();
    auto chunk = pawn->GetStorageChunk(*storage);
    Promise<void> saved = pawn->Save(chunk, area, {});
    ASSERT_TRUE(Farmyard::Testing::StepUntil(runtime, [&] { return !saved.IsPending(); }));
    EXPECT_EQ(chunk->GetString("parent_draggable"), "so:crate");
    EXPECT_EQ(chunk->GetString("last_area"), area->RootScene().AssetGUID());
    EXPECT_TRUE(log.Contains("Could not save variable named happy", LogLevel::Warning));

    // What the chunk holds is now overturned: parent, state, meals, coins and name. A load that
    // skipped one of them would leave the changed value and fail below.
    Carry(pawn, -5, 0);
    runtime.StepSeconds(1);
    ASSERT_EQ(pawn->HoldingObject(), nullptr);
    // The pawn enters the eating state once more so that its meals can be reached and cleared,
    // then leaves it, so the load has to restore both the state and the count.
    pawn->ChangeState("eating");
    static_cast<EatingState*>(pawn->StateMachine()->CurrentState())->meals = 0;
    pawn->ChangeState("idle");
    variables.Set("coins", 0);
    variables.Set("name", std::string());

    Promise<void> loaded = pawn->Load(chunk, area, {});
    ASSERT_TRUE(Farmyard::Testing::StepUntil(runtime, [&] { return !loaded.IsPending(); }));
    runtime.StepSeconds(1);
    EXPECT_EQ(pawn->HoldingObject(), crate);
    EXPECT_EQ(pawn->GetTransform()->Parent(), crate->GetTransform());
    EXPECT_EQ(pawn->StateMachine()->CurrentState()->ID(), "eating");
    EXPECT_EQ(static_cast<EatingState*>(pawn->StateMachine()->CurrentState())->meals, 2);
    EXPECT_EQ(variables.Get<int>("coins"), 5);
    EXPECT_EQ(variables.Get<std::string>("name"), "Bo");
}

} // namespace
