/*
 * Runs three trays and an achievement display on one HUD layer. Each tray button first closes the
 * other two trays, then opens or closes its own. Two game events, listened to from OnCreate to
 * OnDestroy, recolour the three stars and bring up popups; once no active achievement is left, the
 * achievement button is hidden. A flag backed by the preferences decides whether the inventory
 * arrow may show.
 */
#include "ui/selection/location_hud_ui.h"

#include "engine/app/preferences.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "flow/sound/sound_manager.h"
#include "items/achievements/achievement.h"
#include "items/achievements/achievement_collection.h"
#include "ui/easing/ui_base_transition.h"
#include "ui/effects/sparkle_ui.h"
#include "ui/layers/layered_ui_controller.h"
#include "ui/popups/achievement_increment_popup_ui.h"
#include "ui/popups/popup_template_ui.h"
#include "ui/root/root_ui.h"
#include "ui/selection/object_selection.h"

namespace Veltra::UI {

namespace {

const char* const kStoredItemKey = "storedItemKey";
const Engine::Color kWhite(1, 1, 1, 1);
const Engine::Color kBlack(0, 0, 0, 1);

// A tray that is not set counts as closed, so the close methods below need no test of their own.
bool IsOpen(const ObjectSelection* tray) { return tray && tray->GetGameObject()->ActiveSelf(); }

void SetActive(const Engine::Weak<Engine::GameObject>& object, bool active) {
    if (Engine::GameObject* target = object.Get()) target->SetActive(active);
}

void Play(const Engine::Weak<SoundSet>& set) {
    if (SoundSet* sound = set.Get()) SoundManager::PlaySound(sound);
}

void ShowPopupOf(PopupTemplateUI::TemplateType type) {
    // Without a popup template in the scene, no popup appears and the rest of the handler still
    // runs.
    if (PopupTemplateUI::Exists()) PopupTemplateUI::Instance()->ShowPopup(type);
}

} // namespace

// Lifecycle

void LocationHUDUI::OnCreate() {
    // The listeners hold the HUD weakly and do nothing once it is gone. They receive the count
    // before the source, while the handlers take the source first.
    Engine::Weak<LocationHUDUI> self = this;
    if (Engine::IntGameEvent* incremented = _achievementIncremented.Get())
        _incrementedToken = incremented->AddListener([self](const int& count, Engine::Object* source) {
            if (self) self->OnAchievementIncremented(source, count);
        });
    if (Engine::VoidGameEvent* completed = _achievementCompleted.Get())
        _completedToken = completed->AddListener([self](Engine::Object* source) {
            if (self) self->OnAchievementCompleted(source);
        });
}

void LocationHUDUI::OnDestroy() {
    // The tokens from OnCreate take off just this HUD's listeners; without this the events would
    // go on holding them after its end.
    if (Engine::IntGameEvent* incremented = _achievementIncremented.Get()) incremented->RemoveListener(_incrementedToken);
    if (Engine::VoidGameEvent* completed = _achievementCompleted.Get()) completed->RemoveListener(_completedToken);
}

void LocationHUDUI::Activate(LayeredUIController* controller) {
    LayeredUI::Activate(controller);
    if (Achievement* first = FirstActiveAchievement())
        UpdateAchievement(first);
    else
        SetActive(_achievementButton, false);
}

// Tray buttons

void LocationHUDUI::CloseCharacterTray() {
    // Closes at once, with neither transition nor sound; those belong to a press on the tray's own
    // button.
    if (UI::CharacterSelection* tray = _characterSelection.Get(); IsOpen(tray)) tray->GetGameObject()->SetActive(false);
}

void LocationHUDUI::CloseVehicleTray() {
    if (UI::VehicleSelection* tray = _vehicleSelection.Get(); IsOpen(tray)) tray->GetGameObject()->SetActive(false);
}

void LocationHUDUI::CloseInventoryTray() {
    UI::InventorySelection* tray = _inventorySelection.Get();
    // Leaves before the last line when the tray is closed, so the objects hidden during its
    // display are touched only by a real close.
    if (!IsOpen(tray)) return;
    tray->GetGameObject()->SetActive(false);
    SetActive(HiddenWhileInventoryOpen, true);
}

// Toggles the character tray. Opening it hides the vehicle button and closing it brings that
// button back, while its own button stays in view for the next press.
void LocationHUDUI::OnShowCharacterSelection() {
    CloseVehicleTray();
    CloseInventoryTray();
    UI::CharacterSelection* tray = _characterSelection.Get();
    if (!tray) return;
    // Read before the transition is told to do anything, since that may change the tray's active
    // state.
    const bool wasOpen = tray->GetGameObject()->ActiveSelf();
    SetButtonVisibility(_characterSelectionButtonObject.Get(), tray, true);
    UIBaseTransition* transition = tray->Transition.Get();
    if (wasOpen) {
        SetButtonVisibility(_vehicleSelectionButtonObject.Get(), _vehicleSelection.Get(), true);
        // The tray object is not switched off here; hiding it is left to the transition. Without
        // one, only the buttons and the sound change.
        if (transition) transition->SetShowing(false);
        Play(hideTraySoundSet);
        CloseInventoryTray();
        return;
    }
    SetButtonVisibility(_vehicleSelectionButtonObject.Get(), _vehicleSelection.Get(), false);
    // The tray is laid out before the transition starts to show it.
    tray->PrepareForDisplay();
    if (transition) transition->SetShowing(true);
    Play(showCharactersSoundSet);
}

// The mirror image of the character toggle: here the character button is the one that goes and
// comes back.
void LocationHUDUI::OnShowVehicleSelection() {
    CloseCharacterTray();
    CloseInventoryTray();
    UI::VehicleSelection* tray = _vehicleSelection.Get();
    if (!tray) return;
    UIBaseTransition* transition = tray->Transition.Get();
    if (tray->GetGameObject()->ActiveSelf()) {
        SetButtonVisibility(_characterSelectionButtonObject.Get(), _characterSelection.Get(), true);
        SetButtonVisibility(_vehicleSelectionButtonObject.Get(), tray, true);
        if (transition) transition->SetShowing(false);
        Play(hideTraySoundSet);
        return;
    }
    SetButtonVisibility(_characterSelectionButtonObject.Get(), _characterSelection.Get(), false);
    SetButtonVisibility(_vehicleSelectionButtonObject.Get(), tray, true);
    tray->PrepareForDisplay();
    if (transition) transition->SetShowing(true);
    Play(showVehiclesSoundSet);
}

void LocationHUDUI::OnShowInventorySelection() {
    CloseCharacterTray();
    CloseVehicleTray();
    UI::InventorySelection* tray = _inventorySelection.Get();
    if (!tray) return;
    // A second press closes the tray. Unlike the other two, it is switched on and off directly,
    // without a transition or a sound from here.
    if (IsOpen(tray)) {
        CloseInventoryTray();
        return;
    }
    // Its enable handler lays it out for display.
    tray->GetGameObject()->SetActive(true);
    SetActive(HiddenWhileInventoryOpen, false);
}

void LocationHUDUI::SetButtonVisibility(Engine::GameObject* button, ObjectSelection* tray, bool on) {
    // A button without a tray behind it is never shown, even when asked for.
    if (button) button->SetActive(on && tray);
}

// Achievements

Achievement* LocationHUDUI::FirstActiveAchievement() const {
    AchievementCollection* collection = _activeAchievements.Get();
    if (!collection) return nullptr;
    // The order of the collection decides which achievement the HUD shows when several are active.
    for (Achievement* achievement : collection->Items())
        if (achievement->IsActiveAndEnabled()) return achievement;
    return nullptr;
}

void LocationHUDUI::UpdateAchievement(Achievement* achievement) {
    if (!achievement) return;
    // There are three stars, one per increment; for an achievement with another number the stars
    // keep their colours.
    if (achievement->MaxIncrement() != 3) {
        Engine::Debug::LogWarning("[LocationHUDUI] achievement " + achievement->ID() +
                                  " with max increments != 3 not supported.");
        return;
    }
    const int reached = achievement->GetCurrentIncrement();
    int star = 1;
    // Star n is white once n increments are reached: with 2 reached, stars 1 and 2 are white and
    // star 3 is black.
    for (const Engine::Weak<Engine::Image>* image : {&_achievementStar1, &_achievementStar2, &_achievementStar3}) {
        if (Engine::Image* picture = image->Get()) picture->SetColor(reached >= star ? kWhite : kBlack);
        ++star;
    }
}

void LocationHUDUI::OnAchievementIncremented(Engine::Object* source, int /*count*/) {
    auto* achievement = dynamic_cast<Achievement*>(source);
    if (!achievement) return;
    // Read from the achievement itself, not from the event's argument. This count is compared with
    // MaxCount, while the stars follow the increment, a separate value.
    const int count = achievement->GetCurrentCount();
    Engine::Debug::Log(Engine::format("[LocationHUDUI] achievement {0} is now {1}/{2}", achievement->GetGameObject()->GetName(),
                                      count, achievement->MaxCount()));
    UpdateAchievement(achievement);
    // The last count brings up no increment popup; the completion handler shows its own.
    if (count != achievement->MaxCount()) ShowPopupOf(PopupTemplateUI::TemplateType::AchievementIncrement);
}

void LocationHUDUI::OnAchievementCompleted(Engine::Object* source) {
    auto* achievement = dynamic_cast<Achievement*>(source);
    if (!achievement) return;
    // An increment popup still on top is closed first. This has to come before the new popup is
    // shown, which may itself become the active layer.
    LayeredUIController* layers = RootUI::Exists() ? RootUI::Instance()->LayeredController() : nullptr;
    if (LayeredUI* active = layers ? layers->ActiveLayer() : nullptr)
        if (dynamic_cast<AchievementIncrementPopupUI*>(active)) layers->DeactivateLayer(active);
    ShowPopupOf(PopupTemplateUI::TemplateType::AchievementComplete);
    // Removed before the search below, which could otherwise find the completed achievement again.
    if (AchievementCollection* collection = _activeAchievements.Get()) collection->Remove(achievement);
    if (Achievement* next = FirstActiveAchievement())
        UpdateAchievement(next);
    else
        SetActive(_achievementButton, false);
}

// The inventory button

bool LocationHUDUI::HasStoredItem() {
    // Only the presence of the key counts, not its value. Once true, the flag is not reset here,
    // even if the key later disappears.
    if (Engine::Preferences::HasKey(kStoredItemKey)) hasStoredItem = true;
    return hasStoredItem;
}

void LocationHUDUI::TurnOnInventoryArrow() {
    // The arrow shows only while nothing has been stored; after that, a call to turn it on turns
    // it off instead.
    if (HasStoredItem()) {
        TurnOffInventoryArrow();
        return;
    }
    SetActive(InventoryArrow, true);
}

void LocationHUDUI::TurnOffInventoryArrow() { SetActive(InventoryArrow, false); }

void LocationHUDUI::TriggerInventorySparkle() {
    if (SparkleUI* effect = sparkle.Get()) effect->StartSparkling(false);
}

} // namespace Veltra::UI
