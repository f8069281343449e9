/*
 * Hands out the variable sets that graphs read and write, at the level of an object, a scene or
 * the whole run. An object's variables live in a component on the object, while scene and
 * application variables live together in one runtime service. Each lookup checks its scope first,
 * then returns a reference to the live set or to an emptied fallback.
 */
#include "engine/scripting/variables.h"

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/scripting/object_variables.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

namespace {

class VariableScopes final : public RuntimeService, public EngineSystem {
public:
    VariableScopes() : _runtime(&Runtime::Current()) { _runtime->AddSystem(this); }
    ~VariableScopes() override { _runtime->RemoveSystem(this); }

    void RunStage(FrameStage) override {}
    void OnSceneUnloading(Engine::Scene scene) override {
        // Destroys the scene's declarations, so a reference that ForScene gave for this handle
        // must not be used afterwards.
        std::erase_if(scenes, [&](const auto& entry) { return entry.first == scene.Handle(); });
    }

    VariableDeclarations& ForScene(int handle) {
        for (auto& [key, declarations] : scenes)
            if (key == handle) return *declarations;
        // Each set sits behind its own pointer, so references handed out earlier stay valid when
        // the vector grows and moves its pairs.
        scenes.emplace_back(handle, std::make_unique<VariableDeclarations>());
        return *scenes.back().second;
    }

    Runtime* _runtime;
    VariableDeclarations application;
    std::vector<std::pair<int, std::unique_ptr<VariableDeclarations>>> scenes;
};

VariableDeclarations& Detached() {
    static VariableDeclarations detached;
    // One set serves each failed lookup. Emptying it here keeps values written after one failure
    // from showing up after the next.
    detached.Clear();
    return detached;
}

} // namespace

VariableDeclarations& Variables::Object(GameObject* gameObject) {
    if (!gameObject || gameObject->IsDestroyed()) {
        Debug::LogError("[Variables] object variables of no object");
        return Detached();
    }
    auto* variables = gameObject->GetComponent<ObjectVariables>();
    if (!variables) variables = gameObject->AddComponent<ObjectVariables>();
    return variables->declarations;
}

VariableDeclarations& Variables::Scene(Engine::Scene scene) {
    if (!Runtime::TryCurrent() || !scene.IsLoaded()) {
        Debug::LogError(format("[Variables] scene variables of a scene that is not loaded ({})", scene.Handle()));
        return Detached();
    }
    return Runtime::Service<VariableScopes>().ForScene(scene.Handle());
}

VariableDeclarations& Variables::ActiveScene() { return Scene(Scenes::GetActive()); }

VariableDeclarations& Variables::Application() {
    if (!Runtime::TryCurrent()) {
        Debug::LogError("[Variables] application variables need an engine runtime");
        return Detached();
    }
    return Runtime::Service<VariableScopes>().application;
}

} // namespace Engine
