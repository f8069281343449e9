#include "ui/layers/main_menu_ui.h"

#include "content/scenes.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "flow/save/storage_chunk.h"
#include "tests/support/menu_world.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace Farmyard::Testing;
using Farmyard::Content::kPlayDisabledKey;

class MainMenuTest : public MenuWorld {
protected:
    static Engine::Button* PlayButton() { return Engine::GameObject::Find("Play")->GetComponent<Engine::Button>(); }
};

TEST_F(MainMenuTest, AMissingPlayDisabledKeyReadsFalseIsStoredFalseAndPlayLeadsToTheMap) {
    ASSERT_TRUE(inMenu);
    std::shared_ptr<Veltra::StorageChunk> chunk;
    std::string key;
    ASSERT_TRUE(Storage()->TryGetChunkFromPath(kPlayDisabledKey, chunk, key));
    EXPECT_TRUE(chunk->HasKey(key));
    EXPECT_FALSE(chunk->GetBool(key));
    EXPECT_TRUE(PlayButton()->Interactable());
    Tap(kMenuPlay);
    EXPECT_TRUE(ArriveIn(runtime, "MapMenu"));
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0);
}

// The flag is read when the menu comes up: set on the map (a bedtime holds), it turns play off on
// the way back, and neither the button nor a key leads around it.
TEST_F(MainMenuTest, WithPlayDisabledNothingOnTheMenuLeadsIntoPlay) {
    ASSERT_TRUE(inMenu);
    Tap(kMenuPlay);
    ASSERT_TRUE(ArriveIn(runtime, "MapMenu"));
    HoldABedtime();
    Tap(kMapHome);
    ASSERT_TRUE(ArriveIn(runtime, "MainMenu"));

    EXPECT_FALSE(PlayButton()->Interactable());
    Tap(kMenuPlay);
    for (const Engine::KeyCode key : {Engine::KeyCode::Space, Engine::KeyCode::Return}) {
        Engine::InputInjector::KeyDown(key);
        runtime.Step();
        Engine::InputInjector::KeyUp(key);
        runtime.Step();
    }
    EXPECT_FALSE(ArriveIn(runtime, "MapMenu", 400));
    EXPECT_EQ(Engine::Scenes::GetActive().Name(), "MainMenu");
}

} // namespace
