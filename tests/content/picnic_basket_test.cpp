// The picnic basket on the farm's screen: the apple dragged onto it is counted into the game
// mode and leaves the world; the pear dragged elsewhere lands where it is let go.
#include "actors/drag/hoistel.h"
#include "content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/input/input_session.h"
#include "engine/input/input_session_player.h"
#include "flow/game_modes/base_game_mode.h"
#include "flow/save/save_on_quit.h"
#include "flow/save/slot_file.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "tests/content/farm_world.h"
#include "tests/support/content_run.h"
#include "tests/support/temp_folder.h"
#include "ui/drag_drop/drag_drop_manager.h"
#include "ui/drag_drop/drag_to_ui.h"
#include "ui/drag_drop/object_settings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Engine;
using Farmyard::Testing::kSessionFarmFrame;

// A finger carries a thing from `from` to `to` (screen pixels) from `frame` on, rests there
// and lets go.
std::string Carry(int frame, Vector2 from, Vector2 to) {
    const auto line = [](int at, const char* phase, Vector2 point) {
        return std::to_string(at) + " touch 0 " + phase + " " + std::to_string(static_cast<int>(point.x)) + " " +
               std::to_string(static_cast<int>(point.y)) + "\n";
    };
    return line(frame, "began", from) + line(frame + 1, "moved", {from.x + 16, from.y + 2}) +
           line(frame + 2, "moved", {from.x + 46, from.y + 10}) +
           line(frame + 20, "moved", {(from.x + to.x) / 2, (from.y + to.y) / 2}) + line(frame + 40, "moved", to) +
           line(frame + 50, "stationary", to) + line(frame + 60, "ended", to);
}

// The basket's middle on the screen, and where the pear is let go: world (-4.7, -2.3).
constexpr Vector2 kBasket{925, 655};
constexpr Vector2 kPearLetGo{300, 300};

TEST(PicnicBasketTest, TheAppleIsCountedInTheBasketAndThePearLandsWhereItIsLetGo) {
    Farmyard::Testing::TempFolder data("farmyard_picnic_basket");
    const Vector2 apple = Farmyard::Testing::FarmScreen({-1.2f, -2.75f});
    const Vector2 pear = Farmyard::Testing::FarmScreen({-6.8f, -1.35f});
    std::string lines = Farmyard::Testing::kSessionToTheFarm;
    lines += Carry(kSessionFarmFrame, apple, kBasket) + Carry(kSessionFarmFrame + 100, pear, kPearLetGo);
    {
        InputSession session;
        int errorLine = 0;
        std::string error;
        ASSERT_TRUE(InputSession::Parse(lines, session, errorLine, error)) << errorLine << ": " << error;
        RuntimeSettings settings;
        settings.dataPath = data.Path().string();
        Runtime runtime(settings);
        LogCapture log;
        InputSessionPlayer player(std::move(session));
        Farmyard::Content::RegisterAll();
        Scenes::Load(0);
        runtime.StepFrames(kSessionFarmFrame + 260);
        EXPECT_EQ(GameObject::Find("Apple"), nullptr) << "the apple went into the basket";
        Veltra::SaveOnQuit::QuitAndFinishSaving(runtime);
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    }
    Veltra::StorageContainer slot;
    ASSERT_EQ(Veltra::SlotFile::Read(slot, data.PathOf("slot0.dat")), Veltra::SlotFile::ReadResult::Loaded);
    EXPECT_EQ(slot.GetChunk("__game_mode")->GetInt("apple"), 1);
    const std::shared_ptr<Veltra::StorageChunk> saved = slot.GetChunk("actor:so:test_area.Pear");
    const std::shared_ptr<Veltra::StorageChunk> at = saved->GetChunk(saved->GetString("last_area"))->GetChunk("position");
    EXPECT_NEAR(at->GetFloat("x"), (kPearLetGo.x - 640) / 72, 0.1f);
    EXPECT_NEAR(at->GetFloat("y"), -3, 0.02f) << "on the ground below where it was let go";
}

int ApplesCounted() {
    auto* mode = dynamic_cast<Veltra::BaseGameMode*>(Veltra::GameMode::CurrentGameMode());
    return mode ? mode->GetInventoryStat("apple", 0) : -1;
}

