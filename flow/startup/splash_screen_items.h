/*
 * Declares a component whose start and focus handlers each launch a static coroutine; both
 * routines hold the component weakly and share the pending scene load.
 */
#pragma once

#include "engine/async/async_operation.h"
#include "engine/async/routine.h"
#include "engine/core/component.h"
#include "engine/video/video_player.h"

#include <optional>

namespace Veltra {

// Plays the splash video while the start scene loads behind it.
class SplashScreenItems : public Engine::Component {
public:
    Engine::Weak<Engine::VideoPlayer> PlayingVideo;
    Engine::Weak<Engine::GameObject> BlockerWhileLoading;
    // Empty until SplashRoutine has started the load; ResumeRoutine tests it before releasing
    // anything.
    std::optional<Engine::AsyncOperation> nextSceneLoading;

protected:
    void OnStart() override;
    void OnFocusChanged(bool focused) override;

private:
    static Engine::Routine SplashRoutine(Engine::Weak<SplashScreenItems> self);
    static Engine::Routine ResumeRoutine(Engine::Weak<SplashScreenItems> self);
    void ShowBlocker(bool show);
};

} // namespace Veltra
