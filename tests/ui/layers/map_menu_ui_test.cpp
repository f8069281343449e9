#include "ui/layers/map_menu_ui.h"

#include "content/scenes.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/event_data.h"
#include "engine/ui/event_system.h"
#include "flow/areas/area_switch.h"
#include "flow/loading/area_loading_command.h"
#include "flow/save/storage_chunk.h"
#include "media/parental/parental_gate_popup_ui.h"
#include "tests/support/menu_world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Farmyard::Testing;

class MapMenuTest : public MenuWorld {
protected:
    void SetUp() override {
        ASSERT_TRUE(inMenu);
        Tap(kMenuPlay);
        ASSERT_TRUE(ArriveIn(runtime, "MapMenu"));
    }

    // The name of the topmost UI object at the screen point, "" for none.
    static std::string TopAt(Engine::Vector2 point) {
        Engine::EventSystem* events = Engine::EventSystem::Current();
        Engine::PointerEventData data(events);
        data.position = point;
        std::vector<Engine::RaycastResult> hits;
        events->RaycastAll(data, hits);
        return hits.empty() ? std::string() : hits.front().gameObject->GetName();
    }
};

TEST_F(MapMenuTest, PassingTheGateLeavesForTheParentAreaWithoutSavingOrRereadingTheSlot) {
    // A farm saved once, so that there is a slot file to keep or to reread.
    TapAt(runtime, kMapFarm);
    ASSERT_TRUE(ArriveIn(runtime, "Farm"));
    ASSERT_TRUE(FromTheFarmToTheMap(runtime));
    const std::string slotFile = data.PathOf("slot0.dat");
    ASSERT_TRUE(std::filesystem::exists(slotFile));
    const std::string before = ReadFile(slotFile);
    const auto writtenAt = std::filesystem::last_write_time(slotFile);
    // Only in memory: a reread of the file would lose it.
    Storage()->GetBool("MapMenuTest.inMemoryOnly", true);

    Tap(kMapParents);
    std::vector<Veltra::ParentalGatePopupUI*> gates = Engine::FindObjectsOfType<Veltra::ParentalGatePopupUI>();
    ASSERT_EQ(gates.size(), 1u);
    Tap(kGateAnswer);
    Type(std::to_string(gates.front()->Num1() + gates.front()->Num2()));
    log.Clear();
    Tap(kGateOk);
    ASSERT_TRUE(ArriveIn(runtime, "ParentArea"));

    EXPECT_EQ(ReadFile(slotFile), before);
    EXPECT_EQ(std::filesystem::last_write_time(slotFile), writtenAt);
    EXPECT_FALSE(log.Contains("[SaveGame]"));
    std::shared_ptr<Veltra::StorageChunk> chunk;
    std::string key;
    ASSERT_TRUE(Storage()->TryGetChunkFromPath("MapMenuTest.inMemoryOnly", chunk, key));
    EXPECT_TRUE(chunk->HasKey(key)) << "the slot was not read again from its file";
}

TEST_F(MapMenuTest, ATransparentCornerOfTheFarmButtonReachesWhatLiesBelow) {
    // The farm's picture is an oval in a 360 x 300 rectangle centred on kMapFarm.
    const Engine::Vector2 corner{kMapFarm.x - 170, kMapFarm.y + 140};
    EXPECT_EQ(TopAt(kMapFarm), "FarmButton");
    EXPECT_EQ(TopAt(corner), "MapMenuScreen(Clone)");
    Tap(corner);
    EXPECT_FALSE(ArriveIn(runtime, "Farm", 400));
    EXPECT_EQ(Engine::Scenes::GetActive().Name(), "MapMenu");
}

// The map reads the flag as the main menu does: no area button leads around the limits.
TEST_F(MapMenuTest, WithPlayDisabledTheAreaButtonsAreOff) {
    HoldABedtime();
    // The map again, as a way around the main menu would bring it up.
    Veltra::internal::HandOver(std::make_shared<Veltra::Loading::BaseAreaLoadingCommand>(Farmyard::Content::kMapMenuScene));
    ASSERT_TRUE(ArriveIn(runtime, "BootstrapScene"));
    ASSERT_TRUE(ArriveIn(runtime, "MapMenu"));
    EXPECT_FALSE(Engine::GameObject::Find("FarmButton")->GetComponent<Engine::Button>()->Interactable());
    Tap(kMapFarm);
    EXPECT_FALSE(ArriveIn(runtime, "Farm", 400));
}

} // namespace
