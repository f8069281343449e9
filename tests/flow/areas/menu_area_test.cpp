/*
 * Takes a menu area through initialisation, with and without the save slot, and through saving.
 * Initialisation makes or reuses the game mode, reads the saved values if asked to, and puts the
 * menu screen on the layer stack; a game mode of the wrong kind stops it before any menu appears.
 * The carrot count shows where a value came from, since the template, the save and the running
 * mode are each given a different number.
 */
#include "flow/areas/menu_area.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "flow/game_modes/play_game_mode.h"
#include "flow/save/storage_container.h"
#include "tests/support/play_area_world.h"
#include "ui/layers/layered_ui.h"
#include "ui/layers/layered_ui_controller.h"
#include "ui/root/root_ui.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::AreaOptionsCommand;
using Farmyard::Testing::PlayAreaWorld;
using Farmyard::Testing::StepUntil;

class MenuAreaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Gives the mode's template a carrot count of 2, the value a mode has when nothing of the
        // save has been read.
        world.modes.Count("carrot", 2, 0, 9);
        BuildScope building;
        GameObject* root = GameObject::Create("RootUI");
        auto* canvas = root->AddComponent<Canvas>();
        layers = root->AddComponent<UI::LayeredUIController>();
        layers->_rootCanvas = canvas;
        root->AddComponent<UI::RootUI>()->_layeredController = layers;
        menu = GameObject::Create("MainMenu")->AddComponent<MenuArea>();
        // The area's chunk is named after this id, as the first test checks.
        menu->_rootScene = AssetReference("9a8b7c6d-5e4f-4a3b-9c2d-1e0f9a8b7c6d", "scenes/test_menu");
        menu->_menuTemplate = ObjectTemplate::Create("MenuScreen", [](GameObject& screen) {
            screen.AddComponent<UI::LayeredUI>();
        });
    }
    Promise<void> Initialize(bool fromSlot, std::vector<float>* progress = nullptr) {
        // The command lives on this stack frame and the area receives only a pointer to it, so the
        // helper waits for the promise to settle before it returns.
        AreaOptionsCommand command(fromSlot);
        Promise<void> initialized = menu->InitializeArea(&command);
        if (progress) initialized.Progress([progress](float p) { progress->push_back(p); });
        EXPECT_TRUE(StepUntil(runtime, [&] { return !initialized.IsPending(); }));
        return initialized;
    }

    Runtime runtime;
    LogCapture log;
    PlayAreaWorld world = PlayAreaWorld::Build();
    UI::LayeredUIController* layers = nullptr;
    MenuArea* menu = nullptr;
};

TEST_F(MenuAreaTest, MakesTheGameModeReadsItAndPutsTheMenuOnTheStack) {
    // Saved as 5 against the template's 2, so reading 5 later proves that the save was applied
    // after the mode was set up.
    world.Storage().GetChunk("__game_mode")->SetInt("carrot", 5);
    std::vector<float> progress;
    ASSERT_TRUE(Initialize(true, &progress).IsResolved());
    auto* mode = dynamic_cast<MenuGameMode*>(GameMode::CurrentGameMode());
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->GetInventoryStat("carrot", -1), 5);
    EXPECT_TRUE(world.Storage().HasChunk("area:9a8b7c6d-5e4f-4a3b-9c2d-1e0f9a8b7c6d"));
    ASSERT_NE(layers->ActiveLayer(), nullptr);
    EXPECT_EQ(layers->LayerCount(), 1);
    EXPECT_EQ(layers->ActiveLayer()->GetTransform()->Parent(), layers->RootCanvas()->GetTransform());
    EXPECT_EQ(progress.front(), 0.3f);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_TRUE(log.Contains("[MenuArea] Instantiating menu UI..."));

    // Entering again reuses the mode: initialised from the template, then read again.
    mode->SetInventoryStat("carrot", 8, false);
    world.Storage().GetChunk("__game_mode")->SetInt("carrot", 6);
    ASSERT_TRUE(Initialize(true).IsResolved());
    EXPECT_EQ(GameMode::CurrentGameMode(), mode);
    EXPECT_EQ(FindObjectsOfType<GameMode>().size(), 1u);
    EXPECT_EQ(mode->GetInventoryStat("carrot", -1), 6);

    // Without the slot: the mode's stage, then straight to the end, nothing of the save read.
    Object::DestroyImmediate(mode->GetGameObject());
    progress.clear();
    ASSERT_TRUE(Initialize(false, &progress).IsResolved());
    auto* fresh = dynamic_cast<MenuGameMode*>(GameMode::CurrentGameMode());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetInventoryStat("carrot", -1), 2);
    ASSERT_GE(progress.size(), 2u);
    // Only the last two reports are compared: 0.3 once the mode is done, then 1.0 with no steps
    // for the save in between.
    EXPECT_EQ(std::vector<float>(progress.end() - 2, progress.end()), (std::vector<float>{0.3f, 1.0f}));
}

TEST_F(MenuAreaTest, SavingWritesNothingForTheArea) {
    // The promise is already resolved without a single step, as there is nothing to wait for.
    ASSERT_TRUE(menu->SaveToSaveSlot(world.saveManager->ActiveSlot()).IsResolved());
    EXPECT_EQ(world.Storage().ChunkCount(), 0);
}

TEST_F(MenuAreaTest, AConfigurationErrorRejectsAndShowsNoMenu) {
    // Makes a mode of the wrong kind the current one before the menu area starts.
    world.modes.MakeMode<PlayGameMode>();
    Promise<void> initialized = Initialize(true);
    EXPECT_TRUE(initialized.IsRejected());
    EXPECT_EQ(initialized.Error(), "[MenuArea] Current GameMode is not active but is not a MenuGameMode.");
    EXPECT_EQ(layers->LayerCount(), 0);
}

} // namespace
