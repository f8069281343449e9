/*
 * Changes inventory counts behind an open popup and checks when its entries appear or disappear.
 * The popup object carries the refresher and has one child entry for each item, and enabling it
 * starts the two-second wait. Time moves only through the runtime steps.
 */
#include "ui/popups/swap_shop_inventory_ui.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "flow/game_modes/menu_game_mode.h"
#include "tests/support/game_mode_world.h"
#include "ui/popups/inventory_item_ui.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using Veltra::UI::InventoryItemUI;

// Swaps spend the counts behind the open popup: its entries follow 2 s after each time the
// refresher is enabled, not before.
TEST(SwapShopInventoryUITest, EntriesFollowTheirCountsTwoSecondsAfterEachEnabling) {
    Runtime runtime;
    Farmyard::Testing::GameModeWorld modes = Farmyard::Testing::GameModeWorld::Build();
    // The two items start on opposite sides of zero, so one run covers an entry that appears and
    // one that goes away.
    modes.Count("egg", 0, 0, 9);
    modes.Count("milk", 1, 0, 9);
    Veltra::MenuGameMode* mode = modes.MakeMode();
    mode->ResetInventoryStats();

    GameObject* popup = GameObject::Create("Popup");
    // Kept inactive until both entries are children, so the first enabling finds them in place.
    popup->SetActive(false);
    popup->AddComponent<UI::Popups::SwapShopInventoryUI>();
    const auto entry = [popup](const char* id) {
        auto* item = GameObject::Create(id, popup->GetTransform())->AddComponent<InventoryItemUI>();
        item->itemId = std::string(id);
        return item->GetGameObject();
    };
    GameObject* egg = entry("egg");
    GameObject* milk = entry("milk");
    popup->SetActive(true);
    EXPECT_FALSE(egg->ActiveSelf()) << "shown by its count when made";
    EXPECT_TRUE(milk->ActiveSelf());

    mode->SetInventoryStat("egg", 2, false);
    mode->SetInventoryStat("milk", 0, false);
    runtime.StepSeconds(1.9);
    EXPECT_FALSE(egg->ActiveSelf());
    EXPECT_TRUE(milk->ActiveSelf());
    // The total is now 2.1 s, just past the wait, while 1.9 s was just short of it.
    runtime.StepSeconds(0.2);
    EXPECT_TRUE(egg->ActiveSelf());
    EXPECT_FALSE(milk->ActiveSelf());

    mode->SetInventoryStat("egg", 0, false);
    // Switching off and on starts a new wait; the egg, shown with a count of 2, has to follow its
    // new count of 0.
    popup->SetActive(false);
    popup->SetActive(true);
    runtime.StepSeconds(2.1);
    EXPECT_FALSE(egg->ActiveSelf()) << "again after the next enabling";
}

} // namespace
