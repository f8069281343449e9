// The picnic basket on the farm's screen: the apple dragged onto it is counted into the game
// mode and leaves the world; the pear dragged elsewhere lands where it is let go.
#include "content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/input/input_session.h"
#include "engine/input/input_session_player.h"
#include "flow/save/save_on_quit.h"
#include "flow/save/slot_file.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "tests/content/farm_world.h"
#include "tests/support/content_run.h"
#include "tests/support/temp_folder.h"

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
constexpr Vector2 kBasket{1150, 400};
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

} // namespace
