// The farm's inventory popup, opened by a tap on the HUD's inventory button: a stored apple is
// taken back out in the middle of the screen with the reward sparkle, leaves the count and is
// the farm's again (saved with it); an entry that cannot make its thing keeps the count.

#include "tests/content/farm_world.h"

#include "actors/draggable_2d_object.h"
#include "content/actor_building.h"
#include "content/props.h"
#include "engine/assets/object_template.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "flow/areas/area_collection.h"
#include "flow/areas/play_area.h"
#include "flow/camera/main_camera.h"
#include "flow/camera/main_camera_collection.h"
#include "flow/game_modes/base_game_mode.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "items/achievements/achievement_random_reward_pool.h"
#include "items/achievements/unlock_achievement_reward.h"
#include "tests/support/content_run.h"
#include "tests/support/session_run.h"
#include "tests/support/temp_folder.h"
#include "ui/effects/inventory_particle_sys_helper.h"
#include "ui/popups/inventory_item_ui.h"
#include "ui/popups/inventory_ui.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::FarmWorld;

// Screen pixels: the HUD's inventory button, and the apple's entry, first in the popup's row.
constexpr Vector2 kButton{1220, 52};
constexpr Vector2 kAppleEntry{340, 360};
// Tells apples from other draggables by where their template is loaded from, so instances made at
// run time count whatever they are called.
constexpr const char* kAppleKind = "actors/test_area.Apple";

std::string Logged(const LogCapture& log) {
    std::string text;
    for (const LogEntry& entry : log.Entries()) text += entry.message + "\n";
    return text;
}

BaseGameMode* Mode() { return dynamic_cast<BaseGameMode*>(GameMode::CurrentGameMode()); }
// Gives -1 when no such game mode is current, so a check for a count of 0 cannot pass merely
// because the mode is missing.
int Count(const char* id) { return Mode() ? Mode()->GetInventoryStat(id, -1) : -1; }

// Searches inactive objects too, because the entry of a thing that is not stored is switched off
// and the tests still read its state and text. Null if no entry has the id.
UI::InventoryItemUI* Entry(const char* id) {
    for (UI::InventoryItemUI* entry : FindObjectsOfType<UI::InventoryItemUI>(true))
        if (entry->itemId.Value() == id) return entry;
    return nullptr;
}

// The ids of the farm's apples.
std::set<std::string> Apples() {
    // Ids are kept rather than pointers, so the set stays usable after its apples are destroyed
    // and can be compared with another run of the program.
    std::set<std::string> ids;
    for (Draggable2DObject* thing : FindObjectsOfType<Draggable2DObject>())
        if (thing->Template() && thing->Template()->addressableLocation == kAppleKind) ids.insert(thing->ID());
    return ids;
}

// The apples that are not among `before`.
std::vector<Draggable2DObject*> ApplesSince(const std::set<std::string>& before) {
    // Uses the same filter as Apples, so the difference is exact. Take the snapshot after an apple
    // has been stored and before the step under test; a stored apple that returned under its old
    // id would then still count as new.
    std::vector<Draggable2DObject*> made;
    for (Draggable2DObject* thing : FindObjectsOfType<Draggable2DObject>())
        if (thing->Template() && thing->Template()->addressableLocation == kAppleKind && !before.count(thing->ID()))
            made.push_back(thing);
    return made;
}

class InventoryPopupTest : public FarmWorld {
protected:
    // A fatal ASSERT returns from its function and cannot be used in a constructor, hence EXPECT:
    // the test body still runs after a failure here.
    InventoryPopupTest() { EXPECT_TRUE(InFarm()); }

    UI::InventoryUI* Popup() const { return FindObjectOfType<UI::InventoryUI>(true); }
    bool Shown() const { return UI::PopupUI::IsShown(Popup()); }
    // Tap steps four frames in all; the ten more give the popup time to come up before its entries
    // are read or tapped.
    void Open() {
        Tap(kButton);
        runtime.StepFrames(10);
    }
};

