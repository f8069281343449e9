#include "tests/content/farm_world.h"

#include "abilities/controllers/touch_player_controller_state.h"
#include "content/exit_game_popup.h"
#include "engine/input/input_injector.h"
#include "flow/save/save_manager.h"
#include "ui/layers/layered_ui_controller.h"
#include "ui/root/root_ui.h"

#include <filesystem>

namespace {

using namespace Engine;
using Farmyard::Testing::FarmWorld;
using Veltra::UI::RootUI;

// Screen points of the farm's home button and of the question's yes button.
constexpr Vector2 kHome{90, 660};
constexpr Vector2 kYes{510, 270};

class FarmUITest : public FarmWorld {
protected:
    void Tap(Vector2 at) {
        InputInjector::TouchDown(0, at);
        runtime.Step();
        InputInjector::TouchUp(0, at);
        runtime.StepFrames(3);
    }
    void Press(KeyCode key) {
        InputInjector::KeyDown(key);
        runtime.Step();
        InputInjector::KeyUp(key);
        runtime.StepFrames(3);
    }
    static int Layers() { return RootUI::Instance()->LayeredController()->LayerCount(); }
    static bool Asking() {
        Veltra::UI::LayeredUI* top = RootUI::Instance()->LayeredController()->ActiveLayer();
        return dynamic_cast<Farmyard::Content::ExitGamePopupUI*>(top) && top->IsActive();
    }
};

TEST_F(FarmUITest, HomeAsksAndOnlyYesLeavesSavingTheFarm) {
    ASSERT_TRUE(InFarm());
    ASSERT_EQ(Layers(), 1);
    Tap(kHome);
    ASSERT_TRUE(Asking());
    EXPECT_TRUE(Veltra::TouchPlayerControllerState::BLOCKACTORINTERACTIONS());

    Press(KeyCode::Escape);
    EXPECT_FALSE(Asking());
    EXPECT_EQ(Layers(), 1);
    runtime.StepSeconds(0.5);
    EXPECT_TRUE(InFarm());
    EXPECT_FALSE(Veltra::TouchPlayerControllerState::BLOCKACTORINTERACTIONS());

    const Veltra::SaveManager* saves = Veltra::SaveManager::Instance();
    const std::string slot = saves->GetPersistentPath(saves->ActiveSlotIndex());
    std::filesystem::remove(slot);
    Tap(kHome);
    ASSERT_TRUE(Asking());
    Tap(kYes);
    EXPECT_TRUE(Farmyard::Testing::ArriveIn(runtime, "MainMenu"));
    EXPECT_TRUE(std::filesystem::exists(slot));
    EXPECT_FALSE(log.Contains("[ShowPopup]", LogLevel::Error));
}

TEST_F(FarmUITest, WhileTheQuestionIsUpNothingBehindItIsPickedUp) {
    ASSERT_TRUE(InFarm());
    Veltra::Base2DActor* apple = Find("Apple");
    const Vector2 before = apple->Center();
    Tap(kHome);
    ASSERT_TRUE(Asking());
    Carry(apple, before + Vector2(2, 1));
    EXPECT_LT(Vector2::Distance(apple->Center(), before), 0.01f);
    EXPECT_TRUE(Asking());

    Press(KeyCode::Escape);
    Carry(apple, before + Vector2(2, 1));
    EXPECT_GT(Vector2::Distance(apple->Center(), before), 1.0f);
}

} // namespace
