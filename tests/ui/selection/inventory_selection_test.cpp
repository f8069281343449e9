#include "tests/ui/selection/tray_world.h"

#include "engine/core/format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;
using Farmyard::Testing::TrayWorld;
using Veltra::Base2DActor;
using Veltra::StorageChunk;
using Veltra::UI::InventorySelection;

class InventorySelectionTest : public TrayWorld<InventorySelection> {
protected:
    InventorySelectionTest() { tray->_dynamicSpacing = true; }

    // An apple of the area, put on the tray.
    Base2DActor* Stored(const std::string& id) {
        auto* apple = Dress<Veltra::Draggable2DObject>(*GameObject::Create(id, area->GetTransform()), Kind(id), {0.5f, 0.5f});
        apple->_template->addressableLocation = kApple;
        apple->UniqueID()->SetID(id);
        area->AddActor(apple);
        tray->AddActorIntoTray(apple);
        return apple;
    }

    StorageChunk& Saved() { return Chunk(InventorySelection::ChunkName); }
    std::vector<std::string> ItemChunks() {
        std::vector<std::string> names;
        for (const auto& chunk : Saved().GetAllChunks()) names.push_back(chunk->ID());
        return names;
    }
};

TEST_F(InventorySelectionTest, ASlotThatNeverSavedTheTrayFillsNothing) {
    Fill();
    EXPECT_TRUE(tray->TrayItems().empty());
    EXPECT_TRUE(log.Contains("[InventorySelection] Doesn't have storage chunk named InventorySaveChunk on load"));
    EXPECT_FALSE(Storage().HasChunk(InventorySelection::ChunkName));
}

// Each save rewrites the whole chunk: three items, then one, then none.
TEST_F(InventorySelectionTest, EverySaveRewritesTheWholeChunk) {
    Stored("first");
    Stored("second");
    Stored("third");
    Save();
    EXPECT_EQ(Saved().GetInt(InventorySelection::CountKey), 3);
    EXPECT_EQ(ItemChunks(), (std::vector<std::string>{"inventory_item:0", "inventory_item:1", "inventory_item:2"}));
    EXPECT_EQ(Saved().GetChunk("inventory_item:1")->GetString("id"), "second");
    EXPECT_EQ(Saved().GetChunk("inventory_item:1")->GetString("factory_key"), kApple);

    tray->RemoveActorFromTray(2);
    tray->RemoveActorFromTray(1);
    Save();
    EXPECT_EQ(Saved().GetInt(InventorySelection::CountKey), 1);
    EXPECT_EQ(ItemChunks(), std::vector<std::string>{"inventory_item:0"});

    tray->RemoveActorFromTray(0);
    Save();
    EXPECT_EQ(Saved().GetInt(InventorySelection::CountKey), 0);
    EXPECT_TRUE(ItemChunks().empty());
}

// What was left on the tray is made again and comes back onto it, out of the area's registry.
TEST_F(InventorySelectionTest, StoredActorsComeBackOntoTheTray) {
    Stored("first");
    Stored("second");
    Save();
    for (const auto& item : std::vector(tray->TrayItems())) Object::DestroyImmediate(item->GetGameObject());
    runtime.Step();
    ASSERT_TRUE(tray->TrayItems().empty());

    Fill();
    EXPECT_EQ(Ids(), (std::vector<std::string>{"first", "second"}));
    for (const auto& item : tray->TrayItems()) EXPECT_TRUE(item->Draggable()->IsInSelection());
    EXPECT_TRUE(area->Actors().empty());
}

// The count read from the file bounds nothing by itself: a damaged one walks only the item
// chunks there are; an item chunk without an id is warned of and the others still come back.
TEST_F(InventorySelectionTest, ADamagedCountOrItemCostsOnlyThatItem) {
    Stored("first");
    Stored("second");
    Save();
    for (const auto& item : std::vector(tray->TrayItems())) Object::DestroyImmediate(item->GetGameObject());
    Saved().SetInt(InventorySelection::CountKey, 2000000000);
    Saved().GetChunk("inventory_item:0")->DeleteAll();

    Fill();
    EXPECT_EQ(Ids(), std::vector<std::string>{"second"});
    EXPECT_TRUE(log.Contains("was null."));
    EXPECT_EQ(ItemChunks().size(), 2u); // nothing made for the missing ones
}

} // namespace
