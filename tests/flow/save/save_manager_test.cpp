/*
 * Exercises slot selection, change events, first-time character marking, clearing, upgrading and
 * unlock keys against a live Runtime. The fixture builds one manager and one character library,
 * and a test has to activate a slot before it touches storage, since ActiveSlot() is null until
 * SetActiveSlot succeeds. Tests then write chunks straight into the active slot's container, call
 * the manager or UnlockUtils, and read the container or the slot file on disk to see the effect.
 * UnlockUtils is never handed a manager; it reaches the active slot by itself.
 */
#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "flow/game_modes/base_game_mode.h"
#include "flow/save/save_manager.h"
#include "flow/save/slot_file.h"
#include "flow/save/unlock_utils.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace Engine;
using namespace Veltra;

// Members are built in declaration order, so the runtime must stay first: the manager's game
// object and the library asset are created while it is running. The library is not connected to
// the manager here; tests that need characters assign it.
class SaveManagerTest : public ::testing::Test {
protected:
    CharacterData* Character(const char* id, bool custom, bool locked = false) {
        auto* data = Assets::Create<CharacterData>(id);
        data->id = std::string(id);
        data->isCustom = custom;
        data->isLocked = locked;
        library->characters.emplace_back(data);
        return data;
    }
    // Keeps the container's own order, so a comparison with a fixed vector checks order as well as
    // content. A slot must be active, because the pointer is used without a null test.
    std::vector<std::string> ChunkIds() const {
        std::vector<std::string> ids;
        for (auto& chunk : manager->ActiveSlot()->Storage()->Chunks()) ids.push_back(chunk->ID());
        return ids;
    }

    Runtime runtime;
    LogCapture log;
    SaveManager* manager = GameObject::Create("SaveManager")->AddComponent<SaveManager>();
    CharacterDataLibrary* library = Assets::Create<CharacterDataLibrary>("Characters");
};

TEST_F(SaveManagerTest, ActiveSlotAndPaths) {
    auto* changed = Assets::Create<GameEvent<void>>("slotChanged");
    int raised = 0;
    changed->AddListener([&](Object* source) {
        EXPECT_EQ(source, manager);
        ++raised;
    });
    manager->onActiveSlotChanged = changed;
    EXPECT_EQ(manager->ActiveSlot(), nullptr);
    EXPECT_TRUE(manager->SetActiveSlot(0));
    ASSERT_NE(manager->ActiveSlot(), nullptr);
    EXPECT_EQ(manager->ActiveSlot()->Storage()->ChunkCount(), 0);
    // Both out-of-range indexes are refused without side effects: the active index stays 0 and the
    // event count stays at the 1 raised by the first call.
    EXPECT_FALSE(manager->SetActiveSlot(4));
    EXPECT_FALSE(manager->SetActiveSlot(-1));
    EXPECT_EQ(manager->ActiveSlotIndex(), 0);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(manager->GetPersistentPath(2), Application::PersistentDataPath() + "/slot2.dat");
    EXPECT_EQ(manager->GetSlot(7), nullptr);
}

TEST_F(SaveManagerTest, SlotStateChangesAnnounceOnlyTheActiveSlot) {
    auto* stateChanged = Assets::Create<GameEvent<void>>("stateChanged");
    int raised = 0;
    stateChanged->AddListener([&](Object*) { ++raised; });
    manager->onActiveSlotStateChanged = stateChanged;
    manager->SetActiveSlot(1);
    manager->ActiveSlot()->SetState(SaveSlot::SlotState::Idle);
    EXPECT_EQ(raised, 0);
    manager->ActiveSlot()->SetState(SaveSlot::SlotState::Saving);
    EXPECT_EQ(raised, 1);
    // Slot 1 is active, so a change on slot 2 leaves the count at 1 and shows up only as a warning
    // in the log.
    manager->GetSlot(2)->SetState(SaveSlot::SlotState::Loading);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(log.Contains("[SaveManager] state changed for slot that is not currently the active slot.",
                             LogLevel::Warning));
}

TEST_F(SaveManagerTest, InitialCharactersAreMarkedOncePerSave) {
    manager->characterLibrary = library;
    Character("maker", true);
    Character("farmer", false);
    Character("vet", false);
    Character("secret", false, true)->unlockKey = TextReference::Fixed("unlocks.secret");
    manager->SetActiveSlot(0);
    StorageContainer& storage = *manager->ActiveSlot()->Storage();
    // The value is unimportant: writing it makes vet's chunk exist, and a character that already
    // has a chunk is not marked again. farmer has none and gets in_selection, maker is passed over
    // as custom, and secret because it is locked and its key was never unlocked.
    storage.GetChunk("actor:vet")->SetInt("x", 1);
    manager->CheckInitialCharacters();
    EXPECT_TRUE(storage.GetChunk("actor:farmer")->GetBool("in_selection"));
    EXPECT_FALSE(storage.GetChunk("actor:vet")->HasKey("in_selection"));
    // HasChunk matters here, because GetChunk creates a missing chunk and would hide the result.
    EXPECT_FALSE(storage.HasChunk("actor:maker"));
    EXPECT_FALSE(storage.HasChunk("actor:secret"));
    int chunks = storage.ChunkCount();
    manager->CheckInitialCharacters();
    EXPECT_EQ(storage.ChunkCount(), chunks);
}

