/*
 * Builds the screen where parents set a daily play limit and a bedtime, the tracker that checks
 * them, and the popup for a reached limit. Menu and tracker don't refer to each other: they share
 * the key constants, which name the stored values, and two void events found by name. A change
 * made in the menu is stored under a key and announced by an event, whose listener has the tracker
 * check at once. So RegisterParentalEvents has to run before a menu or a tracker is built.
 * Callbacks hold their components by weak handles and do nothing once those are gone.
 */
#include "content/parental.h"

#include "content/game_modes.h"
#include "content/actor_building.h"
#include "content/scenes.h"
#include "content/ui_building.h"

#include "engine/assets/asset.h"
#include "engine/assets/game_event.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/save/save_game.h"
#include "media/parental/parent_menu_ui.h"
#include "media/parental/parent_time_limit.h"
#include "media/parental/quit_game.h"
#include "media/parental/time_limit_popup_ui.h"
#include "media/parental/time_limit_tracker.h"
#include "ui/root/slide_toggle_button.h"

namespace Farmyard::Content {

using namespace Engine;

namespace {

const Color kOff(0.75f, 0.72f, 0.68f, 1);

constexpr const char* kPlaytimeChanged = "PlaytimeChanged";
constexpr const char* kBedtimeChanged = "BedtimeChanged";

// A switch showing "On" or "Off" on its state's colour; a tap turns it and then calls `changed`.
Veltra::UI::SlideToggleButton* Switch(const char* name, Transform* parent, Vector2 position,
                                      std::function<void()> changed) {
    Button* button = UIButton(name, parent, "", {140, 70}, position, kOff);
    GameObject* object = button->GetGameObject();
    GameObject* on = UIRect("On", object->GetTransform(), {0, 0}, {1, 1});
    UILabel(on, "On", 32, kInk);
    GameObject* off = UIRect("Off", object->GetTransform(), {0, 0}, {1, 1});
    UILabel(off, "Off", 32, kInk);
    auto* toggle = object->AddComponent<Veltra::UI::SlideToggleButton>();
    toggle->buttonBackground = button->TargetGraphic();
    toggle->buttonCheckOnObject = on;
    toggle->buttonCheckOffObject = off;
    toggle->onColor = kGo;
    toggle->offColor = kOff;
    toggle->startOn = false;
    // OnToggle comes first so that `changed` finds the switch in its new state: a tap on an off
    // switch turns it on, then the owner is told. The listener holds the toggle weakly and skips
    // `changed` too when the toggle is gone.
    button->onClick.Add([toggle = Weak<Veltra::UI::SlideToggleButton>(toggle), changed = std::move(changed)] {
        if (!toggle) return;
        toggle->OnToggle();
        changed();
    });
    return toggle;
}

// A white field for "HH:mm".
InputField* TimeField(const char* name, Transform* parent, Vector2 position) {
    GameObject* object = UIRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {160, 70}, position);
    auto* face = object->AddComponent<Image>();
    face->SetColor(Color(1, 1, 1, 1));
    auto* field = object->AddComponent<InputField>();
    field->SetTargetGraphic(face);
    field->SetTextComponent(UILabel(object, "", 36, kInk));
    field->SetCharacterLimit(5);
    return field;
}

void RowLabel(Transform* parent, const char* text, float y) {
    GameObject* label = UIRect(text, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {360, 70}, {-330, y});
    UILabel(label, text, 34, kInk);
}

// A white field for a whole number of at most two digits; `done` runs when an edit ends.
InputField* NumberField(const char* name, Transform* parent, Vector2 position, std::function<void()> done) {
    GameObject* object = UIRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {90, 70}, position);
    auto* face = object->AddComponent<Image>();
    face->SetColor(Color(1, 1, 1, 1));
    auto* field = object->AddComponent<InputField>();
    field->SetTargetGraphic(face);
    field->SetTextComponent(UILabel(object, "", 36, kInk));
    field->SetCharacterLimit(2);
    // Answering '\0' drops the typed character. With digits alone and a limit of two, typing gives
    // 0 to 99 or leaves the field empty; a minus sign can't be entered.
    field->onValidateInput = [](const std::string&, int, char added) { return added >= '0' && added <= '9' ? added : '\0'; };
    // The final text is not passed on, so `done` has to read the field itself.
    field->onEndEdit.Add([done = std::move(done)](const std::string&) { done(); });
    return field;
}

