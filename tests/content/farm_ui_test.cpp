/*
 * Plays the farm's HUD with injected taps, keys and drags on a fully started program, then reads
 * the outcome from the UI's layers, the actors and the save file. The fixture's constructor has
 * already gone to the farm, so each test first asserts that it arrived, as the later steps depend
 * on it. Injected input takes effect as frames are stepped, which is why Press steps the runtime
 * both before and after the release.
 */
#include "tests/content/farm_world.h"

#include "abilities/controllers/touch_player_controller_state.h"
#include "content/exit_game_popup.h"
#include "engine/core/game_object.h"
#include "engine/input/input_injector.h"
#include "engine/ui/text.h"
#include "flow/save/save_manager.h"
#include "ui/layers/layered_ui_controller.h"
#include "tools/debug/fps_counter.h"
#include "ui/root/root_ui.h"

#include <filesystem>

namespace {

using namespace Engine;
using Farmyard::Testing::FarmWorld;
using Farmyard::Testing::kFarmHome;
using Farmyard::Testing::kFarmYes;
using Veltra::UI::RootUI;

class FarmUITest : public FarmWorld {
protected:
    void Press(KeyCode key) {
        InputInjector::KeyDown(key);
        runtime.Step();
        InputInjector::KeyUp(key);
        runtime.StepFrames(3);
    }
    static int Layers() { return RootUI::Instance()->LayeredController()->LayerCount(); }
    // Looks at the top layer alone: with another layer on top the cast gives null and the answer
    // is false.
    static bool Asking() {
        Veltra::UI::LayeredUI* top = RootUI::Instance()->LayeredController()->ActiveLayer();
        return dynamic_cast<Farmyard::Content::ExitGamePopupUI*>(top) && top->IsActive();
    }
};

TEST_F(FarmUITest, HomeAsksAndOnlyYesLeavesSavingTheFarm) {
    ASSERT_TRUE(InFarm());
    ASSERT_EQ(Layers(), 1);
    Tap(kFarmHome);
    ASSERT_TRUE(Asking());
    EXPECT_TRUE(Veltra::TouchPlayerControllerState::BLOCKACTORINTERACTIONS());

    Press(KeyCode::Escape);
    EXPECT_FALSE(Asking());
    EXPECT_EQ(Layers(), 1);
    // InFarm is also false while a load runs, so this wait would expose a departure begun by
    // Escape.
    runtime.StepSeconds(0.5);
    EXPECT_TRUE(InFarm());
    EXPECT_FALSE(Veltra::TouchPlayerControllerState::BLOCKACTORINTERACTIONS());

    const Veltra::SaveManager* saves = Veltra::SaveManager::Instance();
    const std::string slot = saves->GetPersistentPath(saves->ActiveSlotIndex());
    // With the old file gone, the later existence check passes only if leaving writes the slot
    // anew. A missing file is no error here.
    std::filesystem::remove(slot);
    Tap(kFarmHome);
    ASSERT_TRUE(Asking());
    Tap(kFarmYes);
    EXPECT_TRUE(Farmyard::Testing::ArriveIn(runtime, "MapMenu"));
    EXPECT_TRUE(std::filesystem::exists(slot));
    EXPECT_FALSE(log.Contains("[ShowPopup]", LogLevel::Error));
}

TEST_F(FarmUITest, WhileTheQuestionIsUpNothingBehindItIsPickedUp) {
    ASSERT_TRUE(InFarm());
    Veltra::Base2DActor* apple = Find("Apple");
    const Vector2 before = apple->Center();
    Tap(kFarmHome);
    ASSERT_TRUE(Asking());
    Carry(apple, before + Vector2(2, 1));
    EXPECT_LT(Vector2::Distance(apple->Center(), before), 0.01f);
    EXPECT_TRUE(Asking());

    Press(KeyCode::Escape);
    // The same drag now works, which shows that the popup held the apple before, not a bad grip or
    // target.
    Carry(apple, before + Vector2(2, 1));
    EXPECT_GT(Vector2::Distance(apple->Center(), before), 1.0f);
}

TEST_F(FarmUITest, FrameRateCounterIsHiddenUntilSwitchedOn) {
    ASSERT_TRUE(InFarm());
    RootUI* root = RootUI::Instance();
    GameObject* counter = root->fpsCounter.Get();
    ASSERT_NE(counter, nullptr);
    EXPECT_FALSE(root->isActiveFPS);
    EXPECT_FALSE(counter->ActiveSelf());

    root->isActiveFPS = true;
    root->OnValidate();
    runtime.StepSeconds(1.5);
    const auto* fps = counter->GetComponent<Veltra::FPS_Counter>();
    ASSERT_NE(fps, nullptr);
    EXPECT_EQ(fps->m_TextAvg->GetText(), "FPS: " + std::to_string(fps->CurrentFps()));
    EXPECT_GT(fps->LowestFPS(), 0);
}

} // namespace
