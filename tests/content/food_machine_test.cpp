// The food machine west of the toy box, played by taps as a child plays it: the view dragged
// over it, both apples carried onto its shelf, the arrows stepped and go pressed. The apple juice
// slides out and the slot holds it, and no apple.

#include "actors/actor_template.h"
#include "actors/base_2d_actor.h"
#include "engine/core/game_object.h"
#include "flow/areas/play_area.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "items/machines/food_recipe_maker.h"
#include "tests/support/content_run.h"
#include "tests/support/session_run.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;

// Every id the area's list names.
std::vector<std::string> Listed(const StorageChunk& list) {
    std::vector<std::string> ids;
    for (int n = 0; n < list.GetInt("scene_actor_count"); ++n) ids.push_back(list.GetString("scene_actor_" + std::to_string(n)));
    for (int n = 0; n < list.GetInt("dynamic_actor_count"); ++n) ids.push_back(list.GetString("actor_" + std::to_string(n)));
    return ids;
}

TEST(FoodMachineSessionTest, TwoApplesOnTheShelfAndGoMakeAppleJuiceThatTheSlotKeeps) {
    Farmyard::Testing::TempFolder data("food_machine");
    std::string area;
    {
        Farmyard::Testing::SessionRun run(Farmyard::Testing::SeedSession("food_machine.txt"), data);
        run.runtime.StepFrames(1185);
        auto* machine = GameObject::Find("FoodMachine")->GetComponent<FoodRecipeMaker>();
        auto* shelf = GameObject::Find("FoodMachineShelf")->GetComponent<Base2DActor>();
        EXPECT_EQ(shelf->HeldActors().size(), 2u) << "both apples on the shelf";
        EXPECT_EQ(machine->CurrentRecipeIndex(), 0) << "right, then left, back to the first";
        run.runtime.StepFrames(215);
        EXPECT_FALSE(machine->IsSpawning());
        EXPECT_EQ(GameObject::Find("Apple"), nullptr);
        EXPECT_EQ(GameObject::Find("PlateApple"), nullptr);
        area = FindObjectOfType<PlayArea>()->RootScene().AssetGUID();
        ASSERT_TRUE(run.QuitAndSave());
        EXPECT_EQ(run.log.CountLevel(LogLevel::Error), 0) << run.LogText();
    }
    auto slot = Farmyard::Testing::ReadSlot(data);
    int juices = 0;
    const auto tree = slot->GetChunk("spawnItemInTime:AppleTree");
    for (const std::string& id : Listed(*slot->GetChunk("area:" + area))) {
        // The apple on the table waits for the fruit crate, and those on the apple tree hang
        // there; the machine never had them.
        if (id == "so:test_area.TableApple" || id == tree->GetString("spawn0") || id == tree->GetString("spawn1")) continue;
        EXPECT_NE(id, "so:test_area.Apple");
        EXPECT_NE(id, "so:test_area.PlateApple");
        const std::string key = slot->GetChunk("actor:" + id)->GetString("factory_key");
        EXPECT_NE(key, "actors/test_area.Apple") << id;
        if (key == "actors/farm.apple_juice") ++juices;
    }
    EXPECT_EQ(juices, 1);

    // The next run finds the juice where it slid out, and no apple.
    Farmyard::Testing::NextStart nextStart(data.Path().string());
    Runtime& next = nextStart.runtime;
    const LogCapture& log = nextStart.log;
    ASSERT_TRUE(Farmyard::Testing::StartAndGoToTheFarm(next));
    next.StepSeconds(1.5);
    std::vector<Base2DActor*> restored;
    for (Base2DActor* actor : FindObjectsOfType<Base2DActor>())
        if (actor->Template() == Assets::Find<ActorTemplate>("AppleJuiceTemplate")) restored.push_back(actor);
    ASSERT_EQ(restored.size(), 1u);
    EXPECT_NEAR(restored[0]->GetTransform()->Position().x, GameObject::Find("FoodMachineOutput")->GetTransform()->Position().x, 0.05f);
    EXPECT_EQ(GameObject::Find("Apple"), nullptr);
    EXPECT_EQ(GameObject::Find("PlateApple"), nullptr);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

} // namespace
