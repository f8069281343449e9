/*
 * Takes one save slot through a full round trip. A first run visits the farm and leaves, which
 * yields a valid slot; the test then rewrites that slot so its area lists 450 extra actors, and a
 * second run loads them, goes back to the map and saves. The stages share only the slot file in
 * the temporary folder, so each must have finished writing before the next one reads. During
 * loading and leaving the extras are counted after every frame, which bounds how many may come or
 * go in one step.
 */
#include "actors/base_2d_actor.h"
#include "content/actor_building.h"
#include "content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "flow/loading/loading_controller.h"
#include "flow/save/storage_container.h"
#include "tests/support/content_run.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;

RuntimeSettings On(const Farmyard::Testing::TempFolder& folder) {
    RuntimeSettings settings;
    settings.dataPath = folder.Path().string();
    return settings;
}

int ThingsNamed(const std::string& prefix) {
    int count = 0;
    for (Base2DActor* actor : FindObjectsOfType<Base2DActor>())
        if (actor->ID().starts_with(prefix)) ++count;
    return count;
}

// A farm left with many things on it comes back whole, made a share per frame behind the
// loading screen; leaving it saves every one of them and lets them go a share per frame before
// the farm's scene goes.
TEST(FarmRestoreTest, ManyThingsComeBackWholeAndGoAShareAFrame) {
    constexpr int kExtra = 450;
    Farmyard::Testing::TempFolder data("farmyard_restore");
    const std::string slot = data.PathOf("slot0.dat");
    {
        LogCapture quiet;
        Runtime runtime(On(data));
        Farmyard::Content::RegisterAll();
        Scenes::Load(0);
        ASSERT_TRUE(Farmyard::Testing::StartAndGoToTheFarm(runtime));
        ASSERT_TRUE(Farmyard::Testing::FromTheFarmToTheMap(runtime));
    }
    {
        auto storage = std::make_shared<StorageContainer>();
        storage->Load(slot);
        // The area's chunk is recognised by a key it holds, so its id need not be known. Exactly
        // one must match, as areas[0] is edited next.
        std::vector<std::shared_ptr<StorageChunk>> areas;
        for (const auto& chunk : storage->Chunks())
            if (chunk->HasKey("scene_actor_count")) areas.push_back(chunk);
        ASSERT_EQ(areas.size(), 1u);
        // This count says how many actor_N entries belong to the area, so it has to agree with the
        // ids written in the loop.
        areas[0]->SetInt("dynamic_actor_count", kExtra);
        for (int i = 0; i < kExtra; ++i) {
            const std::string id = "many-" + std::to_string(i);
            areas[0]->SetString("actor_" + std::to_string(i), id);
            auto actor = storage->GetChunk("actor:" + id);
            actor->SetString("id", id);
            actor->SetString("factory_key", Farmyard::Content::FactoryKey(i % 2 ? "test_area.Apple" : "test_area.Chick"));
            auto position = actor->GetChunk("position");
            // Spreads them evenly from x = -8 at i = 0 to about 7.96 at i = 449, all on the
            // ground.
            position->SetFloat("x", -8.0f + 16.0f * static_cast<float>(i) / kExtra);
            position->SetFloat("y", -3.0f);
        }
        storage->Save(slot);
    }

    LogCapture quiet;
    Runtime runtime(On(data));
    Farmyard::Content::RegisterAll();
    Scenes::Load(0);
    ASSERT_TRUE(Farmyard::Testing::ArriveIn(runtime, "MainMenu"));
    Farmyard::Testing::TapAt(runtime, Farmyard::Testing::kMenuPlay);
    ASSERT_TRUE(Farmyard::Testing::ArriveIn(runtime, "MapMenu"));
    Farmyard::Testing::TapAt(runtime, Farmyard::Testing::kMapFarm);
    int most = 0, before = 0, frames = 0;
    for (; frames < 600; ++frames) {
        runtime.Step();
        const int now = ThingsNamed("many-");
        most = std::max(most, now - before);
        before = now;
        // The farm can be the active scene while its things are still being made, so the loading
        // must have ended too.
        if (Scenes::GetActive().Name() == "Farm" && !Loading::LoadingController::Instance()->IsLoading()) break;
    }
    ASSERT_LT(frames, 600);
    EXPECT_EQ(ThingsNamed("many-"), kExtra);
    EXPECT_GT(most, 0);
    // At no more than 100 a frame, 450 things need at least five frames.
    EXPECT_LE(most, 100);

    Farmyard::Testing::TapAt(runtime, Farmyard::Testing::kFarmHome);
    runtime.StepFrames(2);
    Farmyard::Testing::TapAt(runtime, Farmyard::Testing::kFarmYes);
    int mostGone = 0;
    before = ThingsNamed("many-");
    for (frames = 0; frames < 600 && Scenes::GetActive().Name() != "MapMenu"; ++frames) {
        runtime.Step();
        const int now = ThingsNamed("many-");
        // Counted after the step, so things that vanish together with the scene would show up as
        // one large drop.
        mostGone = std::max(mostGone, before - now);
        before = now;
    }
    ASSERT_LT(frames, 600);
    EXPECT_EQ(ThingsNamed("many-"), 0);
    EXPECT_LE(mostGone, 200);

    StorageContainer saved;
    saved.Load(slot);
    int written = 0;
    for (const auto& chunk : saved.Chunks())
        if (chunk->ID().starts_with("actor:many-")) ++written;
    EXPECT_EQ(written, kExtra);
}

} // namespace
