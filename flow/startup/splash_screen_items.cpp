/*
 * Runs the splash as a coroutine: the next scene loads in the background with its activation held
 * back while a video is prepared, played and waited out. SplashRoutine publishes the load in
 * nextSceneLoading, and ResumeRoutine, started on a focus gain, plays the video and releases that
 * load. The waits before and at the start of playback also end when the video is missing or has
 * failed, so control still reaches the scene change.
 */
#include "flow/startup/splash_screen_items.h"

#include "core/timing/ovistat.h"
#include "engine/async/scene_loading.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/video/splash_screen.h"

namespace Veltra {

void SplashScreenItems::ShowBlocker(bool show) {
    if (Engine::GameObject* blocker = BlockerWhileLoading.Get()) blocker->SetActive(show);
}

void SplashScreenItems::OnStart() { Engine::StartRoutine(this, SplashRoutine(this)); }

void SplashScreenItems::OnFocusChanged(bool focused) {
    if (focused) Engine::StartRoutine(this, ResumeRoutine(this));
}

Engine::Routine SplashScreenItems::SplashRoutine(Engine::Weak<SplashScreenItems> self) {
    self->ShowBlocker(true);
    co_await Engine::NextFrame();
    Engine::AsyncOperation load =
        Engine::AsyncScenes::LoadAsync(Engine::Scenes::NameOfBuildIndex(1), Engine::LoadSceneMode::Single);
    // Set before any wait on the load, so the scene can load but not replace the splash until
    // activation is allowed.
    load.SetAllowSceneActivation(false);
    self->nextSceneLoading = load;

    Engine::Debug::Log("[SplashScreenItems] Explicitly preparing video player");
    Engine::Weak<Engine::VideoPlayer> video = self->PlayingVideo;
    if (video) video->Prepare();
    Engine::Debug::Log("[SplashScreenItems] Wait for the video to be ready to play");
    // A video that cannot be prepared must not hold the child at the splash for ever.
    auto prepared = Engine::WaitUntil([video] { return !video || video->IsPrepared() || video->HasFailed(); });
    co_await prepared;
    Engine::Debug::Log("[SplashScreenItems] Wait for splash screne to be done showing");
    auto splashDone = Engine::WaitUntil([] { return Engine::SplashScreen::IsFinished(); });
    co_await splashDone;

    if (video && !video->HasFailed()) {
        video->Play();
        co_await Engine::WaitFixedStep();
        // The player may have been destroyed during the wait above, so the weak reference is
        // tested again.
        if (video) video->SetFrame(0);
        Engine::Debug::Log("[SplashScreenItems] Wait for the video to start playing");
        auto playing = Engine::WaitUntil([video] { return !video || video->IsPlaying() || video->HasFailed(); });
        co_await playing;
    }
    self->ShowBlocker(false);
    Engine::Debug::Log("[SplashScreenItems] Video is playing, wait for it to finish playing");
    // With no video this condition is false at once, so the routine goes straight on to the
    // transition.
    auto finished = Engine::WaitWhile([video] { return video && video->IsPlaying(); });
    co_await finished;

    self->ShowBlocker(true);
    Engine::Debug::Log("[SplashScreenItems] Video is no longer playing, allow transition to next scene");
    Quillfen::Ovistat::OpenNewTimerContext("SplashScreen_To_MainMenu_Playable");
    co_await Engine::WaitSeconds(0.1);
    load.SetAllowSceneActivation(true);
    co_await load;
}

Engine::Routine SplashScreenItems::ResumeRoutine(Engine::Weak<SplashScreenItems> self) {
    if (Engine::VideoPlayer* video = self->PlayingVideo.Get()) video->Play();
    // A focus gain before the start scene began to load has nothing to release.
    if (!self->nextSceneLoading) co_return;
    Engine::AsyncOperation load = *self->nextSceneLoading;
    load.SetAllowSceneActivation(true);
    co_await load;
}

} // namespace Veltra
