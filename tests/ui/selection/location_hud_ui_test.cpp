/*
 * Drives the location HUD through its public handlers and checks two separate parts of it. The
 * first fixture wires up to three trays, their buttons and sounds; its tests press buttons, step
 * the runtime and compare which trays, buttons and sounds are on. The second makes the HUD a layer
 * of a root UI with achievement tasks and popups; its tests report steps and completions and read
 * the three stars and the top layer. Transitions and sounds take time, so it matters whether a
 * check comes before or after the frames are stepped.
 */
#include "ui/selection/location_hud_ui.h"

#include "engine/assets/object_template.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "flow/sound/sound_set.h"
#include "items/achievements/achievement.h"
#include "items/achievements/achievement_collection.h"
#include "ui/easing/ui_base_transition.h"
#include "ui/layers/layered_ui_controller.h"
#include "ui/popups/achievement_increment_popup_ui.h"
#include "ui/popups/popup_template_ui.h"
#include "ui/popups/popup_ui.h"
#include "ui/root/root_ui.h"
#include "ui/selection/object_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using namespace Veltra::UI;

// The HUD with its three trays (the character and vehicle trays with a transition of 0.5 s), the
// trays' buttons, the object hidden while the stored-actor tray is open, and a sound set of one
// clip for each tray sound.
class LocationHUDTrays : public ::testing::Test {
protected:
    // Without vehicles the HUD is given no vehicle tray, but it still gets the button object,
    // hidden from the start.
    explicit LocationHUDTrays(bool withVehicles = true) {
        hud = GameObject::Create("HUD")->AddComponent<LocationHUDUI>();
        characters = Tray<CharacterSelection>("Characters");
        hud->_characterSelection = characters;
        if (withVehicles) {
            vehicles = Tray<VehicleSelection>("Vehicles");
            hud->_vehicleSelection = vehicles;
        }
        stored = Tray<InventorySelection>("Stored");
        hud->_inventorySelection = stored;
        characterButton = GameObject::Create("CharactersButton");
        vehicleButton = GameObject::Create("VehiclesButton");
        vehicleButton->SetActive(withVehicles);
        hud->_characterSelectionButtonObject = characterButton;
        hud->_vehicleSelectionButtonObject = vehicleButton;
        shelf = GameObject::Create("ShelfFace");
        hud->HiddenWhileInventoryOpen = shelf;
        hud->showCharactersSoundSet = Sound("show_characters");
        hud->showVehiclesSoundSet = Sound("show_vehicles");
        hud->hideTraySoundSet = Sound("hide");
        // One frame passes with the wiring complete before a test presses anything.
        runtime.Step();
    }

    template <typename T> T* Tray(const char* name) {
        GameObject* object = GameObject::Create(name);
        auto* tray = object->AddComponent<T>();
        // The stored-actor tray gets no transition. With if constexpr the assignment is not even
        // compiled for that type.
        if constexpr (!std::is_same_v<T, InventorySelection>) tray->Transition = object->AddComponent<UIBaseTransition>();
        // Trays start closed, because Open judges a tray by this flag.
        object->SetActive(false);
        return tray;
    }

    static SoundSet* Sound(const std::string& name) {
        auto* set = Assets::Create<SoundSet>(name);
        // The clip has the same name as its set, which is how Playing tells the trays' sounds
        // apart.
        set->clips.emplace_back(AudioClip::Create(name, std::vector<float>(50, 0.5f), 1, 100));
        return set;
    }

    // The clips playing now, by name.
    static std::string Playing() {
        std::string names;
        // Names are joined with spaces, so two sounds at once give a text that matches no single
        // expected name.
        for (AudioSource* source : FindObjectsOfType<AudioSource>())
            if (source->IsPlaying() && source->GetClip()) names += (names.empty() ? "" : " ") + source->GetClip()->GetName();
        return names;
    }

    // Presses one of the buttons 'C', 'V' or 'S', and lets its transition and sound end.
    void Press(char button, bool settle = true) {
        if (button == 'C') hud->OnShowCharacterSelection();
        if (button == 'V') hud->OnShowVehicleSelection();
        if (button == 'S') hud->OnShowInventorySelection();
        // Forty frames outlast the 0.5 s transition: the hiding test below finds its tray asleep
        // after 31.
        if (settle) runtime.StepFrames(40);
    }

    // A null tray counts as closed. A tray that is still sliding away counts as open, since its
    // object is active until the transition ends.
    static bool Open(const ObjectSelection* tray) { return tray && tray->GetGameObject()->ActiveSelf(); }