// The older limits (hours a day and a bedtime by hour and minute) and the way to switch both
// off or to quit, on a panel over the parent menu that its "More" button opens.
GameObject* ParentZonePanel(Transform* parent) {
    GameObject* panel = UIRect("ParentZone", parent, {0, 0}, {1, 1});
    panel->AddComponent<Image>()->SetColor(Color(0.85f, 0.8f, 0.95f, 1));
    auto* limits = panel->AddComponent<Veltra::ParentTimeLimit>();
    const Weak<Veltra::ParentTimeLimit> weak(limits);
    Transform* at = panel->GetTransform();
    RowLabel(at, "Hours a day", 120);
    limits->maxPlayTimeActive = Switch("HoursSwitch", at, {-60, 120}, [weak] {
        if (weak) weak->ToggleMaxPlayTime();
    });
    limits->maxPlayTime = NumberField("Hours", at, {100, 120}, [weak] {
        if (weak) weak->SetMaxPlayTime();
    });
    RowLabel(at, "Bedtime", 0);
    limits->bedTimeActive = Switch("BedTimeSwitch", at, {-60, 0}, [weak] {
        if (weak) weak->ToggleSetBedTime();
    });
    limits->bedTimeHour = NumberField("BedTimeHour", at, {100, 0}, [weak] {
        if (weak) weak->UpdateBedTime();
    });
    limits->bedTimeMin = NumberField("BedTimeMin", at, {200, 0}, [weak] {
        if (weak) weak->UpdateBedTime();
    });
    GameObject* error = UIRect("Error", at, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 50}, {0, -70});
    UILabel(error, "Please check the numbers", 30, Color(0.7f, 0.15f, 0.1f, 1));
    error->SetActive(false);
    limits->errorPopUp = error;

    auto* quit = panel->AddComponent<Veltra::QuitGame>();
    Button* off = UIButton("LimitsOff", at, "Limits off", {240, 80}, {-150, -160}, kOff);
    off->onClick.Add([quit = Weak<Veltra::QuitGame>(quit), weak] {
        if (!quit) return;
        quit->CnacelPerentLock();
        // The switches show what is stored now.
        if (weak) {
            // Switch ties its callback to the button's click, so SetIsOn changes the display
            // without a tap's call to ToggleMaxPlayTime or ToggleSetBedTime. The order matters:
            // the lock is cancelled before the switches go to off.
            weak->maxPlayTimeActive->SetIsOn(false);
            weak->bedTimeActive->SetIsOn(false);
        }
    });
    Button* leave = UIButton("Quit", at, "Quit", {240, 80}, {150, -160}, kOff);
    leave->onClick.Add([quit = Weak<Veltra::QuitGame>(quit)] {
        if (quit) quit->QuitApp();
    });
    Button* close = UIButton("Close", at, "X", {64, 64}, {0, 0}, kOff);
    // The position given at creation is replaced here: with both anchors at {1, 1} the offset
    // counts from the panel's top right corner, 60 units in and 60 down.
    RectTransform* corner = RectTransform::Ensure(close->GetGameObject());
    corner->SetAnchorMin({1, 1});
    corner->SetAnchorMax({1, 1});
    corner->SetAnchoredPosition({-60, -60});
    close->onClick.Add([panel = Weak<GameObject>(panel)] {
        if (panel) panel->SetActive(false);
    });
    // Closing only hides the panel, so its fields and switches live on and the "More" button can
    // show the same objects again.
    panel->SetActive(false);
    return panel;
}

} // namespace

// These are literal names, so a scene that is renamed, or a new menu without a popup, needs its
// entry changed here; TimeLimitTrackerTemplate hands the list to each tracker it builds.
std::vector<std::string> NoLimitPopupScenes() {
    return {"Splash", "Start", "BootstrapScene", "Blank", "MainMenu", "MapMenu", "ParentArea"};
}

// Has to come before BuildParentMenu and before a tracker is built. Both look the events up once,
// at that moment: a tracker that finds none skips its listener, and a menu keeps a null event, so
// later changes would not reach the tracker at once.
void RegisterParentalEvents() {
    Assets::Create<GameEvent<void>>(kPlaytimeChanged);
    Assets::Create<GameEvent<void>>(kBedtimeChanged);
}

ObjectTemplate* TimeLimitTrackerTemplate() {
    return ObjectTemplate::Create("TimeLimitTracker", [](GameObject& root) {
        auto* tracker = root.AddComponent<Veltra::TimeLimitTracker>();
        // The same constants go to ParentMenuUI in BuildParentMenu; a key changed for one side
        // alone would leave the tracker reading a value the menu does not write. The played time,
        // its date and the play-disabled key are not given to the menu.
        tracker->playTimeEnabledKey = kPlayTimeEnabledKey;
        tracker->playTimeLimitKey = kPlayTimeLimitKey;
        tracker->playedTimeKey = kPlayedTimeKey;
        tracker->playedDateKey = kPlayedDateKey;
        tracker->bedtimeEnabledKey = kBedtimeEnabledKey;
        tracker->bedtimeKey = kBedtimeKey;
        tracker->playDisabledKey = kPlayDisabledKey;
        tracker->noPopupScenes = NoLimitPopupScenes();
        tracker->saveGame = AddSaveGame(&root);
        const Weak<Veltra::TimeLimitTracker> weak(tracker);
        // The event is an asset and can outlive the tracker, so the listener holds the tracker
        // weakly and a raise after its end does nothing.
        if (auto* changed = Assets::Find<GameEvent<void>>(kPlaytimeChanged))
            changed->AddListener([weak](Object*) {
                if (weak) weak->CheckPlayTimeImmediate();
            });
        if (auto* changed = Assets::Find<GameEvent<void>>(kBedtimeChanged))
            changed->AddListener([weak](Object*) {
                if (weak) weak->CheckBedTimeImmediate();
            });
    });
}

