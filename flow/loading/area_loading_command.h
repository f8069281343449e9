#pragma once

#include "engine/assets/addressables.h"
#include "engine/async/routine.h"
#include "flow/loading/loading_command.h"
#include "flow/loading/loading_ui.h"

#include <string>

namespace Veltra::Loading {

// Loads an area scene by reference and lets its Area initialise itself. The promise reports
// one progress for both: the scene load fills 0 to 0.25, the area's initialisation the rest.
class AreaLoadingCommand : public LoadingCommand {
public:
    explicit AreaLoadingCommand(Engine::AssetReference sceneRef) : _sceneRef(std::move(sceneRef)) {}

    // Clears all save data once the scene has loaded.
    bool clearSaveData = false;

    const Engine::AssetReference& SceneRef() const { return _sceneRef; }
    void SetSceneRef(Engine::AssetReference sceneRef) { _sceneRef = std::move(sceneRef); }

    std::string Name() const override { return _sceneRef.runtimeKey; }
    Engine::Promise<void> Load(Engine::Component* caller) override;

protected:
    // Runs on `caller`; the loading controller keeps the command alive while this runs.
    virtual Engine::Routine LoadRoutine(Engine::Component* caller, Engine::Promise<void> loadPromise);

    Engine::AssetReference _sceneRef;
};

// The command every change of area uses: the loading screen around the hub scene and the
// load, the new area's day or night, and an optional camera position.
class BaseAreaLoadingCommand : public AreaLoadingCommand {
public:
    explicit BaseAreaLoadingCommand(Engine::AssetReference sceneRef) : AreaLoadingCommand(std::move(sceneRef)) {}

    bool showLoadingScreen = true;
    bool shouldSetCameraPosition = false;
    float setCameraPositionX = 0; // world units
    LoadingUI::TransitionTypes transitionType = LoadingUI::TransitionTypes::Fade;
    // Id of the state the new scene's "SunAndMoon" actor is switched to; empty leaves it be.
    std::string setSunAndMoon;

    std::string BootstrapName() const { return "Bootstrap_" + _sceneRef.AssetGUID(); }
    std::string LoadProcessName() const { return "LoadProcess_" + _sceneRef.AssetGUID(); }
    std::string SceneName() const { return _sceneRef.AssetGUID(); }

    void BootstrapBegin() override;
    void BootstrapEnd() override;
    void LoadProcessBegin() override;
    void LoadProcessEnd() override;

protected:
    // Starts the scene load only once the loading screen covers the old picture.
    Engine::Routine LoadRoutine(Engine::Component* caller, Engine::Promise<void> loadPromise) override;
};

} // namespace Veltra::Loading