    Runtime runtime;
    LogCapture log;
    LocationHUDUI* hud = nullptr;
    CharacterSelection* characters = nullptr;
    VehicleSelection* vehicles = nullptr;
    InventorySelection* stored = nullptr;
    GameObject* characterButton = nullptr;
    GameObject* vehicleButton = nullptr;
    GameObject* shelf = nullptr;
};

// The same HUD in a place that has no vehicles: the tray pointer stays null while the button
// object is set.
class LocationHUDWithoutVehicles : public LocationHUDTrays {
protected:
    LocationHUDWithoutVehicles() : LocationHUDTrays(false) {}
};

// One row of the table. The row "CS" then 'C' opens the characters, opens the stored tray over
// them and then presses the character button again. The three flags are the expected visibility of
// the two buttons and the shelf.
struct TrayCase {
    const char* before; // buttons pressed first
    char press;
    // What is open afterwards: "C" characters, "V" vehicles, "S" stored, "-" none.
    const char* open;
    bool characterButton;
    bool vehicleButton;
    bool shelf;
    const char* sound; // "" for none
};

TEST_F(LocationHUDTrays, EachButtonOpensOrClosesItsTrayClosingTheOthers) {
    const TrayCase cases[] = {
        {"", 'C', "C", true, false, true, "show_characters"},
        {"C", 'C', "-", true, true, true, "hide"},
        {"", 'V', "V", false, true, true, "show_vehicles"},
        {"V", 'V', "-", true, true, true, "hide"},
        {"C", 'V', "V", false, true, true, "show_vehicles"},
        {"V", 'C', "C", true, false, true, "show_characters"},
        {"", 'S', "S", true, true, false, ""},
        {"S", 'S', "-", true, true, true, ""},
        {"S", 'C', "C", true, false, true, "show_characters"},
        {"S", 'V', "V", false, true, true, "show_vehicles"},
        // The character tray closes at once and silently; its hidden vehicle button stays hidden.
        {"C", 'S', "S", true, false, false, ""},
        {"CS", 'S', "-", true, false, true, ""},
        {"CS", 'C', "C", true, false, true, "show_characters"},
        {"CSC", 'C', "-", true, true, true, "hide"},
    };
    for (const TrayCase& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " then " + c.press);
        // Each earlier press settles before the next, so the press under test starts with no
        // transition running.
        for (const char* before = c.before; *before; ++before) Press(*before);
        // These extra frames let the sounds of the earlier presses run out, so that Playing hears
        // just the press under test.
        runtime.StepFrames(60);
        // Not settled, because the sound has to be read while it plays. The trays are read 40
        // frames later, when a closing one has gone to sleep.
        Press(c.press, false);
        EXPECT_EQ(Playing(), c.sound);
        runtime.StepFrames(40);
        // Letters of open trays are joined, so two trays open together would give a text such as
        // "CS" and fail against a single letter.
        const std::string open = std::string(Open(characters) ? "C" : "") + (Open(vehicles) ? "V" : "") +
                                 (Open(stored) ? "S" : "");
        EXPECT_EQ(open.empty() ? "-" : open, c.open);
        EXPECT_EQ(characterButton->ActiveSelf(), c.characterButton);
        EXPECT_EQ(vehicleButton->ActiveSelf(), c.vehicleButton);
        EXPECT_EQ(shelf->ActiveSelf(), c.shelf);
        // Back to the start: all closed, both buttons and the shelf shown.
        for (ObjectSelection* tray : std::vector<ObjectSelection*>{characters, vehicles, stored})
            tray->GetGameObject()->SetActive(false);
        characterButton->SetActive(true);
        // The row "C" then 'S' ends with this button hidden. Without this line the next row would
        // not begin from the common start.
        vehicleButton->SetActive(true);
        shelf->SetActive(true);
        // Lets what is left of the row's sounds and transitions end before the next row.
        runtime.StepFrames(60);
    }
    EXPECT_EQ(log.CountLevel(LogLevel::Error) + log.CountLevel(LogLevel::Warning), 0);
}

