// Restoring an area whose scene file puts things in holders: what a holder holds comes back
// where it was saved, and a holder that goes takes nothing saved with it.

#include "flow/areas/play_area.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "tests/support/play_area_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::ActorKind;
using Farmyard::Testing::AreaOptionsCommand;
using Farmyard::Testing::PlayAreaWorld;
using Farmyard::Testing::StepUntil;

class PlayAreaHoldersTest : public ::testing::Test {
protected:
    // The scene file's objects: a crate, and a hen put in it by the scene's author, registered
    // holder first, as the scene registers them.
    void BuildScene() {
        Base2DActor* crate = Placed("so:crate", {0, 0, 0});
        Base2DActor* hen = Placed("so:hen", {0.5f, 1, 0});
        hen->GetTransform()->SetParent(crate->GetTransform(), true);
    }
    Base2DActor* Placed(const std::string& id, Vector3 position) {
        Base2DActor* actor = kinds.Spawn(id, position);
        world.area->AddActor(actor);
        return actor;
    }
    Base2DActor* Find(const std::string& id) { return world.area->FindActor(id, true); }
    void Save() {
        Promise<void> saved = world.area->SaveToSaveSlot(world.saveManager->ActiveSlot());
        ASSERT_TRUE(StepUntil(runtime, [&] { return !saved.IsPending(); }));
    }
    void ComeBack() {
        for (const auto& actor : std::vector<Weak<Base2DActor>>(world.area->Actors())) {
            if (!actor) continue; // gone with its holder
            world.area->RemoveActor(actor.Get());
            Object::DestroyImmediate(actor->GetGameObject());
        }
        BuildScene();
        AreaOptionsCommand command(true);
        Promise<void> loaded = world.area->InitializeArea(&command);
        ASSERT_TRUE(StepUntil(runtime, [&] { return !loaded.IsPending(); }));
        runtime.Step();
    }
    int Registered() const { return static_cast<int>(world.area->Actors().size()); }

    Runtime runtime;
    LogCapture log;
    ActorKind kinds = ActorKind::Make("Thing", "actors/thing");
    PlayAreaWorld world = PlayAreaWorld::Build();
};

TEST_F(PlayAreaHoldersTest, WhatTheSceneFilePutInAHolderComesBackWhereItWasSaved) {
    BuildScene();
    Find("so:crate")->GetTransform()->SetPosition({3, 0, 0}); // the hen rides along to (3.5, 1)
    Save();
    ComeBack();
    ASSERT_NE(Find("so:hen"), nullptr);
    EXPECT_EQ(Find("so:crate")->GetTransform()->Position(), Vector3(3, 0, 0));
    EXPECT_EQ(Find("so:hen")->GetTransform()->Position(), Vector3(3.5f, 1, 0));
}

// The hen was taken out and the crate given away: the crate has no entry, the hen has one.
TEST_F(PlayAreaHoldersTest, AHolderThatGoesTakesNothingSavedWithIt) {
    BuildScene();
    Base2DActor* hen = Find("so:hen");
    hen->GetTransform()->SetParent(world.area->GetTransform(), true);
    hen->GetTransform()->SetPosition({-2, 0, 0});
    Find("so:crate")->UniqueID()->SetID("crate-given-away");
    world.area->RemoveActor(Find("so:crate"));
    Save();
    // The crate went with its character to another area.
    world.AreaChunk()->SetInt("dynamic_actor_count", 0);
    ComeBack();

    EXPECT_TRUE(log.Contains("[PlayArea] deleting scene object so:crate"));
    ASSERT_NE(Find("so:hen"), nullptr);
    EXPECT_EQ(Find("so:hen")->GetTransform()->Position(), Vector3(-2, 0, 0));
    EXPECT_EQ(Registered(), 1);
    EXPECT_EQ(FindObjectsOfType<Base2DActor>().size(), 1u) << "a second hen, made and never registered";
}

// The hen's object goes after the load chose to restore it: the restore makes another, and
// that one joins the area.
TEST_F(PlayAreaHoldersTest, AnActorMadeDuringTheRestoreIsRegistered) {
    BuildScene();
    Find("so:hen")->GetTransform()->SetPosition({5, 0, 0});
    Save();
    Promise<void> loaded = world.area->LoadFromSaveSlot(world.saveManager->ActiveSlot());
    runtime.Step(); // the restores have started
    Base2DActor* hen = Find("so:hen");
    ASSERT_NE(hen, nullptr);
    world.area->RemoveActor(hen);
    Object::DestroyImmediate(hen->GetGameObject());
    ASSERT_TRUE(StepUntil(runtime, [&] { return !loaded.IsPending(); }));
    ASSERT_NE(Find("so:hen"), nullptr);
    EXPECT_EQ(Find("so:hen")->GetTransform()->Position(), Vector3(5, 0, 0));
    EXPECT_EQ(Registered(), 2);
}

} // namespace