TEST_F(InventoryPopupTest, TheStoredAppleComesOutInTheMiddleOfTheScreenWithTheSparkleAndLeavesTheCount) {
    // The weak reference turns false once the apple is destroyed, which is how the test sees that
    // it was stored.
    Weak<Draggable2DObject> apple = Find<Draggable2DObject>("Apple");
    // This world point is the inventory button: x is 640 + 72 * 8.05 = 1219.6 and y is 468 - 72 *
    // 5.78 = 51.8, against kButton's 1220, 52.
    Carry(apple.Get(), {8.05f, -5.78f});
    ASSERT_FALSE(apple) << "dropped on the inventory button, the apple is stored";
    ASSERT_EQ(Count("apple"), 1);

    Open();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Popup()->LayerID(), "inventory");
    ASSERT_NE(Entry("apple"), nullptr);
    EXPECT_TRUE(Entry("apple")->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(Entry("pear")->GetGameObject()->ActiveSelf()) << "no pear is stored";
    // Distinct colours show which field goes where: with one apple, fullColor1 tints the x and
    // fullColor2 the number, while a count of 0 uses emptyColor for both. The alpha of 0.5 leaves
    // no trace in the six-digit tag.
    Entry("apple")->fullColor1 = Color(1, 0, 0, 0.5f);
    Entry("apple")->fullColor2 = Color(1, 1, 1, 1);
    Entry("pear")->emptyColor = Color(0, 0, 1, 1);
    EXPECT_EQ(Entry("apple")->CountText(), "<color=#FF0000>x<color=#FFFFFF>1</color>");
    EXPECT_EQ(Entry("pear")->CountText(), "<color=#0000FF>x0</color>");

    const std::set<std::string> before = Apples();
    Tap(kAppleEntry);
    EXPECT_EQ(Count("apple"), 0);
    EXPECT_FALSE(Shown()) << "the popup closes";
    std::vector<Draggable2DObject*> made = ApplesSince(before);
    ASSERT_EQ(made.size(), 1u);
    Weak<Draggable2DObject> back = made.front();
    auto* farm = FindObjectOfType<PlayArea>();
    EXPECT_TRUE(back->GetTransform()->IsChildOf(farm->GetTransform()));
    EXPECT_EQ(farm->FindActor(back->ID(), true), back.Get()) << "the farm keeps it with its own";
    UI::InventoryParticleSysHelper* sparkle = FindObjectOfType<UI::InventoryParticleSysHelper>();
    ASSERT_NE(sparkle, nullptr);
    // Held weakly, since the burst is expected to be destroyed within the two seconds stepped
    // below.
    Weak<ParticleSystem> burst = sparkle->particleSystemInstance;
    ASSERT_TRUE(burst);
    EXPECT_TRUE(burst->IsPlaying());
    EXPECT_GT(burst->ParticleCount(), 0);
    // The middle of the farm's view is world (0, -1.5).
    EXPECT_NEAR(burst->GetTransform()->Position().x, 0, 0.01f);
    EXPECT_NEAR(burst->GetTransform()->Position().y, -1.5f, 0.01f);
    // It falls into the bucket just right of the middle.
    EXPECT_NEAR(back->GetTransform()->Position().x, 0, 0.3f);

    runtime.StepSeconds(2);
    EXPECT_NEAR(back->GetTransform()->Position().x, 0, 0.3f);
    EXPECT_LT(back->GetTransform()->Position().y, -2) << "it fell onto what lies below";
    EXPECT_FALSE(burst) << "the sparkle went after its own burst";

    Open();
    EXPECT_FALSE(Entry("apple")->GetGameObject()->ActiveSelf()) << "no apple left to show";
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0) << Logged(log);
}

