/*
 * Checks how a game mode keeps its inventory counts: changes are clamped to the bounds of a
 * template entry and raise an event with the id, while resets and loads take values as they are
 * and raise nothing. Template entries come from the shared world, and the mode reads them when it
 * is reset or changed. Saving and loading run as routines on a caller component and report through
 * promises, so a test must step frames before it looks at the storage chunk or the counts.
 */
#include "flow/game_modes/base_game_mode.h"

#include "engine/app/preferences.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "tests/support/game_mode_world.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::GameModeWorld;

// The fixture's mode starts with its defaults and shares one event with the modes that tests make,
// so the raised list gathers the ids from all of them.
class BaseGameModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The arguments after the id are default, minimum and maximum. Egg has a default of 0
        // below its minimum of 1, which lets the tests tell a clamped value from an unclamped one.
        world.Count("carrot", 2, 0, 5);
        world.Count("egg", 0, 1, 3);
        mode = world.MakeMode();
        mode->_onInventoryCountChanged = changed;
        // The listener goes on before Initialize, so an event raised while the defaults are filled
        // in would show up in the list.
        changed->AddListener([this](const std::string& id, Object*) { raised.push_back(id); });
        mode->Initialize("");
    }

    Runtime runtime;
    LogCapture log;
    GameModeWorld world = GameModeWorld::Build();
    StringGameEvent* changed = Assets::Create<StringGameEvent>("CountChanged");
    std::vector<std::string> raised;
    BaseGameMode* mode = nullptr;
};

