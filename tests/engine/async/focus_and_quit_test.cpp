/*
 * Checks that focus changes and quitting reach an active component once each and skip one on an
 * inactive object. Listener writes its callbacks into a shared list under the object's name, and
 * the test compares the whole list, so order counts as well.
 */
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

std::vector<std::string> gEvents;

class Listener : public Component {
protected:
    void OnFocusChanged(bool focused) override {
        gEvents.push_back(GetGameObject()->GetName() + (focused ? " focused" : " unfocused"));
    }
    void OnApplicationQuit() override { gEvents.push_back(GetGameObject()->GetName() + " quit"); }
};

TEST(FocusAndQuitTest, ReachActiveComponentsOnce) {
    // Empties the global list, which would still hold old entries if the test were repeated in one
    // process.
    gEvents.clear();
    LogCapture log;
    Runtime runtime;
    GameObject::Create("hen")->AddComponent<Listener>();
    GameObject::Create("asleep")->AddComponent<Listener>();
    GameObject::Find("asleep")->SetActive(false);
    runtime.Step();

    runtime.SetFocus(false);
    runtime.SetFocus(false); // no change: no call
    runtime.SetFocus(true);
    runtime.Quit();
    runtime.Quit();
    EXPECT_TRUE(runtime.QuitRequested());
    EXPECT_EQ(gEvents, (std::vector<std::string>{"hen unfocused", "hen focused", "hen quit"}));
}

} // namespace
