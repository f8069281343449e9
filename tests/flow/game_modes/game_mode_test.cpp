/*
 * Checks the pause tags of a game mode and the rule that one mode at a time is current. A mode is
 * paused while it holds at least one tag, and it raises its event when that state flips, not for
 * each tag. Enabling a mode takes currency from the previous one, and disabling the current mode
 * leaves none. The loading controller drives the same tags, so a running load pauses the mode
 * until it ends.
 */
#include "flow/game_modes/game_mode.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "flow/loading/loading_controller.h"
#include "tests/support/game_mode_world.h"
#include "tests/support/manual_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::GameModeWorld;

class GameModeTest : public ::testing::Test {
protected:
    Runtime runtime;
    LogCapture log;
    GameModeWorld world = GameModeWorld::Build();
};

TEST_F(GameModeTest, PausedWhileAnyTagIsSetAndAnnouncedOnlyWhenThatFlips) {
    GameMode* mode = world.MakeMode();
    auto* changed = Assets::Create<ObjectGameEvent>("PauseChanged");
    mode->_onGameModePauseChanged = changed;
    std::vector<bool> announced;
    // Reads the state from the sender inside the event, so the mode must have updated itself
    // before it raises.
    changed->AddListener([&](Object* const& sender, Object*) { announced.push_back(static_cast<GameMode*>(sender)->Paused()); });

    mode->SetPauseTag(world.savingTag);
    // Tags form a set and are not counted: after this repeat, a single removal still releases the
    // saving tag.
    mode->SetPauseTag(world.savingTag); // held once
    mode->SetPauseTag(world.loadingTag);
    // The loading tag is still held, so the mode stays paused and nothing is announced.
    mode->RemovePauseTag(world.savingTag);
    EXPECT_TRUE(mode->Paused());
    mode->RemovePauseTag(world.loadingTag);
    EXPECT_FALSE(mode->Paused());
    EXPECT_EQ(announced, (std::vector<bool>{true, false}));

    // A tag the mode does not list is refused and changes nothing.
    mode->SetPauseTag(Tags::Tag::CreateTag("Pause.Stray"));
    EXPECT_TRUE(log.Contains("[GameMode] Tag Pause.Stray is not a pausable tag for this game mode", LogLevel::Error));
    EXPECT_FALSE(mode->Paused());

    mode->SetPauseTag(world.savingTag);
    mode->SetPauseTag(world.loadingTag);
    // Two tags go at once but the state flips once. With the pause just before, that makes two
    // more announcements, 4 in all.
    mode->RemoveAllPauseTags();
    EXPECT_FALSE(mode->Paused());
    EXPECT_EQ(announced.size(), 4u);
}

TEST_F(GameModeTest, AModeThatIsNotPausableIgnoresEveryTagSilently) {
    GameMode* mode = world.MakeMode();
    mode->_pausable = false;
    mode->SetPauseTag(world.savingTag);
    // This tag would log an error on a pausable mode. Here the pausable flag is decided first, so
    // not even that is reported.
    mode->SetPauseTag(Tags::Tag::CreateTag("Pause.Stray"));
    EXPECT_FALSE(mode->Paused());
    EXPECT_FALSE(mode->HasPauseTag(world.savingTag));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(GameModeTest, EnablingASecondModeHandsOverCurrency) {
    GameMode* first = world.MakeMode("First");
    auto* activated = Assets::Create<ObjectGameEvent>("Activated");
    auto* deactivated = Assets::Create<ObjectGameEvent>("Deactivated");
    std::vector<std::string> order;
    activated->AddListener([&](Object* const& mode, Object*) { order.push_back("on " + mode->GetName()); });
    deactivated->AddListener([&](Object* const& mode, Object*) { order.push_back("off " + mode->GetName()); });
    // Only the deactivation event is wired to the first mode, which is already current, so the
    // order list has no entry for its activation.
    first->_onGameModeDeactivated = deactivated;
    EXPECT_EQ(GameMode::CurrentGameMode(), first);

    GameMode* second = nullptr;
    {
        // The scope delays enabling until the events are assigned; otherwise the second mode would
        // become current before its activation could be heard.
        BuildScope building;
        second = GameObject::Create("Second")->AddComponent<MenuGameMode>();
        second->_onGameModeActivated = activated;
        second->_onGameModeDeactivated = deactivated;
    }
    EXPECT_EQ(GameMode::CurrentGameMode(), second);
    EXPECT_FALSE(first->IsCurrent());

    first->SetEnabled(false); // not current: nothing happens
    EXPECT_EQ(GameMode::CurrentGameMode(), second);
    second->SetEnabled(false);
    EXPECT_EQ(GameMode::CurrentGameMode(), nullptr);
    // The old mode is told before the new one, and disabling the first mode later adds no second
    // entry for it.
    EXPECT_EQ(order, (std::vector<std::string>{"off First", "on Second", "off Second"}));
}

TEST_F(GameModeTest, StaysCurrentAcrossSceneLoads) {
    Scenes::Register({"Meadow", -1, [](Scene) {}});
    GameMode* mode = world.MakeMode();
    // The new scene builds nothing, so the current mode can only be the one made before the load.
    Scenes::Load("Meadow");
    runtime.StepFrames(2);
    EXPECT_EQ(GameMode::CurrentGameMode(), mode);
}

TEST_F(GameModeTest, HoldsTheLoadingTagWhileALoadRuns) {
    BaseGameMode* mode = world.MakeMode();
    // The test resolves this command by hand, which keeps the load running for as long as the
    // checks need.
    auto command = std::make_shared<Farmyard::Testing::ManualCommand>();
    Loading::LoadingController::Instance()->Load(command);
    runtime.StepFrames(3);
    EXPECT_TRUE(mode->HasPauseTag(world.loadingTag));
    EXPECT_TRUE(mode->Paused());
    command->promise.Resolve();
    runtime.StepFrames(4);
    EXPECT_FALSE(mode->HasPauseTag(world.loadingTag));
    EXPECT_FALSE(mode->Paused());
    // No error means the controller's tag is one that the mode lists as pausable.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

} // namespace