TEST_F(SaveManagerTest, ClearAllSaveDataLeavesOnlyTheVersionAndRemovesTheFile) {
    manager->SetActiveSlot(0);
    // This reference is read again after the clear, so clearing has to empty the same container
    // and not put another in its place.
    auto& storage = *manager->ActiveSlot()->Storage();
    storage.GetChunk("area:farm")->SetInt("cows", 3);
    storage.Save(manager->GetPersistentPath(0));
    ASSERT_TRUE(std::filesystem::exists(manager->GetPersistentPath(0)));
    manager->ClearAllSaveData();
    EXPECT_EQ(ChunkIds(), std::vector<std::string>{"__game_mode"});
    EXPECT_EQ(storage.GetChunk("__game_mode")->GetString("version"), Application::Version());
    EXPECT_FALSE(std::filesystem::exists(manager->GetPersistentPath(0)));
}

TEST_F(SaveManagerTest, UpgradeKeepsInventoryAndCustomCharactersAndWritesThemAtOnce) {
    manager->characterLibrary = library;
    Character("maker", true);
    Character("farmer", false);
    manager->SetActiveSlot(0);
    auto& before = *manager->ActiveSlot()->Storage();
    before.GetChunk("__game_mode")->SetInt("carrot", 4);
    before.GetChunk("__game_mode")->SetInt("egg", 2);
    before.GetChunk("__game_mode")->SetString("version", "2.0");
    before.GetChunk("actor:maker")->SetString("head", "hat");
    before.GetChunk("actor:farmer")->SetBool("in_selection", true);
    before.GetChunk("area:farm")->SetInt("cows", 3);

    manager->UpgradeSaveFile();
    // Of the four chunks written above, the non-custom farmer and the area are dropped, leaving
    // two in their earlier order.
    EXPECT_EQ(ChunkIds(), (std::vector<std::string>{"__game_mode", "actor:maker"}));
    auto& after = *manager->ActiveSlot()->Storage();
    EXPECT_EQ(after.GetChunk("__game_mode")->GetInt("carrot"), 4);
    EXPECT_EQ(after.GetChunk("__game_mode")->GetString("version"), "2.0");

    // A child who quits now keeps what was preserved.
    auto reread = std::make_shared<StorageContainer>();
    // Reading the file into a separate container proves that the upgrade itself wrote to disk,
    // since nothing else in this test saves.
    EXPECT_EQ(SlotFile::Read(*reread, manager->GetPersistentPath(0)), SlotFile::ReadResult::Loaded);
    EXPECT_EQ(reread->GetChunk("actor:maker")->GetString("head"), "hat");
    EXPECT_FALSE(reread->HasChunk("area:farm"));
}

TEST_F(SaveManagerTest, ClearingResetsTheCurrentGameModesInventory) {
    auto* carrot = Assets::Create<ActorTemplate>("Carrot");
    carrot->inventoryID = std::string("carrot");
    auto* counts = Assets::Create<InventoryCounterTemplate>("Counts");
    counts->stats.push_back({carrot, 5, 0, 99});
    // The manager is not told about this mode, so the clear has to find the current one itself.
    auto* mode = GameObject::Create("mode")->AddComponent<BaseGameMode>();
    mode->_inventoryTemplate = counts;
    manager->SetActiveSlot(0);
    manager->ClearAllSaveData();
    // The expected 5 is the first number in carrot's template row; the -1 passed in cannot be
    // mistaken for it.
    EXPECT_EQ(mode->GetInventoryStat("carrot", -1), 5);
}

TEST_F(SaveManagerTest, UnlockKeys) {
    BaseItemData open;
    BaseItemData lockedEmpty;
    lockedEmpty.isLocked = true;
    lockedEmpty.unlockKey = TextReference::Fixed("");
    BaseItemData lockedUndefined;
    lockedUndefined.isLocked = true;
    BaseItemData locked;
    locked.isLocked = true;
    locked.unlockKey = TextReference::Fixed("a.b");
    // An item that is not locked counts as unlocked whatever its key says; here it shares "a.b"
    // with the locked item.
    open.unlockKey = TextReference::Fixed("a.b");

    // Without an active slot the answer for a locked item is false plus a log entry, not a crash.
    EXPECT_FALSE(UnlockUtils::IsUnlocked(locked));
    EXPECT_TRUE(log.Contains("SaveManager or ActiveSlot is null "));
    manager->SetActiveSlot(0);
    EXPECT_TRUE(UnlockUtils::IsUnlocked(open));
    EXPECT_TRUE(UnlockUtils::IsUnlocked(lockedUndefined));
    EXPECT_FALSE(UnlockUtils::IsUnlocked(lockedEmpty));
    UnlockUtils::SetUnlocked("");
    EXPECT_EQ(manager->ActiveSlot()->Storage()->ChunkCount(), 0);
    EXPECT_FALSE(UnlockUtils::IsUnlocked(locked));
    // The key is split at the dot: "a.b" sets the bool "b" in chunk "a", as the read below
    // confirms.
    UnlockUtils::SetUnlocked("a.b");
    EXPECT_TRUE(UnlockUtils::IsUnlocked(locked));
    EXPECT_TRUE(manager->ActiveSlot()->Storage()->GetChunk("a")->GetBool("b"));

    // Merely asking walks the path and creates what is missing: "x.y.z" leaves chunk "x" with
    // chunk "y" inside it. A key without a dot names no chunk and reads as locked.
    EXPECT_FALSE(UnlockUtils::IsKeyUnlocked("x.y.z"));
    auto& storage = *manager->ActiveSlot()->Storage();
    EXPECT_TRUE(storage.HasChunk("x"));
    EXPECT_TRUE(storage.GetChunk("x")->HasChunk("y"));
    EXPECT_FALSE(UnlockUtils::IsKeyUnlocked("nodots"));
}

} // namespace
