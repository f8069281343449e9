/*
 * Checks when blocker components stop taps on actors, read from one static flag on
 * TouchPlayerControllerState. Enabling a blocker sets the flag, and disabling the last one clears
 * it after a short delay, which the steps place between 0.05 and 0.15 seconds. Destroying the last
 * one clears it immediately, and a scene change takes its blockers along. With AutoHandleBlocking
 * off, only the explicit calls change the flag.
 */
#include "ui/popups/actor_click_blocker.h"

#include "abilities/controllers/touch_player_controller_state.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using UI::Popups::ActorClickBlocker;
using Veltra::TouchPlayerControllerState;

class ActorClickBlockerTest : public ::testing::Test {
protected:
    static bool Blocked() { return TouchPlayerControllerState::BLOCKACTORINTERACTIONS(); }
    static GameObject* Popup(const char* name) {
        GameObject* popup = GameObject::Create(name);
        popup->AddComponent<ActorClickBlocker>();
        return popup;
    }

    Runtime runtime;
};

TEST_F(ActorClickBlockerTest, TapsStayBlockedWhileAnyBlockerIsEnabled) {
    GameObject* first = Popup("first");
    GameObject* second = Popup("second");
    runtime.Step();
    EXPECT_TRUE(Blocked());

    // Closing one of two popups lets no tap through.
    first->SetActive(false);
    // Twice the longest time a delayed clear may take, so a clear wrongly started by the first
    // popup would have shown by now.
    runtime.StepSeconds(0.3);
    EXPECT_TRUE(Blocked());

    // Reopening within the delay cancels the pending clear.
    second->SetActive(false);
    runtime.StepSeconds(0.05);
    EXPECT_TRUE(Blocked());
    second->SetActive(true);
    runtime.StepSeconds(0.3);
    EXPECT_TRUE(Blocked());

    // The clear runs though the blocker's object stays inactive.
    second->SetActive(false);
    runtime.StepSeconds(0.05);
    EXPECT_TRUE(Blocked());
    runtime.StepSeconds(0.1);
    EXPECT_FALSE(Blocked());
}

TEST_F(ActorClickBlockerTest, DestroyingTheLastBlockerClearsAtOnceAndManualBlockersOnlyObeyTheirOperations) {
    GameObject* popup = Popup("popup");
    runtime.Step();
    // No step follows before the check, so this clear cannot rely on the delay.
    Object::DestroyImmediate(popup);
    EXPECT_FALSE(Blocked());

    GameObject* manual = GameObject::Create("manual");
    // The object is inactive while the component is added, so AutoHandleBlocking is off before the
    // blocker is first enabled; otherwise the activation would already block.
    manual->SetActive(false);
    auto* blocker = manual->AddComponent<ActorClickBlocker>();
    blocker->AutoHandleBlocking = false;
    manual->SetActive(true);
    EXPECT_FALSE(Blocked());
    blocker->BlockInteractions();
    manual->SetActive(false);
    runtime.StepSeconds(0.3);
    EXPECT_TRUE(Blocked());
    blocker->UnBlockInteractions();
    EXPECT_FALSE(Blocked());
}

TEST_F(ActorClickBlockerTest, AScenesBlockersEndWithIt) {
    Scenes::Register({"WithPopup", -1, [](Scene) { Popup("popup"); }});
    Scenes::Register({"Plain", -1, [](Scene) {}});
    Scenes::Load("WithPopup");
    runtime.Step();
    ASSERT_TRUE(Blocked());
    // The popup is not closed by hand: replacing its scene alone has to release the flag within
    // one step.
    Scenes::Load("Plain");
    runtime.Step();
    EXPECT_FALSE(Blocked());
}

} // namespace
