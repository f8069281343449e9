// The hole and the apple tree at the farm's far west, played by taps: the chick carried there
// in three hops (the view dragged west before each) and dropped into the hole, which shows the
// hidden toy and swallows the chick; an apple taken off the tree, after which another grows in
// its place. The slot keeps the tree's spawned ids.

#include "abilities/spawners/spawn_item_in_time.h"
#include "core/id/unique_id.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "actors/base_2d_actor.h"
#include "engine/core/log.h"
#include "tests/support/content_run.h"
#include "tests/support/session_run.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Engine;
using namespace Veltra;

std::string IdOf(const GameObject* object) { return object->GetComponent<ID::UniqueID>()->ID(); }

TEST(FarmRevealsSessionTest, TheChickInTheHoleShowsTheToyAndATakenAppleGrowsAgain) {
    Farmyard::Testing::TempFolder data("farm_reveals");
    std::string grownId, takenId;
    {
        Farmyard::Testing::SessionRun run(Farmyard::Testing::SeedSession("reveal_and_apple_tree.txt"), data);
        run.runtime.StepFrames(1000);
        const auto* toy = GameObject::Find("HiddenToy")->GetComponent<SpriteRenderer>();
        EXPECT_FLOAT_EQ(toy->GetColor().a, 0) << "hidden until the chick comes";
        auto* tree = GameObject::Find("AppleTree")->GetComponent<SpawnItemInTime>();
        ASSERT_EQ(tree->spawnedItemList.size(), 2u);
        const Weak<GameObject> firstApple = tree->spawnedItemList[0].spawnedItem;
        ASSERT_TRUE(firstApple) << "two apples hang on the tree from the start";

        run.runtime.StepFrames(660); // the chick is in the hole
        EXPECT_EQ(GameObject::Find("Chick"), nullptr) << run.LogText();
        EXPECT_FLOAT_EQ(toy->GetColor().a, 1);

        run.runtime.StepFrames(134); // the apple is off the tree and on the ground
        ASSERT_TRUE(firstApple);
        EXPECT_NEAR(firstApple->GetTransform()->Position().y, -3, 0.05f);
        run.runtime.StepSeconds(6.5);
        GameObject* grown = tree->spawnedItemList[0].spawnedItem.Get();
        ASSERT_NE(grown, nullptr) << "a new apple grew in its place";
        EXPECT_NE(grown, firstApple.Get());
        EXPECT_NEAR(grown->GetTransform()->Position().x, tree->spawnLocations[0].x, 1e-3f);
        grownId = IdOf(grown);
        takenId = IdOf(firstApple.Get());

        ASSERT_TRUE(run.QuitAndSave());
        EXPECT_EQ(run.log.CountLevel(LogLevel::Error), 0) << run.LogText();
    }
    auto slot = Farmyard::Testing::ReadSlot(data);
    ASSERT_TRUE(slot->HasChunk("spawnItemInTime:AppleTree"));
    const auto chunk = slot->GetChunk("spawnItemInTime:AppleTree");
    EXPECT_EQ(chunk->GetString("spawn0"), grownId);
    const std::string otherId = chunk->GetString("spawn1");
    EXPECT_FALSE(otherId.empty());

    // The next visit finds the apple taken off the tree where it was left and the two on the
    // tree in their places, and grows no more.
    Farmyard::Testing::SessionRun next(Farmyard::Testing::kSessionToTheFarm, data);
    next.runtime.StepFrames(900);
    auto* tree = GameObject::Find("AppleTree")->GetComponent<SpawnItemInTime>();
    ASSERT_EQ(tree->spawnedItemList.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const GameObject* onTree = tree->spawnedItemList[i].spawnedItem.Get();
        ASSERT_NE(onTree, nullptr);
        EXPECT_EQ(IdOf(onTree), i == 0 ? grownId : otherId);
        EXPECT_NEAR(onTree->GetTransform()->Position().x, tree->spawnLocations[i].x, 1e-3f);
    }
    int taken = 0, apples = 0;
    for (Base2DActor* actor : FindObjectsOfType<Base2DActor>()) {
        if (actor->ID() == takenId) {
            ++taken;
            EXPECT_NEAR(actor->GetTransform()->Position().y, -3, 0.05f);
        }
        if (actor->ID() == grownId || actor->ID() == otherId) ++apples;
    }
    EXPECT_EQ(taken, 1) << "the apple the child took is kept";
    EXPECT_EQ(apples, 2);
    EXPECT_EQ(next.log.CountLevel(LogLevel::Error), 0) << next.LogText();
}

} // namespace
