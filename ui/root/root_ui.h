#pragma once

#include "core/patterns/scene_manager.h"

namespace Engine {
class InputPlayer;
}

namespace Veltra::UI {

class LayeredUIController;

// The scene's entry point to the user interface, on its root canvas: owns the layer stack and
// knows which input player drives the UI.
class RootUI : public Patterns::SceneManager<RootUI> {
public:
    // Set in the editor.
    Engine::Weak<LayeredUIController> _layeredController;

    LayeredUIController* LayeredController() const { return _layeredController.Get(); }
    // None until one is registered.
    Engine::InputPlayer* InputPlayer() const { return _inputPlayer; }
    void RegisterInputPlayer(Engine::InputPlayer* player) { _inputPlayer = player; }
    void UnregisterInputPlayer() { _inputPlayer = nullptr; }

private:
    // Owned by the input actions of the runtime, which outlive every scene.
    Engine::InputPlayer* _inputPlayer = nullptr;
};

} // namespace Veltra::UI
