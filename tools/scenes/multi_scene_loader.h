#pragma once

#include "engine/async/async_operation.h"
#include "engine/core/callback_list.h"
#include "engine/core/component.h"

#include <string>
#include <vector>

namespace Veltra::SceneManagement {

// Brings the listed scenes in additively and unloads the loaded scenes that are not listed, then
// reports that loading finished. A listed path names its scene by its file name without extension
// ("Scenes/Pond.scene" is the scene "Pond").
class MultiSceneLoader : public Engine::Component {
public:
    enum class LoadMode { Immediate = 0, Async = 1, AsyncSequential = 2, AsyncManualActivation = 3 };
    // The progress at which a held-back load counts as complete.
    static constexpr float NO_ACTIVATION_FULL_LOAD = 0.9f;

    // 0..1.
    float Progress() const { return _loadingProgress; }
    // Starts loading; only for a loader that does not load by itself.
    void LoadManually();
    // Lets every started load activate its scene (after AsyncManualActivation).
    void ActivateLoadedScenes();

    Engine::CallbackList<MultiSceneLoader*>& LoadingFinished() { return _loadingFinished; }
    // Raised by every loader that finishes, with the name of that loader's own scene.
    static Engine::CallbackList<std::string>& onScenesLoaded();
    // Set before loaders are made, keeps them all from loading by themselves.
    static bool blockMultiSceneLoader();
    static void SetBlockMultiSceneLoader(bool block);

    LoadMode loadMode = LoadMode::Immediate;
    bool shouldAutoLoad = false;
    std::vector<std::string> SceneList;
    // Never cleared: a second run counts the earlier loads in its progress again.
    std::vector<Engine::AsyncOperation> asyncOps;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    friend struct MultiSceneLoading;

    float _loadingProgress = 0;
    Engine::CallbackList<MultiSceneLoader*> _loadingFinished;
};

} // namespace Veltra::SceneManagement
