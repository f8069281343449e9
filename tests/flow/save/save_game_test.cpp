/*
 * Runs whole saves against a real slot file. The fixture wires a game mode, an area and a save
 * manager to the saver; a test calls Save, steps frames until the promise settles, and then reads
 * the file back into a container of its own. HeldArea lets a test stop a save halfway, to see what
 * waits meanwhile. Beyond the file's contents, the tests check that the saving tag is gone and the
 * slot idle once a save is over, whether it succeeded or failed, so that the next one can run.
 */
#include "flow/save/save_game.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "flow/areas/area_collection.h"
#include "flow/game_modes/game_mode_collection.h"
#include "flow/loading/loading_controller.h"
#include "flow/save/save_manager.h"
#include "flow/save/slot_file.h"
#include "flow/save/storage_container.h"
#include "tests/support/actor_world.h"
#include "tests/support/game_mode_world.h"
#include "tests/support/manual_command.h"
#include "tests/support/unprivileged.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::GameModeWorld;
using Farmyard::Testing::PlainArea;

// An area whose saves the test settles by hand while `hold` is set.
class HeldArea : public PlainArea {
public:
    bool hold = false;
    // One promise for each call, in order, so the size also tells how many area saves have begun.
    std::vector<Promise<void>> saves;
    Promise<void> SaveToSaveSlot(SaveSlot* slot) override {
        // Written before the promise settles, so the number is in the chunk even if the test
        // rejects the save. The first call writes 1.
        slot->Storage()->GetChunk("area:held")->SetInt("saves", static_cast<int>(saves.size()) + 1);
        Promise<void> saved;
        // The stored copy shares its state with the returned one; settling it from the test is
        // what lets the saver go on.
        saves.push_back(saved);
        if (!hold) saved.Resolve();
        return saved;
    }
};

class SaveGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Count("carrot", 3, 0, 9);
        mode = world.MakeMode();
        // The mode and the area are put into collections, and the saver is given those same
        // collections below, not the objects themselves.
        mode->_collection = modes;
        modes->Add(mode);
        mode->Initialize("");
        manager->SetActiveSlot(0);
        {
            BuildScope building;
            // Built in one scope together with the saver, whose fields are filled in before the
            // scope closes.
            area = GameObject::Create("Area")->AddComponent<HeldArea>();
            area->_collection = areas;
            saver = GameObject::Create("SaveGame")->AddComponent<SaveGame>();
            saver->_areas = areas;
            saver->_gameModes = modes;
            saver->_savingTag = world.savingTag;
        }
        auto* stateChanged = Assets::Create<GameEvent<void>>("SlotState");
        manager->onActiveSlotStateChanged = stateChanged;
        // Added after slot 0 was made active, so the list holds the changes the saves cause and
        // nothing from the setup.
        stateChanged->AddListener([this](Object*) { slotStates.push_back(manager->ActiveSlot()->State()); });
    }

    std::string SlotPath() const { return manager->GetPersistentPath(0); }
    // Reads into a new container, so the checks see what reached the disk and not what the slot
    // holds in memory. If the read fails, the test is marked as failed but still gets the
    // container.
    std::shared_ptr<StorageContainer> ReadSlotFile() const {
        auto read = std::make_shared<StorageContainer>();
        EXPECT_EQ(SlotFile::Read(*read, SlotPath()), SlotFile::ReadResult::Loaded);
        return read;
    }
    // Rejected counts as settled too, so callers check afterwards which of the two it was.
    bool StepUntilSettled(const Promise<void>& promise) {
        return Farmyard::Testing::StepUntil(runtime, [&] { return !promise.IsPending(); });
    }

    // Stays first: the initialisers below create objects and assets in the order of declaration
    // and need a running runtime.
    Runtime runtime;
    LogCapture log;
    GameModeWorld world = GameModeWorld::Build();
    GameModeCollection* modes = Assets::Create<GameModeCollection>("GameModes");
    AreaCollection* areas = Assets::Create<AreaCollection>("Areas");
    SaveManager* manager = GameObject::Create("SaveManager")->AddComponent<SaveManager>();
    MenuGameMode* mode = nullptr;
    HeldArea* area = nullptr;
    SaveGame* saver = nullptr;
    std::vector<SaveSlot::SlotState> slotStates;
};