ObjectTemplate* TimeLimitPopup() {
    return ObjectTemplate::Create("TimeLimitPopup", [](GameObject& root) {
        auto* popup = ModalLayer<Veltra::TimeLimitPopupUI>(root, Color(0, 0, 0, 0.5f));
        popup->mainMenuScene = kMainMenuScene;
        GameObject* panel = UIRect("Panel", root.GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {720, 360});
        panel->AddComponent<Image>()->SetColor(kPaper);
        // Anchored from 50% to 95% of the panel's height, the message takes 180 to 342 of its 360
        // units; the button, 90 below the middle, stays in the lower half.
        GameObject* message = UIRect("Message", panel->GetTransform(), {0, 0.5f}, {1, 0.95f});
        popup->_mainLabel = UILabel(message, "Time to stop playing. See you later!", 36, kInk);
        Button* back = UIButton("BackToTheMenu", panel->GetTransform(), "Back to the menu", {360, 96}, {0, -90}, kGo);
        back->onClick.Add([popup = Weak<Veltra::TimeLimitPopupUI>(popup)] {
            if (popup) popup->OnReturnToMainMenuClicked();
        });
        popup->_defaultSelectedObject = back->GetGameObject();
        // An instance starts hidden, after its parts are in place; it has to be activated to be
        // seen.
        root.SetActive(false);
    });
}

void BuildParentMenu(GameObject& root) {
    auto* menu = root.AddComponent<Veltra::ParentMenuUI>();
    menu->dragConfig = DragConfig();
    menu->playTimeEnabledKey = kPlayTimeEnabledKey;
    menu->playTimeKey = kPlayTimeLimitKey;
    menu->bedtimeEnabledKey = kBedtimeEnabledKey;
    menu->bedtimeKey = kBedtimeKey;
    menu->playtimeChangedEvent = Assets::Find<GameEvent<void>>(kPlaytimeChanged);
    menu->bedtimeChangedEvent = Assets::Find<GameEvent<void>>(kBedtimeChanged);
    const Weak<Veltra::ParentMenuUI> weak(menu);

    GameObject* controls = UIRect("ParentalControls", root.GetTransform(), {0, 0}, {1, 1});
    menu->ParentalControlUIElements.emplace_back(controls);
    Transform* parent = controls->GetTransform();
    RowLabel(parent, "Play time a day", 90);
    menu->playTimeEnabledToggle = Switch("PlayTimeSwitch", parent, {-60, 90}, [weak] {
        if (weak) weak->OnSetPlayTimeLimitEnabled();
    });
    menu->playTimeInput = TimeField("PlayTime", parent, {140, 90});
    RowLabel(parent, "Bedtime", -30);
    menu->bedtimeEnabledToggle = Switch("BedtimeSwitch", parent, {-60, -30}, [weak] {
        if (weak) weak->OnSetBedtimeEnabled();
    });
    menu->bedtimeInput = TimeField("Bedtime", parent, {140, -30});
    UILabel(UIRect("Hint", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {160, 40}, {140, 150}), "HH:mm", 28, kInk);

    Button* reset = UIButton("Reset", parent, "Start all over", {300, 90}, {0, -180}, Color(0.95f, 0.6f, 0.5f, 1));
    reset->onClick.Add([weak] {
        if (weak) weak->OnResetData();
    });

    // A sibling of the controls made after them, so it is drawn over them and its image covers the
    // whole menu; as a child of `controls` it would be shown and hidden along with them.
    GameObject* zone = ParentZonePanel(root.GetTransform());
    Button* more = UIButton("More", parent, "More", {180, 80}, {0, 0}, kPaper);
    RectTransform* corner = RectTransform::Ensure(more->GetGameObject());
    corner->SetAnchorMin({1, 1});
    corner->SetAnchorMax({1, 1});
    corner->SetAnchoredPosition({-110, -60});
    more->onClick.Add([zone = Weak<GameObject>(zone)] {
        if (zone) zone->SetActive(true);
    });
}

} // namespace Farmyard::Content
