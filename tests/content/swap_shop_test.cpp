// The swap shop reached from the farm by its key: the shelves' offers priced in carrots, the one
// the starting carrots pay pulsing, the locked scarecrow on its holder, and a save that keeps
// none of the copies on show.

#include "content/swap_shop.h"

#include "engine/core/game_object.h"
#include "flow/game_modes/base_game_mode.h"
#include "engine/ui/text.h"
#include "flow/save/storage_container.h"
#include "items/swap_shop/swap_shop_locked_object.h"
#include "items/swap_shop/swapshop_display.h"
#include "items/swap_shop/swapshop_item_data.h"
#include "tests/support/content_run.h"
#include "tests/support/session_run.h"
#include "tests/support/temp_folder.h"
#include "ui/effects/pulse_scale.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Engine;
using namespace Veltra;
using namespace Farmyard::Testing;

TEST(SwapShopSession, TheFarmKeyOpensTheShopWithItsShelvesPricedInCarrots) {
    TempFolder data("farmyard_swap_shop");
    const std::string session = std::string(kSessionToTheFarm) + "800 key S down\n802 key S up\n";
    SessionRun run(session, data);
    ASSERT_TRUE(ArriveIn(run.runtime, "Farm", 900));
    ASSERT_TRUE(ArriveIn(run.runtime, Farmyard::Content::kSwapShopSceneName, 1200));
    run.runtime.StepSeconds(2);
    // A new game starts with three carrots.
    auto* mode = dynamic_cast<BaseGameMode*>(GameMode::CurrentGameMode());
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->GetInventoryStat("carrot", -1), 3);

    const struct {
        const char* display;
        const char* offer;
        const char* price;
        bool pulses;
    } shelves[] = {
        // The straw hat stays off the bottom shelf.
        {"SwapshopDisplay0", "SwapShopOfferStrawHat", "3", true},
        {"SwapshopDisplay1", "SwapShopOfferBucket", "5", false},
        {"SwapshopDisplay2", "SwapShopOfferPear", "3", true},
        {"SwapshopDisplay3", "SwapShopOfferPlate", "4", false},
    };
    for (const auto& shelf : shelves) {
        SCOPED_TRACE(shelf.display);
        auto* display = GameObject::Find(shelf.display)->GetComponent<SwapshopDisplay>();
        ASSERT_NE(display->HeldItemData(), nullptr);
        EXPECT_EQ(display->HeldItemData()->GetName(), shelf.offer);
        ASSERT_NE(display->HeldItemActor(), nullptr);
        EXPECT_EQ(display->HeldItemActor()->ID().rfind("storenotbought:", 0), 0u);
        EXPECT_EQ(display->ProduceCostNumeric->GetText(), shelf.price);
        EXPECT_EQ(display->PulseScale->IsPulsing(), shelf.pulses);
    }
    auto* scarecrow = GameObject::Find("LockedScarecrow")->GetComponent<SwapShopLockedObject>();
    EXPECT_TRUE(scarecrow->GetGameObject()->ActiveSelf());
    EXPECT_EQ(scarecrow->_ingredientCountText->GetText(), "x8");
    EXPECT_EQ(GameObject::Find("SwapShopHolder"), nullptr) << "the holder is hidden under it";
    // The tractor's locked twin on the holder right of it.
    auto* tractor = GameObject::Find("LockedTractorTwin")->GetComponent<SwapShopLockedObject>();
    EXPECT_TRUE(tractor->IsLocked());
    EXPECT_EQ(tractor->UnlockType(), SwapShopUnlockType::Vehicle);
    EXPECT_EQ(tractor->_ingredientCountText->GetText(), "x12");
    EXPECT_NEAR(tractor->GetTransform()->Position().x, 7.2f, 0.01f);
    EXPECT_EQ(GameObject::Find("SwapShopVehicleHolder"), nullptr);

    ASSERT_TRUE(run.QuitAndSave());
    std::unique_ptr<StorageContainer> slot = ReadSlot(data);
    for (const auto& chunk : slot->Chunks()) EXPECT_EQ(chunk->ID().find("storenotbought:"), std::string::npos) << chunk->ID();
    EXPECT_EQ(run.log.Count("[SwapshopDisplay]"), 0) << run.LogText();
}

} // namespace