// A closing tray slides away with its transition before it sleeps; one closed by another button
// sleeps at once.
TEST_F(LocationHUDTrays, TheCharacterTrayHidesWithItsTransitionOnlyFromItsOwnButton) {
    Press('C');
    Press('C', false);
    // No frame has passed since the second press: the transition has turned to hiding, but the
    // tray is still awake.
    EXPECT_TRUE(Open(characters));
    EXPECT_FALSE(characters->Transition->Showing());
    runtime.StepFrames(31);
    EXPECT_FALSE(Open(characters));

    Press('C');
    // The tray is fully shown, so the closing that follows has a whole transition to skip.
    EXPECT_FLOAT_EQ(characters->Transition->Value(), 1);
    Press('S', false);
    // It is closed without a single frame having been stepped.
    EXPECT_FALSE(Open(characters));
}

TEST_F(LocationHUDWithoutVehicles, TheVehicleButtonStaysHiddenAndItsPressOnlyClosesTheOthers) {
    Press('C');
    // With vehicles this second press would show the vehicle button again, as the table's row "C"
    // then 'C' expects. Here it must not.
    Press('C');
    EXPECT_FALSE(vehicleButton->ActiveSelf());
    EXPECT_TRUE(characterButton->ActiveSelf());
    Press('S');
    // There is no tray to open, but the stored one still closes and the shelf comes back.
    Press('V');
    EXPECT_FALSE(Open(stored));
    EXPECT_TRUE(shelf->ActiveSelf());
    EXPECT_FALSE(vehicleButton->ActiveSelf());
    hud->SetButtonVisibility(nullptr, characters, true); // no button: nothing to do
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

// An achievement whose count the test sets.
class CountedAchievement : public Achievement {
public:
    int count = 0;
    std::int32_t GetCurrentCount() override { return count; }
    // Whole steps only: with 2 counts for each step, counts of 4 and 5 both give 2. A step size of
    // zero gives 0 and avoids the division.
    std::int32_t GetCurrentIncrement() override { return _countPerIncrement > 0 ? count / _countPerIncrement : 0; }
};

// The HUD as a layer of the root UI with the increment and completion popups, its three stars,
// and the active achievements: a task of three steps and one of six counts in three steps.
class LocationHUDStars : public ::testing::Test {
protected:
    LocationHUDStars() {
        GameObject* ui = GameObject::Create("RootUI");
        auto* canvas = ui->AddComponent<Canvas>();
        layers = ui->AddComponent<LayeredUIController>();
        layers->_rootCanvas = canvas;
        ui->AddComponent<RootUI>()->_layeredController = layers;
        auto* popups = GameObject::Create("Popups")->AddComponent<PopupTemplateUI>();
        popups->_achievementIncrementPopup = ObjectTemplate::Create("Increment", [](GameObject& root) {
            root.AddComponent<AchievementIncrementPopupUI>();
            root.SetActive(false);
        });
        popups->_achievementCompletePopup = ObjectTemplate::Create("Complete", [](GameObject& root) {
            root.AddComponent<Completed>();
            root.SetActive(false);
        });

        active = Assets::Create<AchievementCollection>("Active");
        // The order matters, as the HUD shows the task added first and moves on to the second when
        // it is completed.
        first = Task("feed_the_chick", 3, 1);
        // Six counts at two for each step make three steps, one for each star.
        second = Task("water_the_field", 6, 2);

        GameObject* hudObject = GameObject::Create("HUD", canvas->GetTransform());
        hud = hudObject->AddComponent<LocationHUDUI>();
        hud->_activeAchievements = active;
        button = GameObject::Create("Achievement", hudObject->GetTransform());
        hud->_achievementButton = button;
        // The loop goes over the addresses of the HUD's own fields, so the assignment fills the
        // fields and not copies.
        for (Weak<Image>* star : {&hud->_achievementStar1, &hud->_achievementStar2, &hud->_achievementStar3})
            *star = GameObject::Create("Star", button->GetTransform())->AddComponent<Image>();
        layers->RegisterLayer(hud);
        // Activation comes last because it sets up the button from the active tasks, which must be
        // in the collection by then.
        layers->ActivateLayer(hud, -1);
    }

    // Adds nothing to a popup but the ID by which Top recognises it. The constructor above can
    // name it because member function bodies are compiled with the whole class known.
    class Completed : public PopupUI {
    public:
        std::string LayerID() const override { return "achievement_complete_popup"; }
    };

    // Needs the collection to exist already, since the task is both pointed at it and added to it.
    CountedAchievement* Task(const char* id, int max, int perIncrement) {
        auto* task = GameObject::Create(id)->AddComponent<CountedAchievement>();
        task->_id = id;
        task->_maxCount = max;
        task->_countPerIncrement = perIncrement;
        task->_activeAchievements = active;
        active->Add(task);
        return task;
    }

    // "x" for a white star, "-" for a black one.
    std::string Stars() const {
        std::string shown;
        for (const Weak<Image>* star : {&hud->_achievementStar1, &hud->_achievementStar2, &hud->_achievementStar3}) {
            const Color color = (*star)->GetColor();
            // A colour other than pure white or black gives "?", so a half-tinted star fails the
            // comparison.
            shown += color == Color(1, 1, 1, 1) ? "x" : color == Color(0, 0, 0, 1) ? "-" : "?";
        }
        return shown;
    }

    std::string Top() const { return layers->ActiveLayerID(); }

    void Step(CountedAchievement* task, int count) {
        // The count is set before the HUD is told, so the task and the reported number agree while
        // the HUD handles the step.
        task->count = count;
        hud->OnAchievementIncremented(task, count);
    }

    Runtime runtime;
    LogCapture log;
    LayeredUIController* layers = nullptr;
    AchievementCollection* active = nullptr;
    CountedAchievement* first = nullptr;
    CountedAchievement* second = nullptr;
    LocationHUDUI* hud = nullptr;
    GameObject* button = nullptr;
};

// Each step lights one more star and shows the increment popup, except the last: the
// completion closes the open increment popup, shows its own and moves on to the next task.
TEST_F(LocationHUDStars, TheStarsFollowTheStepsAndTheCompletionClosesTheIncrementPopup) {
    EXPECT_EQ(Stars(), "---");
    EXPECT_TRUE(button->ActiveSelf());
    const char* const lit[] = {"x--", "xx-"};
    for (int count = 1; count <= 2; ++count) {
        Step(first, count);
        // The counts run from 1 and the array from 0: after the first step lit[0], "x--", is
        // expected.
        EXPECT_EQ(Stars(), lit[count - 1]);
        EXPECT_EQ(Top(), AchievementIncrementPopupUI::ID);
        EXPECT_TRUE(log.Contains("[LocationHUDUI] achievement feed_the_chick is now " + std::to_string(count) + "/3"));
    }
    Step(first, 3);
    EXPECT_EQ(Stars(), "xxx");
    EXPECT_EQ(Top(), AchievementIncrementPopupUI::ID) << "the last step shows no new popup";
    // The last step and the completion are separate calls, so the three lit stars can be seen
    // before the next task replaces them.
    hud->OnAchievementCompleted(first);
    EXPECT_EQ(Top(), "achievement_complete_popup");
    // The increment popup must be gone altogether and not just lie under the completion popup.
    EXPECT_FALSE(layers->HasActiveLayer(AchievementIncrementPopupUI::ID));
    EXPECT_FALSE(active->Contains(first));
    EXPECT_EQ(Stars(), "---") << "the next task's stars";

    Step(second, 4); // two of three steps of two counts each
    EXPECT_EQ(Stars(), "xx-");
    hud->OnAchievementCompleted(second);
    // That was the last task, so there is nothing left for the button to show.
    EXPECT_FALSE(button->ActiveSelf());
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(LocationHUDStars, OtherSourcesAndTasksOfOtherThanThreeStepsLeaveTheStars) {
    Step(first, 1);
    // A transform is no achievement, so the 2 that comes with it must not light a second star.
    hud->OnAchievementIncremented(button->GetTransform(), 2);
    hud->OnAchievementCompleted(nullptr);
    EXPECT_EQ(Stars(), "x--");
    EXPECT_TRUE(active->Contains(first));

    // Four counts at one for each step make four steps, which three stars cannot show. The count
    // is full, so any change to the stars would be noticed.
    CountedAchievement* odd = Task("four_steps", 4, 1);
    odd->count = 4;
    hud->UpdateAchievement(odd);
    EXPECT_EQ(Stars(), "x--");
    EXPECT_TRUE(log.Contains("[LocationHUDUI] achievement four_steps with max increments != 3 not supported."));
}

// A HUD activated with no active task hides its button.
TEST_F(LocationHUDStars, WithoutAnActiveTaskTheButtonIsHidden) {
    first->GetGameObject()->SetActive(false);
    second->GetGameObject()->SetActive(false);
    // The HUD is already active from the fixture, so it is taken down and activated again to make
    // it look at the tasks anew.
    layers->DeactivateLayer(hud);
    layers->ActivateLayer(hud, -1);
    EXPECT_FALSE(button->ActiveSelf());
}

} // namespace
