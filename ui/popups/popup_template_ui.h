#pragma once

#include "core/patterns/scene_manager.h"
#include "engine/async/routine.h"

#include <cstdint>
#include <string>

namespace Engine {
class ObjectTemplate;
}

namespace Veltra::UI {

class PopupUI;

// Holds the popup templates by type; made from the singleton templates at start-up. A popup is
// instantiated under the scene's root canvas on its first request there, registered on the
// layer stack under its class's layer id and pushed on top; later requests in the scene reuse
// it. Types whose popups share a layer id (every plain PopupUI: "") share one instance.
class PopupTemplateUI : public Patterns::SceneManager<PopupTemplateUI> {
public:
    // Stored as an int; the values are data.
    enum class TemplateType : std::int32_t {
        AchievementIncrement = 0,
        Inventory = 3,
        Driver = 4,
        NotImplemented = 5,
        DeleteConfirm = 6,
        AchievementProgress = 7,
        AchievementComplete = 8,
        AchievementReward = 9,
        ParentalGate = 12,
        ExitGame = 13,
        SwapConfirm = 14,
        DownloadPrintAndPlay = 15,
        DownloadSuccess = 16,
        DownloadFail = 17,
        SwapShopCharacterUnlocked = 18,
        SwapShopVehicleUnlocked = 19,
        RecordingFail = 20,
        RecordingSaveSuccess = 21,
        RecordingsFull = 22,
        Waiting = 23,
        ResetConfirm = 25,
        ExitWhileRecording = 26,
        TimeLimit = 27,
        ResultPopup = 28,
        SwitchTouchToPlay = 31,
        DrawingMinigame = 32,
        DishesMinigame = 33,
        FishingMinigame = 34,
    };

    // Set in the editor: one template per type, its root a PopupUI of the type's class.
    Engine::Weak<Engine::ObjectTemplate> _achievementIncrementPopup;
    Engine::Weak<Engine::ObjectTemplate> _inventoryPopup;
    Engine::Weak<Engine::ObjectTemplate> _driverPopup;
    Engine::Weak<Engine::ObjectTemplate> _notImplementedPopup;
    Engine::Weak<Engine::ObjectTemplate> _deleteConfirmPopup;
    Engine::Weak<Engine::ObjectTemplate> _achievementProgressPopup;
    Engine::Weak<Engine::ObjectTemplate> _achievementCompletePopup;
    Engine::Weak<Engine::ObjectTemplate> _achievementRewardPopup;
    Engine::Weak<Engine::ObjectTemplate> _parentalGatePopup;
    Engine::Weak<Engine::ObjectTemplate> _exitGamePopup;
    Engine::Weak<Engine::ObjectTemplate> _swapConfirmPopup;
    Engine::Weak<Engine::ObjectTemplate> _downloadPopup;
    Engine::Weak<Engine::ObjectTemplate> _downloadSuccessPopup;
    Engine::Weak<Engine::ObjectTemplate> _downloadFailPopup;
    Engine::Weak<Engine::ObjectTemplate> _swapShopCharacterUnlockedPopup;
    Engine::Weak<Engine::ObjectTemplate> _swapShopVehicleUnlockedPopup;
    Engine::Weak<Engine::ObjectTemplate> _recordingFailPopup;
    Engine::Weak<Engine::ObjectTemplate> _recordingSaveSuccessPopup;
    Engine::Weak<Engine::ObjectTemplate> _recordingsFullPopup;
    Engine::Weak<Engine::ObjectTemplate> _waitingPopup;
    Engine::Weak<Engine::ObjectTemplate> _resetConfirmPopup;
    Engine::Weak<Engine::ObjectTemplate> _exitWhileRecordingPopup;
    Engine::Weak<Engine::ObjectTemplate> _timeLimitPopup;
    Engine::Weak<Engine::ObjectTemplate> _resultPopup;
    Engine::Weak<Engine::ObjectTemplate> _switchTouchToPlayPopup;
    Engine::Weak<Engine::ObjectTemplate> _drawingMinigamePopup;
    Engine::Weak<Engine::ObjectTemplate> _dishesMinigamePopup;
    Engine::Weak<Engine::ObjectTemplate> _fishingMinigamePopup;
    // Editor testing aid: when set, the next frame clears it and shows `typeToTest`.
    bool testPopup = false;
    TemplateType typeToTest = TemplateType::NotImplemented;

