// The bale fork behind the tractor: a session lifts its three bales, lowers them and lifts them
// again, and the next run finds them lifted on the fork; the barn door's sign lights while hay
// is near it and goes out when the hay has gone.

#include "actors/drag/hoistel.h"
#include "actors/vehicles/haybale_attachment.h"
#include "actors/states/actor_state_machine.h"
#include "content/hay_bales.h"
#include "core/state_machines/state.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "tests/content/farm_world.h"
#include "tests/support/content_run.h"
#include "tests/support/session_run.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;

// Frames of the session (fuzz/seeds/input_session/hay_bales.txt): taps on the fork's mast.
constexpr int kLiftedAt = 1030;  // tapped at 1000
constexpr int kLoweredAt = 1080; // tapped at 1050
// The three marks are absolute session frames, and the test steps by the gaps between them. The
// first two leave 30 frames after their tap for the bales to change carriers.
constexpr int kLiftedAgainAt = 1130;
// Each name serves twice: as the object's name in the scene and as the tail of its save key, as in
// "actor:so:farm.hay_bale.HayBale1". Renaming a bale in the scene breaks both lookups.
const char* const kBales[] = {"HayBale1", "HayBale2", "HayBale3"};

// The actor and its state machine must exist here; only a machine with no current state gives the
// empty string.
std::string StateOf(const Actor* actor) {
    const StateMachines::State* state = actor->StateMachine()->CurrentState();
    return state ? std::string(state->ID()) : std::string();
}

// The carrier each bale rides on, by name.
std::vector<std::string> Carriers() {
    std::vector<std::string> carriers;
    // The result keeps the order of kBales, so one comparison with kAllDown or kAllUp covers the
    // three bales, and a single bale left behind fails it.
    for (const char* bale : kBales) {
        const Transform* parent = GameObject::Find(bale)->GetTransform()->Parent();
        // A bale with no parent is listed as "none", so a bale that fell off shows up as a
        // readable mismatch.
        carriers.push_back(parent ? parent->GetGameObject()->GetName() : "none");
    }
    return carriers;
}

const std::vector<std::string> kAllDown{"BalesDown", "BalesDown", "BalesDown"};
const std::vector<std::string> kAllUp{"BalesUp", "BalesUp", "BalesUp"};