TEST_F(InventoryPopupTest, AnEntryThatCannotMakeItsThingKeepsTheCountAndAnEmptyOneOnlyWarns) {
    // Raises the count directly, with no apple carried. With two stored, a wrongly taken one would
    // show as 1 and the entry would still have something to give.
    Mode()->IncrementInventoryStat("apple");
    Mode()->IncrementInventoryStat("apple");
    Open();
    ASSERT_TRUE(Shown());
    UI::InventoryItemUI* entry = Entry("apple");
    ASSERT_NE(entry, nullptr);
    const std::set<std::string> before = Apples();

    struct Case {
        const char* name;
        ObjectTemplate* kind;
        const char* logged;
    };
    // The first case fails before anything is made. The second makes a bare object and only then
    // finds no actor on it, so that object has to be removed again.
    const Case cases[] = {
        {"no template", nullptr, "[InventoryItemUI] no template to take apple out of the inventory"},
        {"no actor", ObjectTemplate::Create("NotAnActor", [](GameObject&) {}),
         "[InventoryItemUI] the template of apple made no actor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so a message from the case before cannot satisfy the check.
        log.Clear();
        entry->InventoryTemplate = c.kind;
        // Called directly, not by a tap, so each case exercises the entry itself with the template
        // just swapped in.
        entry->TakeItemOutOfInventory();
        runtime.Step();
        EXPECT_TRUE(log.Contains(c.logged, LogLevel::Error)) << Logged(log);
        EXPECT_EQ(Count("apple"), 2);
        // A successful take closes the popup; a failed one leaves it open.
        EXPECT_TRUE(Shown());
        EXPECT_EQ(GameObject::Find("NotAnActor(Clone)"), nullptr) << "nothing is left behind";
        EXPECT_TRUE(ApplesSince(before).empty());
    }

    log.Clear();
    // The pear's entry is hidden at a count of 0, so it is called directly. The result is a
    // warning, not an error, and the count does not drop below 0.
    Entry("pear")->TakeItemOutOfInventory();
    EXPECT_TRUE(log.Contains("Could not retrieve item: pear from inventory.", LogLevel::Warning));
    EXPECT_EQ(Count("pear"), 0);
    EXPECT_TRUE(Shown());
}

TEST_F(InventoryPopupTest, WithoutTheSparkleInTheSceneTheAppleStillComesOut) {
    // Destroyed at once rather than at a later frame, so the helper is already gone when the popup
    // opens and the apple is taken.
    Object::DestroyImmediate(FindObjectOfType<UI::InventoryParticleSysHelper>()->GetGameObject());
    Mode()->IncrementInventoryStat("apple");
    Open();
    const std::set<std::string> before = Apples();
    Tap(kAppleEntry);
    EXPECT_EQ(Count("apple"), 0);
    EXPECT_EQ(ApplesSince(before).size(), 1u);
    EXPECT_FALSE(Shown());
    GameObject* burst = GameObject::Find("RewardSparkle(Clone)");
    // Passes both when no sparkle object is found and when one exists but is not playing.
    EXPECT_FALSE(burst && burst->GetComponent<ParticleSystem>()->IsPlaying()) << "no burst plays";
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0) << Logged(log);
}

