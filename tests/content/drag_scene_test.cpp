#include "actors/drag/hoistel.h"
#include "content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_session.h"
#include "engine/input/input_session_player.h"
#include "flow/sound/sound_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using Studio::Brackwell::Hoistel::Components::Hoistel;

struct Outcome {
    std::vector<Vector3> chickPath; // where the chick was at the end of each frame
    std::string chickParent;
    int soundsPlayed = 0;
};

// The whole program's content, fed one session file frame by frame, as `--input` does.
Outcome Play(const std::string& sessionFile, int frames) {
    Outcome run;
    InputSession session;
    std::string error;
    EXPECT_TRUE(InputSession::Load(sessionFile, session, error)) << error;
    Runtime runtime;
    LogCapture log;
    InputSessionPlayer player(std::move(session));
    Farmyard::Content::RegisterAll();
    Scenes::Load(0);
    for (int i = 0; i < frames; ++i) {
        runtime.Step();
        if (GameObject* chick = GameObject::Find("Chick")) {
            run.chickPath.push_back(chick->GetTransform()->Position());
            Transform* parent = chick->GetTransform()->Parent();
            run.chickParent = parent ? parent->GetGameObject()->GetName() : "";
        }
        run.soundsPlayed = std::max(run.soundsPlayed, Veltra::SoundManager::ActiveSourceCount());
    }
    return run;
}

TEST(DragSceneTest, ASessionCarriesTheChickOntoTheCrateTheSameWayEveryRun) {
    const char* sourceDir = std::getenv("FARMYARD_SOURCE_DIR");
    ASSERT_NE(sourceDir, nullptr) << "ctest sets FARMYARD_SOURCE_DIR";
    const std::string session =
        (std::filesystem::path(sourceDir) / "fuzz" / "seeds" / "input_session" / "drag_onto_crate.txt").string();
    const Outcome first = Play(session, 460);
    ASSERT_FALSE(first.chickPath.empty());
    EXPECT_NEAR(first.chickPath.front().x, -3, 1e-4);
    EXPECT_NEAR(first.chickPath.back().x, 3, 0.05);
    EXPECT_EQ(first.chickParent, "Crate");
    EXPECT_GE(first.soundsPlayed, 1); // the pick-up and the crate's thud

    const Outcome second = Play(session, 460);
    EXPECT_EQ(second.chickPath, first.chickPath);
    EXPECT_EQ(second.chickParent, first.chickParent);
}

} // namespace
