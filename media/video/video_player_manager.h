#pragma once

// A plain video screen with a play/pause control: opened on a video, it waits paused.
//
//     manager->OpenVideoScreen(path);   // the play symbol shows; PlayPause() starts it

#include "engine/core/component.h"

#include <string>

namespace Engine {
class VideoClip;
class VideoPlayer;
} // namespace Engine

namespace Veltra {

class VideoPlayerManager : public Engine::Component {
public:
    // Set in the editor.
    Engine::Weak<Engine::VideoClip> videoClip;
    Engine::Weak<Engine::GameObject> play;
    // The video player on the same object, taken when the component starts.
    Engine::Weak<Engine::VideoPlayer> videoPlayer;

    void OpenVideoScreen(const std::string& url);
    void PlayPause();
    void CloseWindow();

protected:
    void OnStart() override;
};

} // namespace Veltra
