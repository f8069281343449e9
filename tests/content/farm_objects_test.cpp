// What the farm keeps of things put on other things: a session carries the apple into the bucket
// and the bucket onto the crate and goes back to the menu; the slot file names each holder, the
// states the drag moved them into, and a second run finds them so. The straw hat, set on the
// table when there is no save and then taken off it, stays where it was left.
#include "actors/base_2d_actor.h"
#include "actors/states/actor_state_machine.h"
#include "content/content.h"
#include "core/state_machines/state.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "flow/save/slot_file.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "tests/support/content_run.h"
#include "tests/support/session_run.h"
#include "tests/support/temp_folder.h"

#include "tests/content/farm_world.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace Engine;
using Veltra::Base2DActor;

std::string Line(int frame, const char* phase, Vector2 world) {
    const Vector2 screen = Farmyard::Testing::FarmScreen(world);
    return std::to_string(frame) + " touch 0 " + phase + " " + std::to_string(screen.x) + " " +
           std::to_string(screen.y) + "\n";
}

// A finger takes what is at `from` at frame `at`, carries it to `to` over half a second and
// lets go.
std::string Carry(int at, Vector2 from, Vector2 to) {
    std::string lines = Line(at, "began", from);
    for (int i = 1; i <= 30; ++i) lines += Line(at + i, "moved", Vector2::Lerp(from, to, i / 30.0f));
    return lines + Line(at + 40, "ended", to);
}

// To the farm, the apple into the bucket, the bucket onto the crate, the hat off the table onto
// the ground, back to the map.
std::string Session() {
    using namespace Farmyard::Testing;
    return kSessionToTheFarm + Carry(750, {-1.2f, -2.75f}, {0.5f, -1.9f}) + Carry(810, {0.5f, -2.6f}, {3, -1.5f}) +
           Carry(870, {-7.4f, -1.5f}, {-2, -2.5f}) + SessionLeavingTheFarm(950);
}

Base2DActor* Find(const char* name) {
    GameObject* object = GameObject::Find(name);
    return object ? object->GetComponent<Base2DActor>() : nullptr;
}

std::string StateOf(const Base2DActor* actor) {
    const auto* machine = actor ? actor->StateMachine() : nullptr;
    return machine && machine->CurrentState() ? machine->CurrentState()->ID() : std::string("none");
}

TEST(FarmObjectsTest, WhatRidesOnWhatIsSavedAndComesBack) {
    Farmyard::Testing::TempFolder data("farmyard_objects");
    RuntimeSettings settings;
    settings.dataPath = data.Path().string();
    Vector2 hatAt;
    {
        Farmyard::Testing::SessionRun run(Session(), data);
        Runtime& runtime = run.runtime;
        runtime.StepFrames(850);
        ASSERT_NE(Find("StrawHat"), nullptr);
        EXPECT_EQ(Find("StrawHat")->HoldingObject(), Find("Table")) << "set on the table, with no save";
        runtime.StepFrames(95);
        EXPECT_EQ(Find("Apple")->HoldingObject(), Find("Bucket"));
        EXPECT_EQ(Find("Bucket")->HoldingObject(), Find("Crate"));
        EXPECT_EQ(Find("StrawHat")->HoldingObject(), nullptr);
        const Vector3 hat = Find("StrawHat")->GetTransform()->Position();
        hatAt = {hat.x, hat.y};
        runtime.StepFrames(105);
        EXPECT_EQ(run.log.CountLevel(LogLevel::Error), 0);
    }

    Veltra::StorageContainer slot;
    ASSERT_EQ(Veltra::SlotFile::Read(slot, data.PathOf("slot0.dat")), Veltra::SlotFile::ReadResult::Loaded);
    std::shared_ptr<Veltra::StorageChunk> apple = slot.GetChunk("actor:so:test_area.Apple");
    std::shared_ptr<Veltra::StorageChunk> bucket = slot.GetChunk("actor:so:test_area.Bucket");
    std::shared_ptr<Veltra::StorageChunk> cow = slot.GetChunk("actor:so:farm.cow");
    EXPECT_EQ(apple->GetString("parent_draggable"), "so:test_area.Bucket");
    EXPECT_EQ(bucket->GetString("parent_draggable"), "so:test_area.Crate");
    EXPECT_EQ(bucket->GetString("current_state"), "bucket.put_down");
    const std::string area = bucket->GetString("last_area");
    ASSERT_FALSE(area.empty());
    EXPECT_TRUE(bucket->GetChunk(area)->HasChunk("position"));
    EXPECT_EQ(cow->GetChunk(area)->GetString("current_state"), "cow.untouched") << "a pawn keeps it per area";

    Runtime second(settings);
    LogCapture secondLog;
    Farmyard::Content::RegisterAll();
    Scenes::Load(0);
    ASSERT_TRUE(Farmyard::Testing::StartAndGoToTheFarm(second));
    second.StepFrames(60);
    EXPECT_EQ(Find("Apple")->HoldingObject(), Find("Bucket"));
    EXPECT_EQ(Find("Bucket")->HoldingObject(), Find("Crate"));
    EXPECT_EQ(StateOf(Find("Bucket")), "bucket.put_down");
    EXPECT_EQ(Find("StrawHat")->HoldingObject(), nullptr) << "not set on the table again";
    const Vector3 hat = Find("StrawHat")->GetTransform()->Position();
    EXPECT_NEAR(hat.x, hatAt.x, 0.02f);
    EXPECT_NEAR(hat.y, hatAt.y, 0.02f);
    EXPECT_EQ(secondLog.CountLevel(LogLevel::Error), 0);
}

} // namespace