// Both rewards that make a thing burst where it appears, for their own play length.
TEST_F(InventoryPopupTest, TheAchievementRewardsBurstTheSparkleWhereTheirThingAppears) {
    // The rewards get the same area and camera collections as the content, so they act on the farm
    // that is running.
    auto* areas = Assets::Find<AreaCollection>(Farmyard::Content::kAreas);
    auto* cameras = Assets::Find<MainCameraCollection>(Farmyard::Content::kMainCameras);
    auto* sparkle = FindObjectOfType<UI::InventoryParticleSysHelper>();
    ASSERT_NE(sparkle, nullptr);

    auto* unlock = Assets::Create<UnlockAchievementReward>("TestUnlockApple");
    unlock->_unlockKey = std::string("unlocks.test.apple");
    unlock->_areas = areas;
    unlock->_mainCameras = cameras;
    unlock->_actorObjectTemplate = AssetReference("", kAppleKind);
    // The two rewards use different lengths, 3 and 1.5 seconds, so the duration checks show that
    // each burst takes its own reward's value.
    unlock->RewardPlayLength = 3;
    unlock->TriggerReward(nullptr);
    runtime.StepFrames(3);
    ASSERT_TRUE(sparkle->particleSystemInstance);
    EXPECT_TRUE(sparkle->particleSystemInstance->IsPlaying());
    EXPECT_FLOAT_EQ(sparkle->particleSystemInstance->Main().duration, 3);
    const Vector3 camera = cameras->FirstActiveAndEnabled()->GetTransform()->Position();
    // The burst takes the camera's x and y but lies at depth 0, not at the camera's own depth.
    EXPECT_EQ(sparkle->particleSystemInstance->GetTransform()->Position(), Vector3(camera.x, camera.y, 0));
    // Just past the 3 seconds of play, the burst must be gone; otherwise the checks on the second
    // reward could be reading the first one's burst.
    runtime.StepSeconds(3.1);
    EXPECT_FALSE(sparkle->particleSystemInstance);

    auto* pool = Assets::Create<AchievementRandomRewardPool>("TestApplePool");
    pool->_areas = areas;
    pool->_mainCameras = cameras;
    // With a single candidate the random choice can only be the apple, which keeps the test
    // repeatable.
    pool->_allPossibleActorTemplates = {Weak<ActorTemplate>(Assets::Find<ActorTemplate>("AppleTemplate"))};
    pool->RewardPlayLength = 1.5f;
    // The pool is set up before it is triggered, unlike the unlock reward above, which is
    // triggered straight away.
    pool->SetUpAchievement(nullptr, Farmyard::Content::ProcessFactory());
    const std::set<std::string> before = Apples();
    pool->TriggerReward(nullptr);
    runtime.StepFrames(3);
    ASSERT_EQ(ApplesSince(before).size(), 1u);
    ASSERT_TRUE(sparkle->particleSystemInstance);
    EXPECT_TRUE(sparkle->particleSystemInstance->IsPlaying());
    EXPECT_FLOAT_EQ(sparkle->particleSystemInstance->Main().duration, 1.5f);
    EXPECT_NEAR(sparkle->particleSystemInstance->GetTransform()->Position().x, camera.x, 0.01f);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0) << Logged(log);
}

TEST(InventoryPopupSessionTest, TheAppleTakenBackOutIsTheFarmsAgainAndTheSlotCountsNone) {
    Farmyard::Testing::TempFolder data("farm_inventory_popup");
    std::string taken;
    {
        Farmyard::Testing::SessionRun run(Farmyard::Testing::SeedSession("inventory_popup.txt"), data);
        // The snapshot at frame 950 comes before the session takes the apple out; by frame 1100 it
        // is back, so it is the one new id between the two.
        run.runtime.StepFrames(950);
        const std::set<std::string> before = Apples();
        run.runtime.StepFrames(150);
        const std::vector<Draggable2DObject*> made = ApplesSince(before);
        ASSERT_EQ(made.size(), 1u) << "the apple came back out";
        // The id is copied out because the actor belongs to this run, which ends with the block,
        // before the slot is read and the next run starts.
        taken = made.front()->ID();
        ASSERT_TRUE(run.QuitAndSave());
        EXPECT_EQ(run.log.CountLevel(LogLevel::Error), 0) << run.LogText();
    }
    EXPECT_EQ(Farmyard::Testing::ReadSlot(data)->GetChunk("__game_mode")->GetInt("apple"), 0);

    Farmyard::Testing::SessionRun next(Farmyard::Testing::kSessionToTheFarm, data);
    next.runtime.StepFrames(Farmyard::Testing::kSessionFarmFrame);
    // Looks for that very id, as the farm has other apples that would satisfy a mere count.
    EXPECT_TRUE(Apples().count(taken)) << "the apple taken out was saved with the farm";
}

} // namespace