    Engine::ObjectTemplate* AchievementIncrementPopup() const { return _achievementIncrementPopup.Get(); }
    Engine::ObjectTemplate* InventoryPopup() const { return _inventoryPopup.Get(); }
    Engine::ObjectTemplate* DriverPopup() const { return _driverPopup.Get(); }
    Engine::ObjectTemplate* NotImplementedPopup() const { return _notImplementedPopup.Get(); }
    Engine::ObjectTemplate* DeleteConfirmPopup() const { return _deleteConfirmPopup.Get(); }
    Engine::ObjectTemplate* AchievementProgressPopup() const { return _achievementProgressPopup.Get(); }
    Engine::ObjectTemplate* AchievementCompletePopup() const { return _achievementCompletePopup.Get(); }
    Engine::ObjectTemplate* AchievementRewardPopup() const { return _achievementRewardPopup.Get(); }
    Engine::ObjectTemplate* ParentalGatePopup() const { return _parentalGatePopup.Get(); }
    Engine::ObjectTemplate* ExitGamePopup() const { return _exitGamePopup.Get(); }
    Engine::ObjectTemplate* SwapConfirmPopup() const { return _swapConfirmPopup.Get(); }
    Engine::ObjectTemplate* DownloadPopup() const { return _downloadPopup.Get(); }
    Engine::ObjectTemplate* DownloadSuccessPopup() const { return _downloadSuccessPopup.Get(); }
    Engine::ObjectTemplate* DownloadFailPopup() const { return _downloadFailPopup.Get(); }
    Engine::ObjectTemplate* SwapShopCharacterUnlockedPopup() const { return _swapShopCharacterUnlockedPopup.Get(); }
    Engine::ObjectTemplate* SwapShopVehicleUnlockedPopup() const { return _swapShopVehicleUnlockedPopup.Get(); }
    Engine::ObjectTemplate* RecordingFailPopup() const { return _recordingFailPopup.Get(); }
    Engine::ObjectTemplate* RecordingSaveSuccessPopup() const { return _recordingSaveSuccessPopup.Get(); }
    Engine::ObjectTemplate* RecordingsFullPopup() const { return _recordingsFullPopup.Get(); }
    Engine::ObjectTemplate* WaitingPopup() const { return _waitingPopup.Get(); }
    Engine::ObjectTemplate* ResetConfirmPopup() const { return _resetConfirmPopup.Get(); }
    Engine::ObjectTemplate* ExitWhileRecordingPopup() const { return _exitWhileRecordingPopup.Get(); }
    Engine::ObjectTemplate* TimeLimitPopup() const { return _timeLimitPopup.Get(); }
    Engine::ObjectTemplate* ResultPopup() const { return _resultPopup.Get(); }
    Engine::ObjectTemplate* SwitchTouchToPlay() const { return _switchTouchToPlayPopup.Get(); }
    Engine::ObjectTemplate* DrawingMinigamePopup() const { return _drawingMinigamePopup.Get(); }
    Engine::ObjectTemplate* DishesMinigamePopup() const { return _dishesMinigamePopup.Get(); }
    Engine::ObjectTemplate* FishingMinigame() const { return _fishingMinigamePopup.Get(); }

    // Start-up hook, called on every pass through the hub scene; does nothing.
    Engine::RoutineHandle Initialize();
    // The shown popup, or none: without a root UI, for a value that names no type, a type
    // without a template, or another kind of layer under the type's id.
    PopupUI* ShowPopup(TemplateType type);

protected:
    void OnUpdate() override;

private:
    static Engine::Routine InitializeRoutine();
    // The type's template and the layer id its popup class reports; `known` false for a value
    // that names no type.
    const Engine::ObjectTemplate* TemplateOf(TemplateType type, std::string& layerId, bool& known) const;
};

} // namespace Veltra::UI
