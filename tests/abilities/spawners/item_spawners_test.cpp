#include "abilities/spawners/spawn_item_based_on_amount.h"
#include "abilities/spawners/spawn_item_in_time.h"

#include "core/id/unique_id.h"
#include "engine/assets/object_template.h"
#include "flow/save/save_manager.h"
#include "flow/save/save_slot.h"
#include "flow/save/storage_container.h"
#include "tests/actors/actor_2d_world.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using Farmyard::Testing::Actor2DWorld;
using Veltra::SpawnItemBasedOnAmount;
using Veltra::SpawnItemInTime;

class SpawnerTest : public Actor2DWorld {
protected:
    SpawnerTest() {
        Ground(-10, 10, 0);
        appleKind = Kind("apple");
        Weak<Veltra::ActorTemplate> kind(appleKind);
        Veltra::AreaCollection* collection = areas;
        apple = ObjectTemplate::Create("Apple", [this, kind, collection](GameObject& root) {
            root.SetLayer(kPlacementLayer);
            root.AddComponent<Veltra::ID::UniqueID>()->Randomize();
            root.AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
            root.AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
            root.AddComponent<Studio::Brackwell::Hoistel::Components::Hoistel>()->_config = config;
            auto* actor = root.AddComponent<Veltra::Draggable2DObject>();
            actor->_areas = collection;
            actor->_draggingActors = dragging;
            actor->_template = kind;
        });
        BuildScope build;
        saveManager = GameObject::Create("SaveManager")->AddComponent<Veltra::SaveManager>();
        saveManager->SetActiveSlot(0);
        tree = GameObject::Create("AppleTree", area->GetTransform());
    }

    SpawnItemInTime* InTime(bool distanceBased) {
        BuildScope build;
        auto* spawner = tree->AddComponent<SpawnItemInTime>();
        spawner->itemToSpawn = apple;
        spawner->ParentObjectTransform = area->GetTransform();
        spawner->spawnLocations = {{-1, 2}, {1, 2}};
        spawner->minSpawnTime = spawner->maxSpawnTime = 2;
        spawner->_areas = areas;
        spawner->isDistanceBased = distanceBased;
        spawner->shouldStartSpawned = true;
        return spawner;
    }

    std::shared_ptr<Veltra::StorageChunk> Chunk() {
        return saveManager->ActiveSlot()->Storage()->GetChunk("spawnItemInTime:AppleTree");
    }

    Veltra::ActorTemplate* appleKind = nullptr;
    ObjectTemplate* apple = nullptr;
    Veltra::SaveManager* saveManager = nullptr;
    GameObject* tree = nullptr;
};

// A first visit puts an apple on each location and keeps its id in the save; a taken apple
// comes back only once the whole wait has passed, under a new id in the same key.
TEST_F(SpawnerTest, ATakenItemComesBackAfterItsWaitAndIsSaved) {
    SpawnItemInTime* spawner = InTime(true);
    runtime.Step();
    spawner->InitialSpawn();
    ASSERT_EQ(spawner->spawnedItemList.size(), 2u);
    GameObject* first = spawner->spawnedItemList[0].spawnedItem.Get();
    ASSERT_TRUE(first);
    EXPECT_FLOAT_EQ(first->GetTransform()->Position().x, -1);
    const std::string firstId = first->GetComponent<Veltra::ID::UniqueID>()->ID();
    // One of the area's own, so that the area saves it and makes it again next time.
    EXPECT_NE(firstId.rfind("so:", 0), 0u);
    EXPECT_EQ(area->FindActor(firstId, true), first->GetComponent<Veltra::Base2DActor>());
    EXPECT_EQ(Chunk()->GetString("spawn0"), firstId);
    EXPECT_FALSE(Chunk()->GetString("spawn1").empty());

    Object::Destroy(first);
    runtime.StepSeconds(1.5);
    EXPECT_FALSE(spawner->spawnedItemList[0].spawnedItem);
    runtime.StepSeconds(1);
    GameObject* again = spawner->spawnedItemList[0].spawnedItem.Get();
    ASSERT_TRUE(again);
    EXPECT_NE(Chunk()->GetString("spawn0"), firstId);
    EXPECT_EQ(Chunk()->GetString("spawn0"), again->GetComponent<Veltra::ID::UniqueID>()->ID());
}

// Moved away, an item empties its location; brought back, the countdown pauses with what is
// left. Without the distance rule only its destruction empties the location.
TEST_F(SpawnerTest, AMovedItemCountsAsTakenOnlyByDistance) {
    for (bool distanceBased : {true, false}) {
        SCOPED_TRACE(distanceBased ? "by distance" : "by destruction");
        SpawnItemInTime* spawner = InTime(distanceBased);
        runtime.Step();
        spawner->InitialSpawn();
        GameObject* item = spawner->spawnedItemList[0].spawnedItem.Get();
        ASSERT_TRUE(item);
        auto* draggable = item->GetComponent<Studio::Brackwell::Hoistel::Components::Hoistel>();
        draggable->ImmediatelyUpdatePosition({-0.8f, 2});
        runtime.StepSeconds(1);
        draggable->ImmediatelyUpdatePosition({-1, 2.05f});
        runtime.StepSeconds(5);
        EXPECT_EQ(spawner->spawnedItemList[0].spawnedItem.Get(), item);
        const float left = spawner->spawnedItemList[0].remainingTimeUntilSpawn;
        if (distanceBased) EXPECT_NEAR(left, 1, 0.05f);
        else EXPECT_FLOAT_EQ(left, 2);
        Object::Destroy(spawner);
        Chunk()->DeleteAll();
        runtime.Step();
    }
}

// Two apples of the kind at load and a minimum of three: one falls in at the first location
// at once, and the next at the second location in the frame one is destroyed.
TEST_F(SpawnerTest, AmountIsToppedUpAtLoadAndWhenOneGoes) {
    auto* a = Actor("a", {-5, 0, 0}, {0.5f, 0.5f}, nullptr, appleKind);
    auto* b = Actor("b", {-6, 0, 0}, {0.5f, 0.5f}, nullptr, appleKind);
    auto* pear = Actor("pear", {-7, 0, 0});
    for (Veltra::Base2DActor* actor : {a, b, pear}) {
        actor->GetGameObject()->AddComponent<Veltra::ID::UniqueID>()->SetID(actor->GetGameObject()->GetName());
        area->AddActor(actor);
    }
    runtime.Step();
    SpawnItemBasedOnAmount* spawner = nullptr;
    {
        BuildScope build;
        spawner = tree->AddComponent<SpawnItemBasedOnAmount>();
        spawner->itemToSpawn = apple;
        spawner->spawnLocations = {{2, 3}, {4, 3}};
        spawner->tagToTrack = Veltra::Tags::Tag::CreateTag("Thing.apple");
        spawner->minAmountOfItems = 3;
        spawner->_areas = areas;
    }
    spawner->Initialize();
    ASSERT_EQ(spawner->actorsToTrack.size(), 3u);
    EXPECT_FLOAT_EQ(spawner->actorsToTrack[2]->GetTransform()->Position().x, 2);
    Object::Destroy(a->GetGameObject());
    runtime.Step();
    runtime.Step();
    ASSERT_EQ(spawner->actorsToTrack.size(), 3u);
    EXPECT_FLOAT_EQ(spawner->actorsToTrack[2]->GetTransform()->Position().x, 4);
    runtime.StepSeconds(2);
    EXPECT_NEAR(spawner->actorsToTrack[2]->GetTransform()->Position().y, 0, 0.05f); // it fell
}

} // namespace