TEST(FarmHayBalesSessionTest, TheBalesAreLiftedAndLoweredByTapsAndTheNextRunFindsThemLifted) {
    const std::string session = Farmyard::Testing::SeedSession("hay_bales.txt");
    Farmyard::Testing::TempFolder played("farm_hay_bales_played");
    {
        Farmyard::Testing::SessionRun run(session, played);
        // Ten frames before the first tap, so the checks below see the fork as the farm set it up.
        run.runtime.StepFrames(990);
        auto* fork = GameObject::Find("BaleFork")->GetComponent<HaybaleAttachment>();
        ASSERT_NE(fork, nullptr);
        EXPECT_EQ(fork->HeldActors().size(), 3u);
        EXPECT_EQ(Carriers(), kAllDown);
        EXPECT_EQ(StateOf(fork), HaybaleAttachment::ReadyStateID);

        // Steps add up to the session's frames: 990 + 40 = 1030, then + 50 = 1080, then + 50 =
        // 1130.
        run.runtime.StepFrames(kLiftedAt - 990);
        EXPECT_EQ(StateOf(fork), HaybaleAttachment::LiftedStateID);
        EXPECT_EQ(Carriers(), kAllUp);
        run.runtime.StepFrames(kLoweredAt - kLiftedAt);
        EXPECT_EQ(Carriers(), kAllDown);
        run.runtime.StepFrames(kLiftedAgainAt - kLoweredAt);
        EXPECT_EQ(Carriers(), kAllUp);
        // The run quits with the bales up. That differs from the starting position, so finding
        // them up later proves they were loaded.
        EXPECT_TRUE(run.QuitAndSave());
        EXPECT_EQ(run.log.CountLevel(LogLevel::Error), 0) << run.LogText();
    }

    std::unique_ptr<StorageContainer> slot = Farmyard::Testing::ReadSlot(played);
    EXPECT_EQ(slot->GetChunk("actor:so:farm.bale_fork")->GetString("current_state"), HaybaleAttachment::LiftedStateID);
    // Each bale's chunk names the fork as its parent, not the BalesUp carrier it rides on. The
    // carrier is checked again after the restart.
    for (const char* bale : kBales)
        EXPECT_EQ(slot->GetChunk(std::string("actor:so:farm.hay_bale.") + bale)->GetString("parent_draggable"),
                  "so:farm.bale_fork")
            << bale;

    Farmyard::Testing::NextStart nextStart(played.Path().string());
    Runtime& next = nextStart.runtime;
    const LogCapture& log = nextStart.log;
    ASSERT_TRUE(Farmyard::Testing::StartAndGoToTheFarm(next));
    // The checks wait 1.5 s after arrival, so bales that were restored and then slipped back down
    // would be noticed too.
    next.StepSeconds(1.5);
    auto* fork = GameObject::Find("BaleFork")->GetComponent<HaybaleAttachment>();
    EXPECT_EQ(StateOf(fork), HaybaleAttachment::LiftedStateID);
    EXPECT_EQ(Carriers(), kAllUp);
    // Still three: loading neither lost a bale nor listed one twice.
    EXPECT_EQ(fork->HeldActors().size(), 3u);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

// The bales ride in a holder inside the fork: each visit finds them where the last one left them,
// not a holder's height lower.
TEST(FarmHayBalesSessionTest, TheBalesStayOnTheForkAtTheirHeightVisitAfterVisit) {
    // The three visits share this folder, so each start loads what the visit before it left.
    Farmyard::Testing::TempFolder played("farm_hay_bales_visits");
    std::vector<float> heights;
    for (int visit = 0; visit < 3; ++visit) {
        SCOPED_TRACE(visit);
        Farmyard::Testing::NextStart start(played.Path().string());
        ASSERT_TRUE(Farmyard::Testing::StartAndGoToTheFarm(start.runtime));
        start.runtime.StepSeconds(1.5);
        for (std::size_t i = 0; i < std::size(kBales); ++i) {
            const float y = GameObject::Find(kBales[i])->GetTransform()->Position().y;
            // Later visits are compared with the first, not with the one before, so a small drift
            // adds up: 0.006 a visit passes at visit 1 but fails at visit 2 with 0.012.
            if (visit == 0) heights.push_back(y);
            else EXPECT_NEAR(y, heights[i], 0.01f) << kBales[i];
        }
        EXPECT_EQ(Carriers(), kAllDown);
        ASSERT_TRUE(Farmyard::Testing::FromTheFarmToTheMap(start.runtime));
    }
}

class FarmBarnHaySensorTest : public Farmyard::Testing::FarmWorld {};

TEST_F(FarmBarnHaySensorTest, TheSignLightsWhileHayIsByTheBarnDoor) {
    ASSERT_TRUE(InFarm());
    auto* fork = Find<HaybaleAttachment>("BaleFork");
    const SpriteRenderer* sign = GameObject::Find("HaySign")->GetComponentInChildren<SpriteRenderer>();
    ASSERT_NE(sign, nullptr);
    runtime.StepFrames(4);
    EXPECT_FALSE(sign->IsEnabled());

    // Kept before the fork is moved, so that it can be put back exactly where the sign was dark.
    const Vector3 home = fork->GetTransform()->Position();
    // The fork alone is moved, in one jump; its bales come along as its children, and they are the
    // hay the sign answers to.
    fork->Draggable()->ImmediatelyUpdatePosition({Farmyard::Content::kBarnHaySensorX, -3});
    runtime.StepFrames(2); // one tick of batch 0
    EXPECT_TRUE(sign->IsEnabled()) << "the fork brought its bales";

    fork->Draggable()->ImmediatelyUpdatePosition({home.x, home.y});
    runtime.StepFrames(2);
    EXPECT_FALSE(sign->IsEnabled());
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

} // namespace
