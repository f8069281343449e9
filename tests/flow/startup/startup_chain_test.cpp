/*
 * Drives start-up frame by frame, from scene 0 through the bootstrap hub to the farm, and checks
 * its order, its repeats and its handling of bad slot files through captured log lines and live
 * singletons. A test queues a scene with Scenes::Load and then steps a Runtime itself, mostly
 * until the farm is active and no area load is running. A later change of area takes the same
 * road: a command is left in Bootstrap::loadingCommand, then the hub scene is loaded. Content is
 * registered again for each Runtime, before any scene is loaded in it.
 */
#include "content/content.h"
#include "core/update/update_controller.h"
#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "flow/loading/area_loading_command.h"
#include "flow/loading/loading_controller.h"
#include "flow/save/save_manager.h"
#include "flow/save/storage_container.h"
#include "flow/startup/bootstrap.h"
#include "flow/startup/save_manager_loader.h"
#include "media/notifications/mobile_notification_manager.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

using namespace Engine;
using namespace Veltra;

const AssetReference kFarm{"3f6c2a8e-91d4-4b7a-a5c0-6e2d8b1f4c93", "scenes/farm"};

// Runs frames until the first area is up and the loading controller is idle.
bool RunUntilFarm(Runtime& runtime, int maxFrames = 900) {
    // The cap turns a start-up that gets stuck into a false result instead of an endless test.
    // Stepping comes before the check, so at least one frame runs even when the farm is still
    // active from an earlier pass.
    for (int i = 0; i < maxFrames; ++i) {
        runtime.Step();
        // Instance is asked only once Exists says so; until then the null pointer keeps the
        // condition below false.
        auto* controller = Loading::LoadingController::Exists() ? Loading::LoadingController::Instance() : nullptr;
        // Both halves are needed: a farm scene that is active while the controller still loads
        // does not count as arrived.
        if (Scenes::GetActive().Name() == "Farm" && controller && !controller->IsLoading()) return true;
    }
    return false;
}

// The members are built before SetUp runs, so RegisterAll finds a live runtime. The log is
// declared after the runtime and is therefore destroyed before it.
class StartupChainTest : public ::testing::Test {
protected:
    void SetUp() override { Farmyard::Content::RegisterAll(); }

    // The leading :: is needed because this member hides the free function of the same name.
    bool RunUntilFarm() { return ::RunUntilFarm(runtime); }

    // A change of area as the game makes it: a pending command, then the hub again.
    void PassThroughHubAgain(int saveSlot = -1) {
        // The command must be in place before the hub scene is loaded, since the hub picks it up
        // from there. The default slot of -1 names no slot and ends as slot 0 when none is active.
        auto command = std::make_shared<Loading::BaseAreaLoadingCommand>(kFarm);
        command->saveSlot = saveSlot;
        Bootstrap::loadingCommand() = command;
        Scenes::Load("BootstrapScene");
    }

    // Where a line containing `text` was first logged; -1 when it never was.
    long FirstLine(std::string_view text) const {
        // The result is an index into the captured entries, so comparing two results compares when
        // the lines were logged. Clearing the log starts the indexes again from 0.
        const auto& entries = log.Entries();
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].message.find(text) != std::string::npos) return static_cast<long>(i);
        return -1;
    }

    Runtime runtime;
    LogCapture log;
};

// Looks for the lines of one complete first start without regard to their order, then at the state
// the start leaves behind.
TEST_F(StartupChainTest, SplashToFirstAreaThroughTheHub) {
    Scenes::Load(0);
    ASSERT_TRUE(RunUntilFarm());
    for (const char* line : {"[SplashScreenItems] Video is no longer playing, allow transition to next scene",
                             "[Bootstrap] Loading singleton assets", "[Bootstrap] Initializing SaveManager",
                             "[Bootstrap] Defaulting active save slot to 0", "[Bootstrap] Loading LoadCommand",
                             "[AreaLoadingCommand] Beginning LoadSceneAsync."})
        EXPECT_TRUE(log.Contains(line)) << line;
    // A first start has to log no error at all; the loop prints each offending message.
    for (auto& entry : log.Entries()) EXPECT_NE(entry.level, LogLevel::Error) << entry.message;
    ASSERT_NE(SaveManager::Instance(), nullptr);
    EXPECT_EQ(SaveManager::Instance()->ActiveSlotIndex(), 0);
    EXPECT_NE(SaveManager::Instance()->characterLibrary.Get(), nullptr);
    EXPECT_TRUE(Update::UpdateController::Instance()->Inititalized());
    // First-start characters were put into the tray.
    EXPECT_TRUE(SaveManager::Instance()->ActiveSlot()->Storage()->GetChunk("actor:farmer")->GetBool("in_selection"));
}

