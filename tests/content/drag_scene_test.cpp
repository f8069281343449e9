#include "actors/drag/hoistel.h"
#include "content/actor_building.h"
#include "content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "flow/sound/sound_manager.h"
#include "tests/support/session_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;
using Studio::Brackwell::Hoistel::Components::Hoistel;

struct Outcome {
    std::vector<Vector3> chickPath; // where the chick was at the end of each frame
    std::string chickParent;
    int soundsPlayed = 0;
    float cameraX = 0;
};

// The whole program's content, fed one session frame by frame, as `--input` does.
Outcome Play(const std::string& session, int frames) {
    Outcome run;
    Farmyard::Testing::TempFolder data("farmyard_drag_scene");
    Farmyard::Testing::SessionRun program(session, data);
    for (int i = 0; i < frames; ++i) {
        program.runtime.Step();
        if (GameObject* chick = GameObject::Find("Chick")) {
            run.chickPath.push_back(chick->GetTransform()->Position());
            Transform* parent = chick->GetTransform()->Parent();
            run.chickParent = parent ? parent->GetGameObject()->GetName() : "";
        }
        run.soundsPlayed = std::max(run.soundsPlayed, Veltra::SoundManager::ActiveSourceCount());
    }
    if (const Camera* camera = Camera::Main()) run.cameraX = camera->GetTransform()->Position().x;
    return run;
}


TEST(DragSceneTest, ASessionCarriesTheChickOntoTheCrateTheSameWayEveryRun) {
    const std::string session = Farmyard::Testing::SeedSession("drag_onto_crate.txt");
    const Outcome first = Play(session, 810);
    ASSERT_FALSE(first.chickPath.empty());
    EXPECT_NEAR(first.chickPath.front().x, -3, 1e-4);
    EXPECT_NEAR(first.chickPath.back().x, 3, 0.05);
    EXPECT_EQ(first.chickParent, "Crate");
    EXPECT_GE(first.soundsPlayed, 1); // the pick-up and the crate's thud

    const Outcome second = Play(session, 810);
    EXPECT_EQ(second.chickPath, first.chickPath);
    EXPECT_EQ(second.chickParent, first.chickParent);
}

// The README's session: the chick onto the crate through the touch controller, then a swipe on
// the sky that glides the view to the farm's right end (a 1280 x 720 screen: 5 units high,
// 8.9 wide either side of the centre).
TEST(DragSceneTest, ASwipeOnTheSkyAfterTheCarryGlidesTheViewToTheFarmsEnd) {
    const Outcome run = Play(Farmyard::Testing::SeedSession("drag_then_swipe.txt"), 910);
    EXPECT_EQ(run.chickParent, "Crate");
    EXPECT_NEAR(run.chickPath.back().x, 3, 0.05);
    EXPECT_NEAR(run.cameraX, Farmyard::Content::kFarmEastEnd - 5.0f * 1280 / 720, 0.05f);
}

} // namespace
