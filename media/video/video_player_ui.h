#pragma once

// The full-screen player layer "video_player_menu": plays a file as soon as it is asked to,
// silences the ambient track meanwhile, pauses on a tap (with share and close controls sliding
// in) and closes itself at the end of the video, or at once when the file cannot be played.
//
//     layers->ActivateLayer(player, -1);
//     player->onShareVideo.Add([](const std::string& path) { ShareSheet::ShareFile(path); });
//     player->PlayVideo(path);
//
// Closing drops every share listener, so each opening adds its own.

#include "engine/async/routine.h"
#include "engine/core/callback_list.h"
#include "ui/layers/layered_ui.h"

#include <string>

namespace Engine {
class AspectRatioFitter;
class VideoPlayer;
} // namespace Engine

namespace Veltra {

class VideoPlayerUI : public UI::LayeredUI {
public:
    // Set in the editor.
    Engine::Weak<Engine::VideoPlayer> _videoPlayer;
    Engine::Weak<Engine::AspectRatioFitter> _videoAspectRatioFitter;
    Engine::Weak<Engine::GameObject> _fadeOverlayObject;
    Engine::Weak<Engine::GameObject> _playButtonObject;
    Engine::Weak<Engine::RectTransform> _closeButton;
    Engine::Weak<Engine::RectTransform> _shareButton;
    Engine::Weak<Engine::RectTransform> _closeButtonStartTarget;
    Engine::Weak<Engine::RectTransform> _closeButtonTarget;
    Engine::Weak<Engine::RectTransform> _shareButtonStartTarget;
    Engine::Weak<Engine::RectTransform> _shareButtonTarget;
    float _buttonAnimateTime = 0.3f;
    Engine::CallbackList<const std::string&> onShareVideo;

    std::string LayerID() const override { return "video_player_menu"; }

    void PlayVideo(const std::string& filePath);
    void OnTogglePlay();
    void OnShare();
    void OnBack();
    void Deactivate() override;

    const std::string& VideoPath() const { return _videoPath; }
    bool ManuallyPaused() const { return _manuallyPaused; }

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    static Engine::Routine FitAspect(Engine::Weak<VideoPlayerUI> self);
    void ShowPausedControls(bool shown);
    static void Slide(Engine::RectTransform* button, Engine::RectTransform* from, Engine::RectTransform* to, float seconds);
    // Leaves the stack through the parent controller, or on its own without one.
    void Close();

    bool _manuallyPaused = false;
    std::string _videoPath;
    Engine::RoutineHandle _fitting;
    bool _errorHooked = false;
};

} // namespace Veltra
