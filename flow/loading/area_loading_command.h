#pragma once

#include "engine/assets/addressables.h"
#include "engine/async/routine.h"
#include "flow/loading/loading_command.h"

#include <string>

namespace Veltra::Loading {

// Loads an area scene by reference and lets its Area initialise itself.
class AreaLoadingCommand : public LoadingCommand {
public:
    explicit AreaLoadingCommand(Engine::AssetReference sceneRef) : _sceneRef(std::move(sceneRef)) {}

    bool clearSaveData = false;

    const Engine::AssetReference& SceneRef() const { return _sceneRef; }
    void SetSceneRef(Engine::AssetReference sceneRef) { _sceneRef = std::move(sceneRef); }

    std::string Name() const override { return _sceneRef.runtimeKey; }
    Engine::Promise<void> Load(Engine::Component* caller) override;

protected:
    // The loading controller keeps the command alive while this runs.
    virtual Engine::Routine LoadRoutine(Engine::Component* caller, Engine::Promise<void> loadPromise);

    Engine::AssetReference _sceneRef;
};

// The command every change of area uses.
class BaseAreaLoadingCommand : public AreaLoadingCommand {
public:
    explicit BaseAreaLoadingCommand(Engine::AssetReference sceneRef) : AreaLoadingCommand(std::move(sceneRef)) {}

    bool showLoadingScreen = true;
    bool shouldSetCameraPosition = false;
    float setCameraPositionX = 0;
    std::string setSunAndMoon;

    std::string BootstrapName() const { return "Bootstrap_" + _sceneRef.AssetGUID(); }
    std::string LoadProcessName() const { return "LoadProcess_" + _sceneRef.AssetGUID(); }
    std::string SceneName() const { return _sceneRef.AssetGUID(); }

    void BootstrapBegin() override;
    void BootstrapEnd() override;
    void LoadProcessBegin() override;
    void LoadProcessEnd() override;
};

} // namespace Veltra::Loading