// The basket's middle as a world point of the farm.
Vector2 BasketInTheWorld() { return {(kBasket.x - 640) / 72, (kBasket.y - 468) / 72}; }

class AppleToTheBasketTest : public Farmyard::Testing::FarmWorld {
protected:
    // The mouse takes the apple and carries it to `to` (world), holding it there; the apple's
    // picture is then on the screen and the apple hidden.
    void TakeTheAppleTo(Vector2 to) {
        const Vector2 from = Find("Apple")->Center();
        InputInjector::MouseMove(Screen(from));
        runtime.Step();
        InputInjector::MouseDown(0, Screen(from));
        runtime.Step();
        for (int i = 1; i <= 30; ++i) {
            InputInjector::MouseMove(Screen(Vector2::Lerp(from, to, i / 30.0f)));
            runtime.Step();
        }
    }
    void LetGo(Vector2 at) {
        InputInjector::MouseUp(0, Screen(at));
        runtime.StepSeconds(1.5);
    }
};

TEST_F(AppleToTheBasketTest, TheAppleCrossesTheScreenAsItsPictureAndIsCountedInTheBasket) {
    ASSERT_TRUE(InFarm());
    Veltra::UI::DragToUI* bridge = Find<Veltra::UI::DragToUI>("Apple");
    TakeTheAppleTo(BasketInTheWorld());
    ASSERT_NE(bridge->UIDragObject(), nullptr);
    EXPECT_FALSE(bridge->GetGameObject()->ActiveSelf()) << "hidden while its picture is carried";
    LetGo(BasketInTheWorld());
    EXPECT_EQ(GameObject::Find("Apple"), nullptr);
    EXPECT_EQ(ApplesCounted(), 1);
    EXPECT_TRUE(Veltra::UI::DragDropManager::Instance()->AllObjects.empty()) << "the picture is gone";
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

// Let go outside the basket, the apple is shown again and lands on the ground below; with a
// picture that a failed drop destroys, the same.
TEST_F(AppleToTheBasketTest, LetGoOutsideTheBasketTheAppleComesBackWhereItWasLetGo) {
    ASSERT_TRUE(InFarm());
    for (const bool destroyOnFail : {false, true}) {
        SCOPED_TRACE(destroyOnFail ? "destroyed on fail" : "kept on fail");
        auto* apple = Find("Apple");
        // Found now: a hidden apple is found by no name.
        auto* bridge = apple->GetComponent<Veltra::UI::DragToUI>();
        const float x = destroyOnFail ? -2.3f : -1.9f; // clear of the chick, the bucket and the plate
        TakeTheAppleTo({x, -1});
        Veltra::UI::ObjectSettings* picture = bridge->UIDragObject();
        ASSERT_NE(picture, nullptr);
        picture->DestroyOnFail = destroyOnFail;
        LetGo({x, -1});
        EXPECT_TRUE(apple->GetGameObject()->ActiveSelf());
        EXPECT_FALSE(apple->Draggable()->Grabbed());
        EXPECT_NEAR(apple->GetTransform()->Position().x, x, 0.05f);
        EXPECT_NEAR(apple->GetTransform()->Position().y, -3, 0.02f);
        EXPECT_EQ(bridge->UIDragObject(), nullptr);
        EXPECT_TRUE(Veltra::UI::DragDropManager::Instance()->AllObjects.empty());
    }
    EXPECT_EQ(ApplesCounted(), 0);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

// The finger leaves the screen in the frame it jumps onto the basket, before the picture has
// followed it there: the picture is dropped where the finger left all the same.
TEST_F(AppleToTheBasketTest, AReleaseThePictureMissedStillDropsItWhereTheFingerLeft) {
    ASSERT_TRUE(InFarm());
    TakeTheAppleTo({0, -1});
    LetGo(BasketInTheWorld());
    EXPECT_EQ(GameObject::Find("Apple"), nullptr);
    EXPECT_EQ(ApplesCounted(), 1);
    EXPECT_TRUE(Veltra::UI::DragDropManager::Instance()->AllObjects.empty());
}

} // namespace
