/*
 * Runs one video at a time in a layer and decides when the layer closes. PlayVideo starts the file
 * and a routine that fits the picture's shape once the video is running, while OnUpdate watches
 * for the end. The _manuallyPaused flag links OnTogglePlay to OnUpdate, so a pause by the user is
 * told apart from a player that stopped by itself. Back, errors and the end of the video all go
 * through Close.
 */
#include "media/video/video_player_ui.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/render_texture.h"
#include "engine/tween/tween.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/rect_transform.h"
#include "engine/video/video_player.h"
#include "flow/sound/sound_manager.h"
#include "ui/layers/layered_ui_controller.h"

namespace Veltra {

using Engine::Debug;

void VideoPlayerUI::OnEnable() { SoundManager::PauseAmbientLoopingSound(); }

void VideoPlayerUI::PlayVideo(const std::string& filePath) {
    _videoPath = filePath;
    Engine::VideoPlayer* player = _videoPlayer.Get();
    if (!player) {
        Debug::LogError("[VideoPlayerUI] there is no video player to play " + filePath);
        Close();
        return;
    }
    // Hooked once per component, or each PlayVideo would add another handler. It is in place
    // before the url is set, and it reads _videoPath when the error comes, so the log names the
    // latest file.
    if (!_errorHooked) {
        _errorHooked = true;
        // A file that cannot be played closes the layer: the child is never left without controls.
        player->ErrorReceived().Add([self = Engine::Weak<VideoPlayerUI>(this)](Engine::VideoPlayer*, const std::string& error) {
            if (!self) return;
            Debug::LogError("[VideoPlayerUI] cannot play " + self->_videoPath + ": " + error);
            self->Close();
        });
    }
    player->SetUrl(filePath);
    player->Play();
    _manuallyPaused = false;
    // A fit still waiting for the previous video is dropped, so only one routine sets the ratio.
    if (_fitting.IsRunning()) Engine::StopRoutine(_fitting);
    _fitting = Engine::StartRoutine(this, FitAspect(this));
}

// Static with a weak self, because the component may be gone by the time either wait is over.
Engine::Routine VideoPlayerUI::FitAspect(Engine::Weak<VideoPlayerUI> self) {
    co_await Engine::NextFrame();
    // The wait also ends when the component or player is gone or has failed; otherwise it would go
    // on for ever.
    auto ready = Engine::WaitUntil([self] {
        const Engine::VideoPlayer* player = self ? self->_videoPlayer.Get() : nullptr;
        return !player || player->HasFailed() || (player->IsPrepared() && player->IsPlaying());
    });
    co_await ready;
    const Engine::VideoPlayer* player = self ? self->_videoPlayer.Get() : nullptr;
    // The wait can end without a usable video, so everything is checked again, and a height of
    // zero would break the division. 1920 by 1080 gives a ratio of about 1.78.
    if (!player || player->HasFailed() || player->Height() <= 0) co_return;
    if (self->_videoAspectRatioFitter)
        self->_videoAspectRatioFitter->SetAspectRatio(static_cast<float>(player->Width()) / static_cast<float>(player->Height()));
}

void VideoPlayerUI::OnTogglePlay() {
    Engine::VideoPlayer* player = _videoPlayer.Get();
    if (!player) return;
    if (player->IsPlaying()) {
        player->Pause();
        _manuallyPaused = true;
        // The buttons are switched on before they start to slide.
        ShowPausedControls(true);
        Slide(_closeButton.Get(), _closeButtonStartTarget.Get(), _closeButtonTarget.Get(), _buttonAnimateTime);
        Slide(_shareButton.Get(), _shareButtonStartTarget.Get(), _shareButtonTarget.Get(), _buttonAnimateTime);
    } else {
        player->Play();
        _manuallyPaused = false;
        ShowPausedControls(false);
    }
}

// Puts the button back at its start on each call, so every pause plays the whole slide. With the
// button or either marker unset, nothing moves.
void VideoPlayerUI::Slide(Engine::RectTransform* button, Engine::RectTransform* from, Engine::RectTransform* to, float seconds) {
    if (!button || !from || !to) return;
    Engine::Transform* moved = button->GetTransform();
    moved->SetLocalPosition(from->GetTransform()->LocalPosition());
    Engine::Tween::MoveLocal(moved, to->GetTransform()->LocalPosition(), seconds);
}

void VideoPlayerUI::ShowPausedControls(bool shown) {
    if (_fadeOverlayObject) _fadeOverlayObject->SetActive(shown);
    if (_playButtonObject) _playButtonObject->SetActive(shown);
    if (_closeButton) _closeButton->GetGameObject()->SetActive(shown);
    if (_shareButton) _shareButton->GetGameObject()->SetActive(shown);
}

void VideoPlayerUI::OnShare() { onShareVideo.Invoke(_videoPath); }

void VideoPlayerUI::OnBack() {
    if (Engine::VideoPlayer* player = _videoPlayer.Get()) {
        if (player->IsPlaying()) player->Stop();
        player->SetClip(nullptr);
    }
    Close();
}

// Without a parent, the activity check keeps a layer that is already closed from being deactivated
// again.
void VideoPlayerUI::Close() {
    if (UI::LayeredUIController* parent = Parent()) {
        parent->DeactivateLayer(this);
    } else if (IsActive()) {
        Deactivate();
    }
}

// Undoes what opening set up: the controls are hidden, the fit is stopped and the ambient sound
// paused in OnEnable resumes. The base class comes last.
void VideoPlayerUI::Deactivate() {
    ShowPausedControls(false);
    onShareVideo.Clear();
    if (_fitting.IsRunning()) Engine::StopRoutine(_fitting);
    if (Engine::VideoPlayer* player = _videoPlayer.Get()) {
        if (Engine::RenderTexture* target = player->GetTargetTexture()) target->Release();
    }
    SoundManager::ResumeAmbientLoopingSound();
    LayeredUI::Deactivate();
}

void VideoPlayerUI::OnUpdate() {
    const Engine::VideoPlayer* player = _videoPlayer.Get();
    if (!player || !player->IsPrepared() || player->Length() <= 0 || !IsActive()) return;
    const double time = player->GetTime();
    const double length = player->Length();
    // A player may stop just short of its length, so the last 0.1 seconds count as the end: in a
    // 10 second video, one that stopped by itself at 9.95 closes the layer, while one the user
    // paused there stays open.
    if (time >= length || (!player->IsPlaying() && !_manuallyPaused && time >= length - 0.1)) Close();
}

} // namespace Veltra
