/*
 * Shows and stores the parent's play-time limit and bedtime, each a switch and a time, and resets
 * the save data on request. Activate fills the controls from the active save slot through
 * ReadSettings. Changes go back through StoreSwitch and StoreTime, which write to the slot and
 * then raise the matching changed event. Typed times pass a per-character filter first and a check
 * of the whole text when the edit ends. The slot is looked up again for each operation, so no
 * storage pointer is held between calls. A reset runs as a routine that waits for the answer and
 * for running saves before it clears anything.
 */
#include "media/parental/parent_menu_ui.h"

#include "actors/drag/hoistel_config.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "flow/save/save_game.h"
#include "flow/save/save_manager.h"
#include "flow/save/save_slot.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "media/parental/time_date_manager.h"
#include "media/parental/time_limit_tracker.h"
#include "ui/layers/layered_ui_controller.h"
#include "ui/popups/popup_template_ui.h"
#include "ui/popups/reset_data_popup_ui.h"
#include "ui/root/root_ui.h"
#include "ui/root/slide_toggle_button.h"

#include <memory>
#include <regex>

namespace Veltra {

using Engine::Debug;

namespace {

constexpr const char* kNoSaveManager = "[ParentMenuUI] save manager not properly initialized!";

// Null when the manager, the active slot or its storage is absent; callers must test it before
// each use.
StorageContainer* ActiveStorage() {
    SaveManager* saves = SaveManager::Exists() ? SaveManager::Instance() : nullptr;
    SaveSlot* slot = saves ? saves->ActiveSlot() : nullptr;
    return slot ? slot->Storage() : nullptr;
}

// Splits a key path into its chunk and the key inside it. Both are usable only when this returns
// true; an empty path, as when none was set in the editor, gives false.
bool Resolve(StorageContainer& storage, const std::string& path, std::shared_ptr<StorageChunk>& chunk, std::string& key) {
    return !path.empty() && storage.TryGetChunkFromPath(path, chunk, key) && chunk;
}

} // namespace

void ParentMenuUI::OnCreate() {
    LayeredUI::OnCreate();
    // Only a time the tracker reads is stored; an invalid one is shown as 23:59 and not stored.
    if (Engine::InputField* bedtime = bedtimeInput.Get()) {
        bedtime->onValidateInput = &ParentMenuUI::OnBedTimeValueChanged;
        bedtime->onEndEdit.Add([self = Engine::Weak<ParentMenuUI>(this)](const std::string& text) {
            if (!self) return;
            // Judged before the next call, which may put "23:59" in the input. Judged afterwards,
            // that replacement would pass as valid and be stored over the parent's earlier time.
            const bool valid = IsValidTime(text);
            self->ValidateBedTimeInput(text);
            if (valid) self->OnSetBedtime();
        });
    }
    if (Engine::InputField* playTime = playTimeInput.Get()) {
        playTime->onValidateInput = &ParentMenuUI::OnPlayTimeValueChanged;
        // The same order as for the bedtime. The weak reference covers an edit that ends after
        // this layer is gone.
        playTime->onEndEdit.Add([self = Engine::Weak<ParentMenuUI>(this)](const std::string& text) {
            if (!self) return;
            const bool valid = IsValidTime(text);
            self->ValidatePlayTimeInput(text);
            if (valid) self->OnSetPlayTimeLimit();
        });
    }
}

void ParentMenuUI::OnStart() {
    Studio::Brackwell::Hoistel::Data::HoistelConfig::Init(dragConfig.Get());
    // The area opens on the parental controls, with the print-and-play elements hidden.
    for (const Engine::Weak<Engine::GameObject>& element : ParentalControlUIElements)
        if (element) element->SetActive(true);
    for (const Engine::Weak<Engine::GameObject>& element : PrintAndPlayUIElements)
        if (element) element->SetActive(false);
}

void ParentMenuUI::Activate(UI::LayeredUIController* controller) {
    LayeredUI::Activate(controller);
    // Without storage the controls keep what they show, and the grid is not adjusted either.
    if (!ActiveStorage()) {
        Debug::LogError(kNoSaveManager);
        return;
    }
    ReadSettings();
    UI::RootUI* root = UI::RootUI::Exists() ? UI::RootUI::Instance() : nullptr;
    UI::LayeredUIController* layers = root ? root->LayeredController() : nullptr;
    Engine::Canvas* canvas = layers ? layers->RootCanvas() : nullptr;
    Engine::RectTransform* canvasRect = canvas ? canvas->GetComponent<Engine::RectTransform>() : nullptr;
    Engine::GridLayoutGroup* grid = downloadsGrid.Get();
    if (canvasRect && grid) {
        const Engine::Rect rect = canvasRect->GetRect();
        // Narrow screens get two columns: 4:3 is about 1.33 and is changed, 16:9 is about 1.78 and
        // keeps the grid's own setting. The height test avoids a division by zero before the
        // canvas has a size.
        if (rect.height > 0 && rect.width / rect.height < 1.5f) {
            grid->SetConstraint(Engine::GridLayoutGroup::Constraint::FixedColumnCount);
            grid->SetConstraintCount(2);
        }
    }
}

void ParentMenuUI::ReadSettings() {
    StorageContainer* storage = ActiveStorage();
    if (!storage) return;
    // A switch whose path does not resolve reads as off, and a time whose path does not resolve as
    // "23:59".
    const auto readSwitch = [storage](const std::string& path) {
        std::shared_ptr<StorageChunk> chunk;
        std::string key;
        return Resolve(*storage, path, chunk, key) && chunk->GetBool(key, false);
    };
    const auto readTime = [storage](const std::string& path) {
        std::shared_ptr<StorageChunk> chunk;
        std::string key;
        return Resolve(*storage, path, chunk, key) ? chunk->GetString(key, kDefaultTime) : std::string(kDefaultTime);
    };
    // The time is shown even when its switch is off, but can be edited only when it is on.
    const auto show = [](UI::SlideToggleButton* toggle, Engine::InputField* input, bool on, const std::string& time) {
        if (toggle) toggle->SetIsOn(on);
        if (input) {
            input->SetInteractable(on);
            input->SetText(time);
        }
    };
    show(playTimeEnabledToggle.Get(), playTimeInput.Get(), readSwitch(playTimeEnabledKey), readTime(playTimeKey));
    show(bedtimeEnabledToggle.Get(), bedtimeInput.Get(), readSwitch(bedtimeEnabledKey), readTime(bedtimeKey));
}

void ParentMenuUI::OnSetPlayTimeLimitEnabled() {
    StoreSwitch(playTimeEnabledToggle.Get(), playTimeInput.Get(), playTimeEnabledKey, playtimeChangedEvent.Get());
}

void ParentMenuUI::OnSetBedtimeEnabled() {
    StoreSwitch(bedtimeEnabledToggle.Get(), bedtimeInput.Get(), bedtimeEnabledKey, bedtimeChangedEvent.Get());
}

void ParentMenuUI::StoreSwitch(UI::SlideToggleButton* toggle, Engine::InputField* input, const std::string& path,
                               Engine::GameEvent<void>* changed) {
    // A missing toggle counts as off. The input follows the switch before storage is looked up, so
    // the two agree on screen even when nothing can be stored.
    const bool on = toggle && toggle->IsOn();
    if (input) input->SetInteractable(on);
    StorageContainer* storage = ActiveStorage();
    if (!storage) {
        Debug::LogError(kNoSaveManager);
        return;
    }
    std::shared_ptr<StorageChunk> chunk;
    std::string key;
    if (Resolve(*storage, path, chunk, key)) chunk->SetBool(key, on);
    // Raised even if the path did not resolve, but not when there is no storage, where the method
    // has already returned.
    if (changed) changed->Raise(this);
}

void ParentMenuUI::OnSetPlayTimeLimit() {
    StoreTime(playTimeInput.Get(), playTimeKey, true, "invalid time limit", playtimeChangedEvent.Get());
}

void ParentMenuUI::OnSetBedtime() {
    StoreTime(bedtimeInput.Get(), bedtimeKey, false, "invalid bedtime", bedtimeChangedEvent.Get());
}

void ParentMenuUI::StoreTime(Engine::InputField* input, const std::string& path, bool isLimit, const char* error,
                             Engine::GameEvent<void>* changed) {
    StorageContainer* storage = ActiveStorage();
    if (!storage) {
        Debug::LogError(kNoSaveManager);
        return;
    }
    std::shared_ptr<StorageChunk> chunk;
    std::string key;
    if (Resolve(*storage, path, chunk, key)) {
        const std::string text = input ? input->GetText() : std::string();
        // Only what the tracker reads as that time: "7:30" would read as no limit at all, and a
        // limit under a minute would end play for good.
        const std::optional<int> minutes = IsValidTime(text) ? TimeLimitTracker::ParseTimeOfDay(text) : std::nullopt;
        // The minimum applies to the limit alone: "00:00" is refused as a limit but stored as a
        // bedtime, and "00:01" is the shortest limit. A refused text leaves the stored time
        // unchanged.
        if (minutes && (!isLimit || *minutes >= 1))
            chunk->SetString(key, text);
        else
            Debug::LogError(std::string("[ParentMenuUI] ") + error + " \"" + text + "\"");
    }
    if (changed) changed->Raise(this);
}

char ParentMenuUI::OnPlayTimeValueChanged(const std::string&, int charIndex, char addedChar) {
    return FilterTime(charIndex, addedChar);
}

char ParentMenuUI::OnBedTimeValueChanged(const std::string&, int charIndex, char addedChar) {
    return FilterTime(charIndex, addedChar);
}

// Judges one character by its position, with '\0' for a refused one. "07:30" passes; in "7:30" the
// colon comes at index 1 and is refused. The value is not checked, so "29:99" gets through here
// and is caught by IsValidTime at the end of the edit.
char ParentMenuUI::FilterTime(int charIndex, char addedChar) {
    if (charIndex == 2) return addedChar == ':' ? addedChar : '\0';
    return addedChar >= '0' && addedChar <= '9' ? addedChar : '\0';
}

void ParentMenuUI::ValidatePlayTimeInput(const std::string& text) {
    if (IsValidTime(text)) return;
    Debug::Log("Invalid Playtime entered changing it to just before midnight");
    if (Engine::InputField* input = playTimeInput.Get()) input->SetText(kDefaultTime);
}

void ParentMenuUI::ValidateBedTimeInput(const std::string& text) {
    if (IsValidTime(text)) return;
    Debug::Log("Invalid Bedtime entered changing it to just before midnight");
    if (Engine::InputField* input = bedtimeInput.Get()) input->SetText(kDefaultTime);
}

bool ParentMenuUI::IsValidTime(std::string_view text) {
    if (text.empty()) return false;
    // Static, so the pattern is compiled on the first call only.
    static const std::regex pattern(kValidTimePattern);
    // Both tests are needed: the pattern makes the first digit optional and so accepts "7:30",
    // which the tracker's parser does not read as a time.
    return std::regex_match(text.begin(), text.end(), pattern) && TimeLimitTracker::ParseTimeOfDay(text).has_value();
}

void ParentMenuUI::OnResetData() {
    // A second press while the question is open or the reset is under way is ignored, so there is
    // never a second routine from this layer.
    if (_reset.IsRunning()) return;
    _reset = Engine::StartRoutine(this, ResetRoutine(this));
}

void ParentMenuUI::OnShowActivity(Engine::Object*) {}

Engine::Routine ParentMenuUI::ResetRoutine(Engine::Weak<ParentMenuUI> self) {
    UI::PopupTemplateUI* popups = UI::PopupTemplateUI::Exists() ? UI::PopupTemplateUI::Instance() : nullptr;
    Engine::Weak<UI::PopupUI> popup =
        popups ? popups->ShowPopup(UI::PopupTemplateUI::TemplateType::ResetConfirm) : nullptr;
    auto answered = UI::PopupUI::WhileShown(popup);
    co_await answered;
    // A popup that was never shown or no longer exists gives null here, which counts as a no.
    const auto* question = dynamic_cast<const UI::ResetDataPopupUI*>(popup.Get());
    if (question && question->Result()) {
        // A save under way writes what it gathered from the slot; clearing in the middle of it
        // would leave a file of part old, part cleared data. The clear itself is one step.
        auto saved = Engine::WaitWhile([] { return SaveGame::AnySaveInProgress(); });
        co_await saved;
        // Looked up after the waits, and used even if the menu is gone by now: a confirmed reset
        // does not depend on this layer.
        if (SaveManager* saves = SaveManager::Exists() ? SaveManager::Instance() : nullptr) {
            saves->ClearAllSaveData();
            // Follows the clear, so that it checks the emptied data and not the old.
            saves->CheckInitialCharacters();
        }
        // The older limits live in the same slot: cleared, they are off.
        if (TimeDateManager* clock = TimeDateManager::Exists() ? TimeDateManager::Instance() : nullptr)
            clock->ReloadPerentData();
        // Last of the steps after the clear, so the switches and times show the cleared settings.
        if (self) self->ReadSettings();
    }
    // Invoked after a no as well, so a listener learns that the question is over, not that data
    // was cleared.
    if (self) self->onResetFinished.Invoke();
}

} // namespace Veltra
