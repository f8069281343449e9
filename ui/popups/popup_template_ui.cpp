/*
 * Turns a popup type into an activated popup. A table pairs a type with the member that holds its
 * template and with the layer id its popup reports. ShowPopup looks the type up there, asks the
 * layer stack for a popup under that id, and instantiates and registers the template only when
 * there is none; both paths end in the same activation. Which popups exist is known to the layer
 * controller alone, so no list of them is kept here.
 */
#include "ui/popups/popup_template_ui.h"

#include "engine/assets/object_template.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "ui/layers/layered_ui_controller.h"
#include "ui/popups/popup_ui.h"
#include "ui/root/root_ui.h"

#include <array>

namespace Veltra::UI {

using Engine::Debug;

namespace {

using Field = Engine::Weak<Engine::ObjectTemplate> PopupTemplateUI::*;

// Holds a pointer to member rather than a template, so one constant table serves the class and the
// template is read from the instance at lookup.
struct TemplateEntry {
    PopupTemplateUI::TemplateType type;
    Field field;
    // What the type's popup class reports as LayerID; "" for a plain PopupUI.
    const char* layerId;
};

using T = PopupTemplateUI::TemplateType;
// An id here has to equal the LayerID of the popup at the template's root: ShowPopup searches the
// stack by it before an instance exists, and refuses a new instance that reports another. A type
// added to the enum needs a row too, or requests for it are logged as unknown.
constexpr std::array kTemplates{
    TemplateEntry{T::AchievementIncrement, &PopupTemplateUI::_achievementIncrementPopup, "achievement_increment_popup"},
    TemplateEntry{T::Inventory, &PopupTemplateUI::_inventoryPopup, "inventory"},
    TemplateEntry{T::Driver, &PopupTemplateUI::_driverPopup, "driver_popup"},
    TemplateEntry{T::NotImplemented, &PopupTemplateUI::_notImplementedPopup, ""},
    TemplateEntry{T::DeleteConfirm, &PopupTemplateUI::_deleteConfirmPopup, "delete_confirm_popup"},
    TemplateEntry{T::AchievementProgress, &PopupTemplateUI::_achievementProgressPopup, "achievement_progress_popup"},
    TemplateEntry{T::AchievementComplete, &PopupTemplateUI::_achievementCompletePopup, "achievement_complete_popup"},
    TemplateEntry{T::AchievementReward, &PopupTemplateUI::_achievementRewardPopup, "achievement_reward_popup"},
    TemplateEntry{T::ParentalGate, &PopupTemplateUI::_parentalGatePopup, "parental_gate_popup"},
    TemplateEntry{T::ExitGame, &PopupTemplateUI::_exitGamePopup, ""},
    TemplateEntry{T::SwapConfirm, &PopupTemplateUI::_swapConfirmPopup, "swap_confirm_popup"},
    TemplateEntry{T::DownloadPrintAndPlay, &PopupTemplateUI::_downloadPopup, "download_popup"},
    TemplateEntry{T::DownloadSuccess, &PopupTemplateUI::_downloadSuccessPopup, ""},
    TemplateEntry{T::DownloadFail, &PopupTemplateUI::_downloadFailPopup, ""},
    TemplateEntry{T::SwapShopCharacterUnlocked, &PopupTemplateUI::_swapShopCharacterUnlockedPopup, ""},
    TemplateEntry{T::SwapShopVehicleUnlocked, &PopupTemplateUI::_swapShopVehicleUnlockedPopup, ""},
    TemplateEntry{T::RecordingFail, &PopupTemplateUI::_recordingFailPopup, ""},
    TemplateEntry{T::RecordingSaveSuccess, &PopupTemplateUI::_recordingSaveSuccessPopup, ""},
    TemplateEntry{T::RecordingsFull, &PopupTemplateUI::_recordingsFullPopup, ""},
    TemplateEntry{T::Waiting, &PopupTemplateUI::_waitingPopup, "waiting_popup"},
    TemplateEntry{T::ResetConfirm, &PopupTemplateUI::_resetConfirmPopup, "reset_data_popup"},
    TemplateEntry{T::ExitWhileRecording, &PopupTemplateUI::_exitWhileRecordingPopup, "exit_while_recording_ui"},
    TemplateEntry{T::TimeLimit, &PopupTemplateUI::_timeLimitPopup, "time_limit_popup"},
    TemplateEntry{T::ResultPopup, &PopupTemplateUI::_resultPopup, "result_popup_ui"},
    TemplateEntry{T::SwitchTouchToPlay, &PopupTemplateUI::_switchTouchToPlayPopup, "switch_touch_to_play_popup_ui"},
    TemplateEntry{T::DrawingMinigame, &PopupTemplateUI::_drawingMinigamePopup, "drawing_minigame_popup_ui"},
    TemplateEntry{T::DishesMinigame, &PopupTemplateUI::_dishesMinigamePopup, "dishes_minigame_popup"},
    TemplateEntry{T::FishingMinigame, &PopupTemplateUI::_fishingMinigamePopup, "fishing_minigame_popup"},
};

} // namespace

Engine::RoutineHandle PopupTemplateUI::Initialize() { return Engine::StartRoutine(this, InitializeRoutine()); }

// The lone co_return makes this a coroutine, which is what gives Initialize a Routine to start.
Engine::Routine PopupTemplateUI::InitializeRoutine() { co_return; }

void PopupTemplateUI::OnUpdate() {
    if (!testPopup) return;
    // Cleared before the call, so setting the flag once makes one attempt, whether or not a popup
    // comes of it.
    testPopup = false;
    ShowPopup(typeToTest);
}

// Both a value without a row and a row without a template return null; `known` tells them apart.
// For example, 3 finds the Inventory row and sets layerId to "inventory", while 10 matches no row
// and leaves layerId untouched.
const Engine::ObjectTemplate* PopupTemplateUI::TemplateOf(TemplateType type, std::string& layerId, bool& known) const {
    for (const TemplateEntry& entry : kTemplates)
        if (entry.type == type) {
            known = true;
            layerId = entry.layerId;
            return (this->*entry.field).Get();
        }
    known = false;
    return nullptr;
}

PopupUI* PopupTemplateUI::ShowPopup(TemplateType type) {
    RootUI* root = RootUI::Exists() ? RootUI::Instance() : nullptr;
    LayeredUIController* layers = root ? root->LayeredController() : nullptr;
    if (!layers) {
        Debug::LogError("[PopupTemplateUI] failed to find RootUI");
        return nullptr;
    }
    bool known = false;
    std::string layerId;
    const Engine::ObjectTemplate* popupTemplate = TemplateOf(type, layerId, known);
    if (!known) {
        Debug::LogError(Engine::format("[PopupTemplateUI] unknown popup template type {0}", static_cast<int>(type)));
        return nullptr;
    }
    // Comes before the stack lookup, so a type without a template yields nothing even if a popup
    // is already registered under its layer id. It is not logged here; ShowPopup::Show reports the
    // null result.
    if (!popupTemplate) return nullptr;
    // One instance per scene answers every request of the type's layer id.
    PopupUI* popup = nullptr;
    LayeredUI* registered = nullptr;
    if (layers->TryGetLayer(layerId, registered)) {
        // The stack holds layers of other classes too, so the cast confirms that the one found is
        // a popup.
        popup = dynamic_cast<PopupUI*>(registered);
        if (!popup) {
            Debug::LogError("[PopupTemplateUI] popup " + layerId + " in root is not a PopupUI");
            return nullptr;
        }
    } else {
        Engine::Canvas* canvas = layers->RootCanvas();
        Engine::GameObject* made = Engine::Instantiate(popupTemplate, canvas ? canvas->GetTransform() : nullptr);
        popup = made ? made->GetComponent<PopupUI>() : nullptr;
        // Checked before registering: under a different id the lookup above would miss the
        // instance next time, and each request would make another.
        if (!popup || popup->LayerID() != layerId) {
            Debug::LogError("[PopupTemplateUI] the popup template " + popupTemplate->GetName() +
                            " has no PopupUI with the layer id \"" + layerId + "\" at its root");
            if (made) Engine::Object::DestroyImmediate(made);
            return nullptr;
        }
        layers->RegisterLayer(popup);
    }
    // A reused popup is activated again here, possibly while it is still stacked;
    // PopupUI::Activate allows for that.
    layers->ActivateLayer(popup, -1);
    return popup;
}

} // namespace Veltra::UI