TEST_F(StartupChainTest, TheHubRunsTheCommandOnlyOnceTheSaveManagerLoaderHasFinished) {
    Scenes::Load(0);
    ASSERT_TRUE(RunUntilFarm());
    EXPECT_NE(FirstLine("Set Character Library"), -1);
    // The loader's line about the save file has to come before the hub's hand-over to the command.
    EXPECT_LT(FirstLine("save file version"), FirstLine("[Bootstrap] Loading LoadCommand"));
    // By the time the farm is up the loader has to be gone.
    EXPECT_EQ(FindObjectOfType<SaveManagerLoader>(), nullptr);

    // A loader that starts when the hub is about to hand over still holds the hand-over back.
    log.Clear();
    PassThroughHubAgain();
    // Stops in the frame in which the hub reports its achievements step, which comes ahead of the
    // hand-over. If the line never comes, the loop gives up after 300 frames and the checks below
    // decide.
    for (int i = 0; i < 300 && FirstLine("[Bootstrap] Initializing Achievements") < 0; ++i) runtime.Step();
    GameObject::Create("LateLoader")->AddComponent<SaveManagerLoader>()->savemanagerLabel = "savemanager";
    ASSERT_TRUE(RunUntilFarm());
    // Must hold before the comparison: a missing line gives -1, which would pass as smaller than
    // any index.
    ASSERT_NE(FirstLine("save file version"), -1);
    EXPECT_LT(FirstLine("save file version"), FirstLine("[Bootstrap] Loading LoadCommand"));
}

TEST_F(StartupChainTest, SecondPassInitialisesOnlyWhatRunsEveryPass) {
    Scenes::Load(0);
    ASSERT_TRUE(RunUntilFarm());
    // Without this the lines of the first pass would still be found, and the checks for what must
    // not run again would fail.
    log.Clear();
    PassThroughHubAgain();
    ASSERT_TRUE(RunUntilFarm());
    for (const char* again : {"[Bootstrap] Initializing PopupTemplateUI", "[Bootstrap] Initializing ActorFactoryController",
                              "[Bootstrap] Initializing TimeDateManager", "[Bootstrap] Initializing Achievements",
                              "[Bootstrap] Initializing LoadingController"})
        EXPECT_TRUE(log.Contains(again)) << again;
    for (const char* once : {"[Bootstrap] Loading singleton assets", "[Bootstrap] Instantiating",
                             "[Bootstrap] Initializing MobileNotificationManager", "[Bootstrap] Initializing SaveManager",
                             "We are telling the singleton"})
        EXPECT_FALSE(log.Contains(once)) << once;
    // The log shows that nothing was announced twice; the counts show that no second object was
    // made either.
    EXPECT_EQ(FindObjectsOfType<SaveManager>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<Quillfen::Mobile::MobileNotificationManager>().size(), 1u);
}

// The slots run from 0 to 3: a command for -1 ends in 0, one for 7 ends in 3, and 0, 2 and 3 are
// taken as they are.
TEST_F(StartupChainTest, CommandSlotIsClampedWhenNoSlotIsActive) {
    struct Case {
        int commandSlot, active;
    };
    for (Case c : {Case{-1, 0}, Case{0, 0}, Case{2, 2}, Case{3, 3}, Case{7, 3}}) {
        // Each case needs its own runtime, because the command's slot is looked at only while none
        // is active. The hub is loaded directly, without the splash scene.
        Runtime fresh;
        Farmyard::Content::RegisterAll();
        PassThroughHubAgain(c.commandSlot);
        for (int i = 0; i < 300 && !SaveManager::Instance(); ++i) fresh.Step();
        // The first loop ends as soon as the manager exists; these frames leave the hub time to
        // settle the slot.
        for (int i = 0; i < 120; ++i) fresh.Step();
        ASSERT_NE(SaveManager::Instance(), nullptr);
        EXPECT_EQ(SaveManager::Instance()->ActiveSlotIndex(), c.active) << c.commandSlot;
    }
}

