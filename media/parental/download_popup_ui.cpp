/*
 * Drives a popup that loads one activity and lets the user choose to download it. ShowActivity
 * clears the previous result and starts LoadingRoutine, which swaps the spinner for the preview,
 * title and buttons when the load ends. OnUpdate turns the spinner for as long as it is active in
 * the scene. The default button only records the choice and closes the layer; no download starts
 * here. The state goes from Loading to Ready on success and on failure alike, so it is _loadedData
 * that tells the two apart.
 */
#include "media/parental/download_popup_ui.h"

#include "core/time/time_utils.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/quaternion.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/layers/layered_ui_controller.h"
#include "ui/menus/print_and_play_data.h"

namespace Veltra {

void DownloadPopupUI::OnUpdate() {
    Engine::Transform* spinner = _progressObject.Get();
    if (!spinner || !spinner->GetGameObject()->ActiveInHierarchy()) return;
    // Degrees for this frame on the menu's time scale: at 180 degrees a second, a frame of 1/60
    // second turns it by 3.
    const float turn = _progressRotationSpeed * TimeUtils::GetDeltaTime(TimeScaleType::Menu);
    spinner->SetLocalRotation(spinner->LocalRotation() * Engine::Quaternion::Euler(0, 0, turn));
}

void DownloadPopupUI::ShowActivity(const Engine::AssetReference* dataAsset) {
    // Refused before anything is reset, so an activity shown earlier stays as it was.
    if (!dataAsset) {
        Engine::Debug::LogError("[DownloadPopupUI] dataAsset is null; no activity can be previewed.");
        return;
    }
    _loadedData = nullptr;
    _downloadActivity = false;
    // Hidden until the load succeeds, so the download cannot be chosen while there is no data.
    if (Engine::GameObject* download = _downloadButtonObject.Get()) download->SetActive(false);
    ShowCloseButton(false);
    // An earlier load must not go on, or it could end after the new one and put its own activity
    // in the popup.
    if (_loading.IsRunning()) Engine::StopRoutine(_loading);
    _loading = Engine::StartRoutine(this, LoadingRoutine(this, *dataAsset));
}

void DownloadPopupUI::ShowCloseButton(bool shown) {
    if (Engine::Button* close = CloseButton()) close->GetGameObject()->SetActive(shown);
}

// Takes the popup as a weak reference and the asset reference by value, because the routine
// outlives the call that starts it and the popup may be destroyed during a wait.
Engine::Routine DownloadPopupUI::LoadingRoutine(Engine::Weak<DownloadPopupUI> self, Engine::AssetReference dataAsset) {
    self->_currentState = MenuState::Loading;
    if (Engine::Image* preview = self->_previewImage.Get()) preview->GetGameObject()->SetActive(false);
    if (Engine::Transform* spinner = self->_progressObject.Get()) spinner->GetGameObject()->SetActive(true);
    auto load = Engine::Addressables::LoadAssetAsync<PrintAndPlayData>(dataAsset);
    // Taken as the load starts, so the minimum covers the load itself: a load of 0.2 seconds waits
    // 0.3 more, one of 0.8 seconds waits no longer.
    const double began = Engine::Time::RealtimeSinceStartup();
    auto loaded = Engine::WaitUntil([load] { return load.IsDone(); });
    co_await loaded;
    auto shownLongEnough =
        Engine::WaitUntil([began] { return Engine::Time::RealtimeSinceStartup() - began >= kMinimumSpinnerSeconds; });
    co_await shownLongEnough;
    // The popup is not touched between the two waits, so one check after both is enough.
    if (!self) co_return;
    if (Engine::Transform* spinner = self->_progressObject.Get()) spinner->GetGameObject()->SetActive(false);
    PrintAndPlayData* data = load.Result();
    if (!data) {
        // Never left turning: the parent can close the popup and try again.
        Engine::Debug::LogError("[DownloadPopupUI] failed to load the activity " + dataAsset.runtimeKey + ": " +
                                load.Error());
        self->ShowCloseButton(true);
        self->_currentState = MenuState::Ready;
        co_return;
    }
    self->_loadedData = data;
    if (Engine::Image* preview = self->_previewImage.Get()) {
        preview->SetSprite(data->preview.Get());
        // Without a sprite there is no size to take, and the image keeps the one it has.
        if (data->preview) preview->SetNativeSize();
        preview->GetGameObject()->SetActive(true);
    }
    if (Engine::Text* label = self->MainLabel()) label->SetText(data->title);
    if (Engine::GameObject* download = self->_downloadButtonObject.Get()) download->SetActive(true);
    self->ShowCloseButton(true);
    self->_currentState = MenuState::Ready;
}

void DownloadPopupUI::OnDefaultButtonClicked() {
    PopupUI::OnDefaultButtonClicked();
    // Set before the layer is deactivated, because the opener reads the choice once the popup has
    // closed.
    _downloadActivity = true;
    if (UI::LayeredUIController* controller = Parent()) controller->DeactivateLayer(LayerID());
}

} // namespace Veltra
