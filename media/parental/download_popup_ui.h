#pragma once

// The popup "download_popup": given a print-and-play activity's asset reference it loads the
// activity, shows a spinner for at least half a second of real time, then the activity's
// preview and title with a download button. The download button records the choice and
// closes the popup; the opener reads `LoadedData` and `DownloadActivity` after it closed.
// A load that fails logs why, hides the spinner and leaves the close button to close it.

#include "engine/assets/addressables.h"
#include "engine/async/routine.h"
#include "ui/popups/popup_ui.h"

#include <string>

namespace Engine {
class Image;
class Transform;
} // namespace Engine

namespace Veltra {

class PrintAndPlayData;

class DownloadPopupUI : public UI::PopupUI {
public:
    static constexpr const char* ID = "download_popup";
    // Real seconds the spinner shows at the least.
    static constexpr double kMinimumSpinnerSeconds = 0.5;

    enum class MenuState { Loading = 0, Ready = 1 };

    // Set in the editor.
    Engine::Weak<Engine::Image> _previewImage;
    Engine::Weak<Engine::Transform> _progressObject;
    // Degrees per second.
    float _progressRotationSpeed = 180;
    Engine::Weak<Engine::GameObject> _downloadButtonObject;

    std::string LayerID() const override { return ID; }
    PrintAndPlayData* LoadedData() const { return _loadedData.Get(); }
    bool DownloadActivity() const { return _downloadActivity; }
    MenuState CurrentState() const { return _currentState; }

    void ShowActivity(const Engine::AssetReference* dataAsset);
    void OnDefaultButtonClicked() override;

protected:
    void OnUpdate() override;

private:
    static Engine::Routine LoadingRoutine(Engine::Weak<DownloadPopupUI> self, Engine::AssetReference dataAsset);
    void ShowCloseButton(bool shown);

    Engine::Weak<PrintAndPlayData> _loadedData;
    MenuState _currentState = MenuState::Ready;
    bool _downloadActivity = false;
    Engine::RoutineHandle _loading;
};

} // namespace Veltra