// The chunks of the active slot once the first area is up, after a start whose data folder
// holds `slotFile` as "slot0.dat" (none when empty).
std::vector<std::string> ChunksAfterStart(const std::string& slotFile, bool& keptAside) {
    Runtime runtime;
    Farmyard::Content::RegisterAll();
    // The folder is asked for while the runtime lives, and the file is written before the first
    // scene is loaded, so start-up finds it there.
    const std::string folder = Application::PersistentDataPath();
    if (!slotFile.empty()) std::ofstream(folder + "/slot0.dat", std::ios::binary) << slotFile;
    Scenes::Load(0);
    std::vector<std::string> ids;
    // A start that never arrives gives an empty list and leaves keptAside as the caller set it.
    if (!RunUntilFarm(runtime)) return ids;
    keptAside = false;
    // Only the beginning of the name is compared, so a suffix after it does not matter. The file
    // counts as kept only when its bytes equal those written, not merely because it exists.
    for (auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("slot0.dat.unreadable", 0) == 0) {
            std::ifstream in(entry.path(), std::ios::binary);
            keptAside = std::string((std::istreambuf_iterator<char>(in)), {}) == slotFile;
        }
    // The ids are copied out as strings because the runtime ends with this function.
    for (auto& chunk : SaveManager::Instance()->ActiveSlot()->Storage()->Chunks()) ids.push_back(chunk->ID());
    return ids;
}

TEST(StartupChainRuns, UnreadableSlotFileIsKeptAsideAndPlayGoesOnWithAnEmptySlot) {
    // Declared outside both runs, so the same capture shows no slot error after the first and one
    // after the second.
    LogCapture log;
    bool keptAside = false;
    const std::vector<std::string> clean = ChunksAfterStart("", keptAside);
    // Guards the baseline: a start that failed would also give an empty list.
    ASSERT_FALSE(clean.empty());
    EXPECT_FALSE(log.Contains("slot0.dat", LogLevel::Error));

    // A slot file cut short in its last chunk: the whole one before it must not reach the slot.
    auto saved = std::make_shared<StorageContainer>();
    saved->GetChunk("actor:cow")->SetBool("in_selection", true);
    saved->GetChunk("actor:pig")->SetBool("in_selection", true);
    const auto image = saved->Save();
    const std::string damagedFile(image.begin(), image.end() - 3);
    const std::vector<std::string> damaged = ChunksAfterStart(damagedFile, keptAside);
    EXPECT_TRUE(log.Contains("slot0.dat", LogLevel::Error));
    EXPECT_TRUE(keptAside);
    // Nothing of the file reached the slot: it holds only what a first start adds.
    EXPECT_EQ(std::find(damaged.begin(), damaged.end(), "actor:cow"), damaged.end());
    // Compares against the first start, so an id that only the damaged file could have brought in
    // is named.
    for (const std::string& id : damaged)
        EXPECT_NE(std::find(clean.begin(), clean.end(), id), clean.end()) << id;
    EXPECT_NE(std::find(damaged.begin(), damaged.end(), "actor:farmer"), damaged.end()) << "play went on";
}

// Bootstrap's state is reached through static calls, so anything the first runtime left would show
// in the second. It is checked before the scene is loaded, while nothing of this run has touched
// it.
TEST(StartupChainRuns, ASecondRuntimeStartsTheHubAfresh) {
    for (int run = 0; run < 2; ++run) {
        Runtime runtime;
        LogCapture log;
        Farmyard::Content::RegisterAll();
        EXPECT_FALSE(Bootstrap::SingletonsLoaded()) << run;
        EXPECT_EQ(Bootstrap::loadingCommand(), nullptr) << run;
        Scenes::Load(0);
        ASSERT_TRUE(RunUntilFarm(runtime)) << run;
        EXPECT_TRUE(log.Contains("[Bootstrap] Loading singleton assets")) << run;
        EXPECT_TRUE(Bootstrap::SingletonsLoaded());
    }
}

// A FIFO waits for a writer when opened; in place of the slot or the preferences it once held
// start-up for good.
TEST_F(StartupChainTest, FifosInPlaceOfTheSlotAndPreferencesDoNotHoldUpStartUp) {
    Farmyard::Testing::TempFolder folder("farmyard_startup_fifo");
    ASSERT_EQ(::mkfifo(folder.PathOf("slot0.dat").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo(folder.PathOf("preferences.dat").c_str(), 0644), 0);
    // The FIFOs are made first and the runtime is then pointed at their folder, so they are there
    // from its first moment.
    RuntimeSettings settings;
    settings.dataPath = folder.Path().string();
    Runtime fresh(settings);
    Farmyard::Content::RegisterAll();
    Scenes::Load(0);
    // The cap cannot help against a blocking open, as Step would then not return; the test passes
    // only if the files are refused without waiting.
    for (int i = 0; i < 900 && Scenes::GetActive().Name() != "Farm"; ++i) fresh.Step();
    EXPECT_EQ(Scenes::GetActive().Name(), "Farm");
    EXPECT_TRUE(log.Contains("[SlotFile] Could not read " + folder.PathOf("slot0.dat"), LogLevel::Error));
    EXPECT_TRUE(log.Contains("not a regular file", LogLevel::Warning));
}

} // namespace
