/*
 * Builds a mixer, its manager and a menu of skin buttons, then checks which skins the menu lists,
 * which button it outlines and what cancelling restores. The menu reads the skin names of the
 * mixer's skeleton and fills its buttons for the chosen category. A pressed button passes its skin
 * on to the mixer, and the outlines are then refreshed to match. The menu has to be stepped until
 * it is loaded before its buttons can be used.
 */
#include "actors/mixer/mix_match_menu_manager.h"

#include "actors/mixer/char_mixer.h"
#include "actors/mixer/mix_and_match_button.h"
#include "actors/mixer/mix_match_manager.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/skeleton/skeleton_data_asset.h"
#include "engine/skeleton/skeleton_graphic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;

// The part of a skin's name before the slash decides where it is listed. The overall belongs to
// two categories, so it appears under clothes and under legs alike.
constexpr const char* kSkeletonText = R"(
skeleton dressable
bone root
slot hat bone=root attachment=hat
slot body bone=root attachment=body
slot legs bone=root attachment=legs
skin accessories/cap
attachment hat hat width=1 height=1
skin clothes/coat
attachment body body width=1 height=1
skin clothes/shirt
attachment body body width=1 height=1
skin legs/jeans
attachment legs legs width=1 height=1
skin clothes-and-legs/overall
attachment body body width=1 height=1
attachment legs legs width=1 height=1
)";

// A mixer and its menu, no save slot; the menu lists once the "DDM" marker is there.
class MixMatchMenuManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        BuildScope scope;
        auto* asset = Assets::Create<SkeletonDataAsset>("dressable");
        asset->SetText(kSkeletonText);
        GameObject* preview = GameObject::Create("Preview");
        preview->AddComponent<SkeletonGraphic>()->SetSkeletonDataAsset(asset);
        mixer = preview->AddComponent<CharMixer>();
        // These two pieces are set on purpose although no choice is saved: the second test shows
        // that neither is worn after set-up.
        mixer->hatSkin = "accessories/cap";
        mixer->clothesSkin = "clothes/shirt";
        auto* button = ObjectTemplate::Create("Button", [](GameObject& root) {
            // The outline is made inside the template's function, so a button gets one of its own
            // as a child and can be highlighted separately.
            root.AddComponent<MixAndMatchButton>()->outline = GameObject::Create("Outline", root.GetTransform());
        });
        GameObject* screen = GameObject::Create("Screen");
        manager = screen->AddComponent<MixMatchManager>();
        menu = screen->AddComponent<MixMatchMenuManager>();
        // Manager and menu refer to each other and the manager also needs the mixer, so all the
        // links are set before the build scope ends.
        manager->currentChar = mixer;
        manager->menu = menu;
        menu->manager = manager;
        menu->buttonTemplate = button;
        menu->activeMenu = CharMixer::ItemType::clothes;
        GameObject::Create("Ready")->SetTag(MixMatchMenuManager::ReadyTag);
    }

    // Names come in button order, so the expectations check the order of the list as well as its
    // contents.
    std::vector<std::string> Listed() const {
        std::vector<std::string> names;
        for (const auto& button : menu->activeButtons) names.push_back(button->itemSkin);
        return names;
    }
    // Plain pointers let a test compare identities and tell a reused button from a new one with
    // the same skin.
    std::vector<MixAndMatchButton*> Buttons() const {
        std::vector<MixAndMatchButton*> all;
        for (const auto& button : menu->activeButtons) all.push_back(button.Get());
        return all;
    }

    // The log is declared before the runtime, so it is built first and outlives it.
    LogCapture log;
    Runtime runtime;
    CharMixer* mixer = nullptr;
    MixMatchManager* manager = nullptr;
    MixMatchMenuManager* menu = nullptr;
};

TEST_F(MixMatchMenuManagerTest, ListsTheSkinsOfTheCategoryAndReusesHiddenButtons) {
    runtime.StepFrames(2, 0.1);
    ASSERT_TRUE(menu->IsLoaded());
    EXPECT_EQ(Listed(), (std::vector<std::string>{"clothes/coat", "clothes/shirt", "clothes-and-legs/overall"}));
    // The clothes list is the longest, with three entries, so these buttons are enough for the
    // shorter lists that follow.
    const std::vector<MixAndMatchButton*> made = Buttons();

    struct Case {
        int index;
        std::vector<std::string> listed;
    };
    // Indices 2 and 3 both give the legs list, and index 0 gives the hats. The number of buttons
    // in use goes from 3 to 2, stays at 2 and ends at 1, so none has to be added.
    for (const Case& c : {Case{2, {"legs/jeans", "clothes-and-legs/overall"}}, Case{3, {"legs/jeans", "clothes-and-legs/overall"}},
                          Case{0, {"accessories/cap"}}}) {
        menu->ShiftMenu(nullptr, c.index);
        EXPECT_EQ(Listed(), c.listed) << c.index;
    }
    // Three buttons were ever made; the hat's is one of them, the other two wait hidden.
    EXPECT_EQ(menu->activeButtons.size() + menu->unActiveButtons.size(), 3u);
    EXPECT_NE(std::find(made.begin(), made.end(), Buttons()[0]), made.end());
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(MixMatchMenuManagerTest, HighlightsTheWornPieceAfterAnEquipAndCancelGoesBack) {
    runtime.StepFrames(2, 0.1);
    ASSERT_TRUE(menu->IsLoaded());
    // It reads the outline's own active flag, so the answer does not depend on whether its parents
    // are shown.
    const auto outlined = [this] {
        std::vector<std::string> shown;
        for (const auto& button : menu->activeButtons)
            if (button->outline->ActiveSelf()) shown.push_back(button->itemSkin);
        return shown;
    };
    // No slot to load a choice from: the mixer starts undressed, and nothing is worn.
    EXPECT_EQ(outlined(), std::vector<std::string>{});
    // The first button is the coat, as the clothes list begins with it. Sending it changes the
    // mixer, and the outlines are brought up to date by the separate call that follows.
    Buttons()[0]->SendItemInfo();
    menu->HighLightActiveSkinsButton();
    EXPECT_EQ(mixer->clothesSkin, "clothes/coat");
    EXPECT_EQ(outlined(), (std::vector<std::string>{"clothes/coat"}));
    // Before any confirm, cancelling returns to the choice loaded at set-up (none: no slot).
    manager->ReloadOriginal();
    // The result is empty: neither the coat just equipped nor the shirt assigned in the fixture,
    // because the choice loaded at set-up held nothing.
    EXPECT_EQ(mixer->clothesSkin, "");
    EXPECT_EQ(mixer->hatSkin, "");
}

} // namespace