TEST_F(SaveGameTest, WritesTheGameModeAndTheAreaUnderTheSavingTag) {
    Promise<void> saved = saver->Save();
    // Whoever the promise tells finds the game going again.
    bool pausedWhenTold = true;
    // The flag starts as true, so the later check also fails if this callback does not run at all.
    saved.Finally([&] { pausedWhenTold = mode->HasPauseTag(world.savingTag); });
    runtime.Step(); // nothing is written in the frame of the request
    EXPECT_TRUE(saved.IsPending());
    EXPECT_FALSE(std::filesystem::exists(SlotPath()));
    EXPECT_TRUE(mode->HasPauseTag(world.savingTag));
    EXPECT_TRUE(mode->Paused());

    ASSERT_TRUE(StepUntilSettled(saved));
    EXPECT_TRUE(saved.IsResolved());
    EXPECT_FALSE(pausedWhenTold);
    auto file = ReadSlotFile();
    EXPECT_EQ(file->GetChunk("__game_mode")->GetInt("carrot"), 3);
    EXPECT_EQ(file->GetChunk("area:held")->GetInt("saves"), 1);
    EXPECT_FALSE(mode->Paused());
    using S = SaveSlot::SlotState;
    // One save takes the slot through Saving and back to Idle twice. The whole sequence is
    // compared, so an extra or missing change fails.
    EXPECT_EQ(slotStates, (std::vector<S>{S::Saving, S::Idle, S::Saving, S::Idle}));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(SaveGameTest, ARejectedAreaSaveStillWritesTheFile) {
    area->hold = true;
    Promise<void> saved = saver->Save();
    // Waits for the saver to reach the area; front() on an empty vector would be undefined.
    ASSERT_TRUE(Farmyard::Testing::StepUntil(runtime, [&] { return !area->saves.empty(); }));
    area->saves.front().Reject("the hen house is locked");
    ASSERT_TRUE(StepUntilSettled(saved));
    // The rejection of one area does not reject the save as a whole.
    EXPECT_TRUE(saved.IsResolved());
    EXPECT_EQ(ReadSlotFile()->GetChunk("area:held")->GetInt("saves"), 1);
}

TEST_F(SaveGameTest, ASecondSaveWaitsForTheFirstAndWritesTheLaterState) {
    area->hold = true;
    Promise<void> first = saver->Save();
    ASSERT_TRUE(Farmyard::Testing::StepUntil(runtime, [&] { return area->saves.size() == 1; }));
    Promise<void> second = saver->Save();
    // Changed after the second save was asked for. The 7 in the file at the end shows that a save
    // takes the state when it runs, not when it is requested.
    mode->SetInventoryStat("carrot", 7, false);
    runtime.StepFrames(5);
    EXPECT_EQ(area->saves.size(), 1u); // the second has not begun
    EXPECT_TRUE(second.IsPending());

    area->saves[0].Resolve();
    ASSERT_TRUE(StepUntilSettled(first));
    // The second save reaches the area only after the first has settled, so its promise is waited
    // for separately.
    ASSERT_TRUE(Farmyard::Testing::StepUntil(runtime, [&] { return area->saves.size() == 2; }));
    EXPECT_TRUE(mode->Paused()); // the second holds the tag now
    area->saves[1].Resolve();
    ASSERT_TRUE(StepUntilSettled(second));
    EXPECT_TRUE(first.IsResolved());
    EXPECT_TRUE(second.IsResolved());
    auto file = ReadSlotFile();
    EXPECT_EQ(file->GetChunk("__game_mode")->GetInt("carrot"), 7);
    // The area's second call wrote 2 over the first call's 1, so the file comes from the later
    // save.
    EXPECT_EQ(file->GetChunk("area:held")->GetInt("saves"), 2);
    EXPECT_FALSE(mode->Paused());
    EXPECT_FALSE(SaveGame::AnySaveInProgress());
}

TEST_F(SaveGameTest, AFailedWriteIsReportedAndLeavesNothingPausedOrBusy) {
    // A folder where the file should go: the write cannot replace it.
    std::filesystem::create_directories(SlotPath() + "/in-the-way");
    Promise<void> saved = saver->Save();
    bool pausedWhenTold = true;
    saved.Finally([&] { pausedWhenTold = mode->HasPauseTag(world.savingTag); });
    ASSERT_TRUE(StepUntilSettled(saved));
    // Unlike a rejected area, a file that cannot be written rejects the save's promise.
    EXPECT_TRUE(saved.IsRejected());
    EXPECT_FALSE(pausedWhenTold);
    EXPECT_TRUE(log.Contains("[SaveGame] could not write " + SlotPath(), LogLevel::Error));
    EXPECT_FALSE(mode->HasPauseTag(world.savingTag));
    EXPECT_FALSE(mode->Paused());
    EXPECT_EQ(manager->ActiveSlot()->State(), SaveSlot::SlotState::Idle);

    // The next save is not held up by the failed one.
    std::filesystem::remove_all(SlotPath());
    Promise<void> again = saver->Save();
    ASSERT_TRUE(StepUntilSettled(again));
    EXPECT_TRUE(again.IsResolved());
}

TEST_F(SaveGameTest, ASaveThatCannotStartIsRejectedAndHoldsNoOneUp) {
    saver->GetGameObject()->SetActive(false);
    Promise<void> refused = saver->Save();
    // Rejected on return, without a frame being stepped. The save after it shows that a refused
    // request takes no place in the queue.
    EXPECT_TRUE(refused.IsRejected());
    saver->GetGameObject()->SetActive(true);
    Promise<void> next = saver->Save();
    ASSERT_TRUE(StepUntilSettled(next));
    EXPECT_TRUE(next.IsResolved());
}

// A slot file this run could not open may be a good save: the save routine never writes over it.
TEST_F(SaveGameTest, ASlotFileThatCouldNotBeReadIsNotSavedOver) {
    std::filesystem::create_directories(std::filesystem::path(SlotPath()).parent_path());
    // Written through a container of its own, after slot 0 became active, so the slot has not
    // loaded these cows.
    auto earlier = std::make_shared<StorageContainer>();
    earlier->GetChunk("area:farm")->SetInt("cows", 3);
    earlier->Save(SlotPath());
    // The file is left to its owner alone while its folder is opened to everyone, so another user
    // can reach the file but not open it.
    std::filesystem::permissions(SlotPath(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::filesystem::permissions(std::filesystem::path(SlotPath()).parent_path(), std::filesystem::perms::all);
    {
        Farmyard::Testing::Unprivileged unprivileged;
        auto unread = std::make_shared<StorageContainer>();
        // Makes the failed read that the rest depends on. A user who may open everything would get
        // past the permissions, and the test is then skipped.
        if (SlotFile::Read(*unread, SlotPath()) != SlotFile::ReadResult::Inaccessible)
            GTEST_SKIP() << "the file could be read: the test cannot take away the permission";
    }
    // The file can be read again by now, as the last check shows. The save is refused because of
    // the earlier failed read, and the three cows stay.
    Promise<void> saved = saver->Save();
    bool pausedWhenTold = true;
    saved.Finally([&] { pausedWhenTold = mode->HasPauseTag(world.savingTag); });
    ASSERT_TRUE(StepUntilSettled(saved));
    EXPECT_TRUE(saved.IsRejected());
    EXPECT_FALSE(pausedWhenTold);
    EXPECT_FALSE(mode->Paused());
    EXPECT_EQ(ReadSlotFile()->GetChunk("area:farm")->GetInt("cows"), 3);
}

TEST_F(SaveGameTest, MissingPiecesAreLoggedAndThePromiseSettles) {
    // No game mode: the area is still saved.
    mode->SetEnabled(false);
    Promise<void> withoutMode = saver->Save();
    ASSERT_TRUE(StepUntilSettled(withoutMode));
    EXPECT_TRUE(withoutMode.IsResolved());
    EXPECT_TRUE(log.Contains("[SaveGame] no current game mode", LogLevel::Warning));
    // The chunk is missing altogether, not present and empty.
    EXPECT_FALSE(ReadSlotFile()->HasChunk("__game_mode"));

    Object::DestroyImmediate(manager->GetGameObject());
    // Here and without a slot there is nowhere to write, so the promise is rejected, while a
    // missing mode gave just a warning.
    Promise<void> withoutManager = saver->Save();
    ASSERT_TRUE(StepUntilSettled(withoutManager));
    EXPECT_TRUE(withoutManager.IsRejected());
    EXPECT_TRUE(log.Contains("[SaveGame] no SaveManager: nothing saved", LogLevel::Error));

    manager = GameObject::Create("SaveManager")->AddComponent<SaveManager>(); // no slot made active
    Promise<void> withoutSlot = saver->Save();
    ASSERT_TRUE(StepUntilSettled(withoutSlot));
    EXPECT_TRUE(withoutSlot.IsRejected());
    EXPECT_TRUE(log.Contains("[SaveGame] no active save slot: nothing saved", LogLevel::Error));
}

TEST_F(SaveGameTest, ASaveWhileALoadPausesTheGameLeavesItPausedByTheLoad) {
    auto command = std::make_shared<Farmyard::Testing::ManualCommand>();
    Loading::LoadingController::Instance()->Load(command);
    runtime.StepFrames(3);
    // The load must hold its own tag before the save starts, or the two pauses would not overlap.
    ASSERT_TRUE(mode->HasPauseTag(world.loadingTag));
    Promise<void> saved = saver->Save();
    ASSERT_TRUE(StepUntilSettled(saved));
    EXPECT_TRUE(saved.IsResolved());
    EXPECT_TRUE(std::filesystem::exists(SlotPath()));
    EXPECT_FALSE(mode->HasPauseTag(world.savingTag));
    // The save takes away its own tag and no other, so the game stays paused until the load ends
    // too.
    EXPECT_TRUE(mode->Paused());

    command->promise.Resolve();
    runtime.StepFrames(4);
    EXPECT_FALSE(mode->Paused());
}

} // namespace
