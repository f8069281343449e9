#include "content/content.h"
#include "core/update/update_controller.h"
#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "flow/loading/area_loading_command.h"
#include "flow/loading/loading_controller.h"
#include "flow/save/save_manager.h"
#include "flow/startup/bootstrap.h"
#include "media/notifications/mobile_notification_manager.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

using namespace Engine;
using namespace Veltra;

const AssetReference kFarm{"3f6c2a8e-91d4-4b7a-a5c0-6e2d8b1f4c93", "scenes/farm"};

class StartupChainTest : public ::testing::Test {
protected:
    void SetUp() override { Farmyard::Content::RegisterAll(); }

    // Runs frames until the first area is up and the loading controller is idle.
    bool RunUntilFarm(int maxFrames = 900) {
        for (int i = 0; i < maxFrames; ++i) {
            runtime.Step();
            auto* controller = Loading::LoadingController::Exists() ? Loading::LoadingController::Instance() : nullptr;
            if (Scenes::GetActive().Name() == "Farm" && controller && !controller->IsLoading()) return true;
        }
        return false;
    }

    // A change of area as the game makes it: a pending command, then the hub again.
    void PassThroughHubAgain(int saveSlot = -1) {
        auto command = std::make_shared<Loading::BaseAreaLoadingCommand>(kFarm);
        command->saveSlot = saveSlot;
        Bootstrap::loadingCommand() = command;
        Scenes::Load("BootstrapScene");
    }

    Runtime runtime;
    LogCapture log;
};

TEST_F(StartupChainTest, SplashToFirstAreaThroughTheHub) {
    Scenes::Load(0);
    ASSERT_TRUE(RunUntilFarm());
    for (const char* line : {"[SplashScreenItems] Video is no longer playing, allow transition to next scene",
                             "[Bootstrap] Loading singleton assets", "[Bootstrap] Initializing SaveManager",
                             "[Bootstrap] Defaulting active save slot to 0", "[Bootstrap] Loading LoadCommand",
                             "[AreaLoadingCommand] Beginning LoadSceneAsync."})
        EXPECT_TRUE(log.Contains(line)) << line;
    for (auto& entry : log.Entries()) EXPECT_NE(entry.level, LogLevel::Error) << entry.message;
    ASSERT_NE(SaveManager::Instance(), nullptr);
    EXPECT_EQ(SaveManager::Instance()->ActiveSlotIndex(), 0);
    EXPECT_NE(SaveManager::Instance()->characterLibrary.Get(), nullptr);
    EXPECT_TRUE(Update::UpdateController::Instance()->Inititalized());
    // First-start characters were put into the tray.
    EXPECT_TRUE(SaveManager::Instance()->ActiveSlot()->Storage()->GetChunk("actor:farmer")->GetBool("in_selection"));
}

TEST_F(StartupChainTest, SecondPassInitialisesOnlyWhatRunsEveryPass) {
    Scenes::Load(0);
    ASSERT_TRUE(RunUntilFarm());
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
    EXPECT_EQ(FindObjectsOfType<SaveManager>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<Quillfen::Mobile::MobileNotificationManager>().size(), 1u);
}

TEST_F(StartupChainTest, CommandSlotIsClampedWhenNoSlotIsActive) {
    struct Case {
        int commandSlot, active;
    };
    for (Case c : {Case{-1, 0}, Case{0, 0}, Case{2, 2}, Case{3, 3}, Case{7, 3}}) {
        Runtime fresh;
        Farmyard::Content::RegisterAll();
        PassThroughHubAgain(c.commandSlot);
        for (int i = 0; i < 300 && !SaveManager::Instance(); ++i) fresh.Step();
        for (int i = 0; i < 120; ++i) fresh.Step();
        ASSERT_NE(SaveManager::Instance(), nullptr);
        EXPECT_EQ(SaveManager::Instance()->ActiveSlotIndex(), c.active) << c.commandSlot;
    }
}

TEST_F(StartupChainTest, UnreadableSlotFileIsKeptAsideAndPlayGoesOn) {
    std::string path = Application::PersistentDataPath() + "/slot0.dat";
    {
        std::ofstream damaged(path, std::ios::binary);
        damaged << "not a save file";
    }
    Scenes::Load(0);
    ASSERT_TRUE(RunUntilFarm());
    EXPECT_TRUE(log.Contains("slot0.dat", LogLevel::Error));
    bool kept = false;
    for (auto& entry : std::filesystem::directory_iterator(Application::PersistentDataPath()))
        if (entry.path().filename().string().rfind("slot0.dat.unreadable", 0) == 0) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), {});
            kept = bytes == "not a save file";
        }
    EXPECT_TRUE(kept);
    // The slot goes on empty but for what this start added.
    EXPECT_FALSE(SaveManager::Instance()->ActiveSlot()->Storage()->HasChunk("not a save file"));
}

// A FIFO waits for a writer when opened; in place of the slot or the preferences it once held
// start-up for good.
TEST_F(StartupChainTest, FifosInPlaceOfTheSlotAndPreferencesDoNotHoldUpStartUp) {
    Farmyard::Testing::TempFolder folder("farmyard_startup_fifo");
    ASSERT_EQ(::mkfifo(folder.PathOf("slot0.dat").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo(folder.PathOf("preferences.dat").c_str(), 0644), 0);
    RuntimeSettings settings;
    settings.dataPath = folder.Path().string();
    Runtime fresh(settings);
    Farmyard::Content::RegisterAll();
    Scenes::Load(0);
    for (int i = 0; i < 900 && Scenes::GetActive().Name() != "Farm"; ++i) fresh.Step();
    EXPECT_EQ(Scenes::GetActive().Name(), "Farm");
    EXPECT_TRUE(log.Contains("[SlotFile] Could not read " + folder.PathOf("slot0.dat"), LogLevel::Error));
    EXPECT_TRUE(log.Contains("not a regular file", LogLevel::Warning));
}

} // namespace
