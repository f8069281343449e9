// The swap shop reached from the farm by its key: the shelves' offers priced in carrots, the one
// the starting carrots pay pulsing, the locked scarecrow on its holder, and a save that keeps
// none of the copies on show. A tap on a shelf buys its offer only after a yes in the swap
// question; no, or no question or game mode to ask with, buys nothing.

#include "content/swap_shop.h"

#include "actors/actor_template.h"
#include "core/id/unique_id.h"
#include "engine/ui/image.h"
#include "flow/areas/area.h"
#include "flow/save/unlock_utils.h"
#include "ui/popups/popup_template_ui.h"
#include "ui/popups/swap_confirm_popup_ui.h"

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

// The shop reached by its key with three carrots counted, for buying the pear on the bottom left
// shelf (price 3) with a tap on its shelf below the pear.
constexpr Vector2 kPearShelf{280, 288};
constexpr Vector2 kSwapYes{510, 270};
constexpr Vector2 kSwapNo{770, 270};
constexpr const char* kPearUnlockKey = "unlocks.swap_shop.test_area.Pear";

enum class Answer { Yes, No, NoPopup, NoGameMode, GameModeGoneWhileAsking };
struct BuyCase {
    const char* name;
    Answer answer;
    bool buys;
    const char* logged;
};

class SwapShopBuying : public ::testing::TestWithParam<BuyCase> {
protected:
    SwapShopBuying() : data("farmyard_swap_shop_buying"), run(std::string(kSessionToTheFarm) + "800 key S down\n802 key S up\n", data) {
        EXPECT_TRUE(ArriveIn(run.runtime, "Farm", 900));
        EXPECT_TRUE(ArriveIn(run.runtime, Farmyard::Content::kSwapShopSceneName, 1200));
        run.runtime.StepSeconds(2);
        if (auto* mode = dynamic_cast<BaseGameMode*>(GameMode::CurrentGameMode())) mode->SetInventoryStat("carrot", 3, false);
        run.runtime.StepFrames(2);
        display = GameObject::Find("SwapshopDisplay2")->GetComponent<SwapshopDisplay>();
    }
    static UI::SwapConfirmPopupUI* Question() { return FindObjectOfType<UI::SwapConfirmPopupUI>(); }
    static int Carrots() {
        auto* mode = dynamic_cast<BaseGameMode*>(GameMode::CurrentGameMode());
        return mode ? mode->GetInventoryStat("carrot", 0) : -1;
    }
    static int Bought() {
        int bought = 0;
        for (Base2DActor* actor : FindObjectsOfType<Base2DActor>())
            if (actor->ID().rfind(ID::UniqueID::StoreBoughtPrefix, 0) == 0) ++bought;
        return bought;
    }

    TempFolder data;
    SessionRun run;
    SwapshopDisplay* display = nullptr;
};

TEST_P(SwapShopBuying, TheOfferIsBoughtOnlyAfterAYes) {
    const BuyCase& c = GetParam();
    ASSERT_NE(display, nullptr);
    ASSERT_NE(display->HeldItemData(), nullptr);
    ASSERT_EQ(display->HeldItemData()->GetName(), "SwapShopOfferPear");
    if (c.answer == Answer::NoPopup) UI::PopupTemplateUI::Instance()->_swapConfirmPopup = nullptr;
    if (c.answer == Answer::NoGameMode) Object::DestroyImmediate(GameMode::CurrentGameMode()->GetGameObject());
    TapAt(run.runtime, kPearShelf);
    run.runtime.StepFrames(3);
    const bool asks = c.answer == Answer::Yes || c.answer == Answer::No || c.answer == Answer::GameModeGoneWhileAsking;
    UI::SwapConfirmPopupUI* question = Question();
    ASSERT_EQ(question != nullptr && UI::PopupUI::IsShown(question), asks);
    if (asks) {
        ASSERT_NE(question->IngredientCountText(), nullptr);
        EXPECT_EQ(question->IngredientCountText()->GetText(), "x3");
        // The price's carrot and the offer's picture.
        const ActorTemplate* pear = Assets::Find<ActorTemplate>("PearTemplate");
        ASSERT_NE(pear, nullptr);
        EXPECT_NE(question->IngredientImage()->GetSprite(), nullptr);
        EXPECT_NE(question->ItemImage()->GetSprite(), nullptr);
        EXPECT_EQ(question->ItemImage()->GetSprite(), pear->previewSprite.Get());
        EXPECT_EQ(Carrots(), 3) << "nothing paid while it asks";
        if (c.answer == Answer::GameModeGoneWhileAsking) Object::DestroyImmediate(GameMode::CurrentGameMode()->GetGameObject());
        TapAt(run.runtime, c.answer == Answer::No ? kSwapNo : kSwapYes);
    }
    run.runtime.StepSeconds(1);
    EXPECT_FALSE(question && UI::PopupUI::IsShown(question)) << "the question closed";
    EXPECT_EQ(Bought(), c.buys ? 1 : 0);
    EXPECT_EQ(UnlockUtils::IsKeyUnlocked(kPearUnlockKey), c.buys);
    EXPECT_EQ(display->HeldItemData() == nullptr, c.buys);
    if (c.answer != Answer::NoGameMode && c.answer != Answer::GameModeGoneWhileAsking) {
        EXPECT_EQ(Carrots(), c.buys ? 0 : 3);
    }
    if (*c.logged) {
        EXPECT_TRUE(run.log.Contains(c.logged, LogLevel::Error)) << run.LogText();
    } else {
        EXPECT_EQ(run.log.CountLevel(LogLevel::Error), 0) << run.LogText();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SwapShopBuying,
    ::testing::Values(BuyCase{"Yes", Answer::Yes, true, ""}, BuyCase{"No", Answer::No, false, ""},
                      BuyCase{"NoPopup", Answer::NoPopup, false, "found no swap-confirm popup"},
                      BuyCase{"NoGameMode", Answer::NoGameMode, false, "failed to find current game mode"},
                      BuyCase{"GameModeGoneWhileAsking", Answer::GameModeGoneWhileAsking, false, "went while the popup was open"}),
    [](const ::testing::TestParamInfo<BuyCase>& info) { return std::string(info.param.name); });

} // namespace