TEST_F(BaseGameModeTest, CountsStayWithinTheirEntrysBounds) {
    // Each case seeds a new mode, applies one operation and compares both the count and the
    // events. For example, egg without a count is decremented from 0 to -1 and clamped up to 1.
    // Carrot at the int32 maximum must end at 5; a wrapped, negative value would have been clamped
    // to 0 instead.
    enum class Op { Increment, Decrement, Set };
    struct Case {
        const char* name;
        const char* id;
        std::optional<std::int32_t> held; // none: the id holds no count
        Op op;
        std::int32_t value;               // for Set
        std::optional<std::int32_t> expected;
        bool raised;
    };
    const Case cases[] = {
        {"increment inside", "carrot", 2, Op::Increment, 0, 3, true},
        {"increment at max stays and still raises", "carrot", 5, Op::Increment, 0, 5, true},
        {"increment without a count starts at 1", "carrot", std::nullopt, Op::Increment, 0, 1, true},
        {"decrement without a count is clamped up to min", "egg", std::nullopt, Op::Decrement, 0, 1, true},
        {"decrement at 0 clamps to min 0", "carrot", 0, Op::Decrement, 0, 0, true},
        {"decrement below min", "egg", 1, Op::Decrement, 0, 1, true},
        {"set above max", "egg", 1, Op::Set, 40, 3, true},
        {"set below min", "carrot", 3, Op::Set, -7, 0, true},
        {"unloaded value above max is clamped by the next change", "carrot", 50, Op::Increment, 0, 5, true},
        {"increment at int32 max does not wrap", "carrot", INT32_MAX, Op::Increment, 0, 5, true},
        {"unknown id is refused", "turnip", std::nullopt, Op::Increment, 0, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A mode not yet initialised holds no count at all.
        BaseGameMode* fresh = world.MakeMode();
        fresh->_onInventoryCountChanged = changed;
        // Passing true skips the clamping, which is how a carrot count of 50 can be held although
        // the maximum is 5.
        if (c.held) fresh->SetInventoryStat(c.id, *c.held, true);
        // Seeding may raise the event too, so the list is emptied to leave just what the tested
        // operation raises.
        raised.clear();
        switch (c.op) {
        case Op::Increment: fresh->IncrementInventoryStat(c.id); break;
        case Op::Decrement: fresh->DecrementInventoryStat(c.id); break;
        case Op::Set: fresh->SetInventoryStat(c.id, c.value, false); break;
        }
        std::int32_t now = 0;
        // The lookup's result is turned into an optional so that an id without a count differs
        // from one whose count is 0.
        EXPECT_EQ(fresh->TryGetInventoryStat(c.id, now) ? std::optional<std::int32_t>(now) : std::nullopt, c.expected);
        // An accepted change raises exactly once, even when clamping leaves the value as it was; a
        // refused id raises nothing.
        EXPECT_EQ(raised, c.raised ? std::vector<std::string>{c.id} : std::vector<std::string>{});
    }
    EXPECT_TRUE(log.Contains("[BaseGameMode] failed to updated inventory stat turnip. It may not exist in the "
                             "inventory template",
                             LogLevel::Warning));
    // The HUD's flag is written by any increment, refused ones included.
    EXPECT_EQ(Preferences::GetString("storedItemKey"), "true");
}

TEST_F(BaseGameModeTest, ResetTakesTheDefaultsAndWarnsAboutUnusableEntries) {
    // These entries are added after the mode was initialised, so the reset has to read the
    // template again to notice them.
    world.Count("carrot", 9, 0, 1); // a second carrot: the first entry wins
    world.Count("  ", 1, 0, 1);
    mode->ResetInventoryStats();
    EXPECT_EQ(mode->GetInventoryStat("carrot", -1), 2);
    EXPECT_EQ(mode->GetInventoryStat("egg", -1), 0); // defaults are not clamped
    EXPECT_EQ(mode->InventoryIDs(), (std::vector<std::string>{"carrot", "egg"}));
    EXPECT_TRUE(log.Contains("[BaseGameMode] Multiple templates have the same inventoryID carrot", LogLevel::Warning));
    // The blank id is two spaces, printed between the spaces of the message, which makes four in a
    // row.
    EXPECT_TRUE(log.Contains("[BaseGameMode] Template for    did not have an inventoryID set", LogLevel::Warning));
    // Nothing clears the list in this test, so it covers the initialisation in the set-up as well
    // as the reset.
    EXPECT_TRUE(raised.empty());
}

TEST_F(BaseGameModeTest, SavesEveryCountAndLoadsOnlyTheTemplatesIds) {
    auto storage = std::make_shared<StorageContainer>();
    auto chunk = storage->GetChunk("__game_mode");
    chunk->SetString("version", "1.0.0");
    mode->SetInventoryStat("carrot", 4, false);
    // Unclamped, so egg holds 0 despite its minimum of 1. The key check after the save then proves
    // that a zero count is written and not skipped.
    mode->SetInventoryStat("egg", 0, true);
    // This component only lends its object to run the save and load routines; the counts belong to
    // the fixture's mode.
    auto* caller = GameObject::Create("Saver")->AddComponent<MenuGameMode>();

    Promise<void> saved = mode->Save(chunk, caller, {});
    EXPECT_TRUE(saved.IsPending());
    EXPECT_FALSE(chunk->HasKey("carrot")); // written one frame later
    runtime.StepFrames(2);
    ASSERT_TRUE(saved.IsResolved());
    EXPECT_EQ(chunk->GetInt("carrot"), 4);
    EXPECT_TRUE(chunk->HasKey("egg"));
    // The counts share the chunk with other keys, and saving must leave those alone.
    EXPECT_EQ(chunk->GetString("version"), "1.0.0");

    // What a save holds replaces the counts: a missing id reads 0 (not its default), values out of
    // bounds are kept as they are, ids the template lacks are not taken, a text is no number.
    chunk->DeleteKey("carrot");
    chunk->SetInt("egg", 40);
    chunk->SetInt("turnip", 3);
    // The reset puts carrot back to 2, so the 0 read after the load can only come from the load.
    // Egg is still in the chunk, which is why the missing carrot does not bring the defaults back.
    mode->ResetInventoryStats();
    raised.clear();
    Promise<void> loaded = mode->Load(chunk, caller, {});
    runtime.StepFrames(2);
    ASSERT_TRUE(loaded.IsResolved());
    EXPECT_EQ(mode->GetInventoryStat("carrot", -1), 0);
    EXPECT_EQ(mode->GetInventoryStat("egg", -1), 40);
    EXPECT_EQ(mode->GetInventoryStat("turnip", -1), -1);
    EXPECT_TRUE(raised.empty());

    // A damaged entry is skipped with a warning and does not fail the load: carrot keeps the 1 it
    // held before, and the promise still resolves.
    chunk->SetString("carrot", "lots");
    mode->SetInventoryStat("carrot", 1, false);
    Promise<void> damaged = mode->Load(chunk, caller, {});
    runtime.StepFrames(2);
    EXPECT_TRUE(damaged.IsResolved());
    EXPECT_EQ(mode->GetInventoryStat("carrot", -1), 1);
    EXPECT_TRUE(log.Contains("[BaseGameMode] inventory count carrot in the save is not a number", LogLevel::Warning));
}

// A new game's slot holds no count yet: it starts with the defaults, not with nothing.
TEST_F(BaseGameModeTest, ASlotThatNeverKeptACountLoadsTheDefaults) {
    auto storage = std::make_shared<StorageContainer>();
    auto chunk = storage->GetChunk("__game_mode");
    chunk->SetString("version", "1.0.0");
    // Turnip is not in the template, so it does not count as a stored count and the slot is still
    // treated as new.
    chunk->SetInt("turnip", 3);
    auto* caller = GameObject::Create("Loader")->AddComponent<MenuGameMode>();
    mode->ResetInventoryStats();
    Promise<void> loaded = mode->Load(chunk, caller, {});
    runtime.StepFrames(2);
    ASSERT_TRUE(loaded.IsResolved());
    EXPECT_EQ(mode->GetInventoryStat("carrot", -1), 2);
    EXPECT_EQ(mode->GetInventoryStat("egg", -1), 0);
    EXPECT_FALSE(chunk->HasKey("carrot")) << "nothing is written by the load";
}

TEST_F(BaseGameModeTest, ASaveWhoseRunnerGoesIsRejected) {
    auto storage = std::make_shared<StorageContainer>();
    auto* caller = GameObject::Create("Saver")->AddComponent<MenuGameMode>();
    Promise<void> saved = mode->Save(storage->GetChunk("__game_mode"), caller, {});
    // The runner goes before the first frame, so the routine never gets to write. The promise must
    // still settle, or whoever waits for the save would wait for ever.
    Object::DestroyImmediate(caller->GetGameObject());
    runtime.StepFrames(2);
    EXPECT_TRUE(saved.IsRejected());
}

} // namespace
