// Fruit let go into the fruit crate takes one of its own poses there, never one another piece
// has, and keeps it: a recorded session drops three apples in, and the slot and a second run
// both show three distinct poses, the same ones.
#include "actors/presentation/crate_state_selector.h"
#include "content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/math/quaternion.h"
#include "flow/save/save_on_quit.h"
#include "flow/save/slot_file.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "tests/support/content_run.h"
#include "tests/support/session_run.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Pose = CrateStateSelector::CrateState;

// Both readers below gather poses in this order, and ExpectSame compares them index by index and
// names the apple from here.
constexpr const char* kApples[] = {"Apple", "PlateApple", "TableApple"};

// Each apple's pose in the crate as the scene has it; fails for one not in the crate or not in
// one of its authored poses.
std::vector<Pose> PosesInTheScene() {
    std::vector<Pose> poses;
    const GameObject* crate = GameObject::Find("FruitCrate");
    for (const char* name : kApples) {
        const GameObject* apple = GameObject::Find(name);
        EXPECT_TRUE(apple && crate && apple->GetTransform()->Parent() == crate->GetTransform()) << name << " is in the crate";
        // A missing apple leaves the result shorter than three, which the size check in
        // ExpectDistinct then reports. The checks here are EXPECT, because ASSERT cannot be used
        // in a function that returns a value.
        if (!apple) continue;
        const auto* selector = apple->GetComponent<CrateStateSelector>();
        EXPECT_TRUE(selector && selector->AlreadyContainsTransform(apple->GetTransform())) << name << " sits in a pose";
        poses.emplace_back(apple->GetTransform());
    }
    return poses;
}

// The same from the slot: each apple's saved place on the crate.
std::vector<Pose> PosesInTheSlot(const Farmyard::Testing::TempFolder& data) {
    StorageContainer slot;
    EXPECT_EQ(SlotFile::Read(slot, data.PathOf("slot0.dat")), SlotFile::ReadResult::Loaded);
    std::vector<Pose> poses;
    for (const char* name : kApples) {
        // For the first apple this gives "actor:so:test_area.Apple", the chunk of an actor that
        // belongs to the scene.
        std::shared_ptr<StorageChunk> chunk = slot.GetChunk(std::string("actor:so:test_area.") + name);
        // The saved place is local to the parent, so it can be compared with a crate pose only if
        // that parent is the crate.
        EXPECT_EQ(chunk->GetString("parent_draggable"), "so:farm.fruit_crate") << name;
        std::shared_ptr<StorageChunk> at = chunk->GetChunk("parent_local_position");
        std::shared_ptr<StorageChunk> turn = chunk->GetChunk("parent_local_rotation");
        // The slot keeps the turn as four quaternion parts while a Pose keeps one angle about z,
        // so it is converted before comparing. Flipped is not read from the slot and keeps its
        // default.
        const Quaternion rotation{turn->GetFloat("x"), turn->GetFloat("y"), turn->GetFloat("z"), turn->GetFloat("w")};
        Pose pose;
        pose.XPositionDouble = at->GetFloat("x");
        pose.YPositionDouble = at->GetFloat("y");
        pose.ZRotationDouble = rotation.EulerAngles().z;
        poses.push_back(pose);
    }
    return poses;
}

void ExpectDistinct(const std::vector<Pose>& poses, const char* where) {
    // The size comes first, since an empty list has no pairs and would pass the loops. Three poses
    // give the pairs 0-1, 0-2 and 1-2.
    ASSERT_EQ(poses.size(), 3u) << where;
    for (std::size_t i = 0; i < poses.size(); ++i)
        for (std::size_t j = i + 1; j < poses.size(); ++j)
            EXPECT_FALSE(poses[i] == poses[j]) << where << ": " << poses[i].ToString() << " twice";
}

void ExpectSame(const std::vector<Pose>& a, const std::vector<Pose>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].XPositionDouble, b[i].XPositionDouble, 0.01) << kApples[i];
        EXPECT_NEAR(a[i].YPositionDouble, b[i].YPositionDouble, 0.01) << kApples[i];
        // The copy takes its position and flip from `a`, so among these fields only the angle can
        // still differ, and it is judged by Pose's own equality. The positions have been checked
        // above with their own tolerance.
        Pose turned = b[i];
        turned.XPositionDouble = a[i].XPositionDouble;
        turned.YPositionDouble = a[i].YPositionDouble;
        turned.Flipped = a[i].Flipped;
        EXPECT_TRUE(a[i] == turned) << kApples[i] << ": " << a[i].ToString() << " and " << b[i].ToString();
    }
}

TEST(FarmCratePosesTest, ThreeApplesTakeThreePosesAndTheNextRunKeepsThem) {
    Farmyard::Testing::TempFolder data("farm_crate_poses");
    std::vector<Pose> first;
    {
        // The block ends this run before the next one starts on the same folder.
        Farmyard::Testing::SessionRun run(Farmyard::Testing::SeedSession("crate_poses.txt"), data);
        // Long enough for the recording to have dropped all three apples. The poses must be taken
        // before quitting, while the scene is still there.
        run.runtime.StepFrames(1060);
        first = PosesInTheScene();
        ExpectDistinct(first, "the scene");
        EXPECT_TRUE(run.QuitAndSave());
        EXPECT_EQ(run.log.CountLevel(LogLevel::Error), 0) << run.LogText();
    }
    const std::vector<Pose> saved = PosesInTheSlot(data);
    ExpectDistinct(saved, "the slot");
    ExpectSame(first, saved);

    {
        // Starts on the folder the first run saved, without the recording, so the apples can only
        // be in the crate because the slot put them there.
        Farmyard::Testing::NextStart nextStart(data.Path().string());
        Runtime& next = nextStart.runtime;
        const LogCapture& log = nextStart.log;
        ASSERT_TRUE(Farmyard::Testing::StartAndGoToTheFarm(next));
        next.StepSeconds(1);
        ExpectSame(PosesInTheScene(), first);
        EXPECT_TRUE(SaveOnQuit::QuitAndFinishSaving(next));
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    }
    // Compared after the second save, so a pose that shifted a little with each load and save
    // would show here.
    ExpectSame(PosesInTheSlot(data), saved);
}

} // namespace
