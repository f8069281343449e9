#pragma once

#include "core/patterns/scene_manager.h"
#include "engine/assets/game_event.h"

namespace Engine {
class InputPlayer;
}

namespace Veltra::UI {

class LayeredUIController;
class ResponsePopupUI;

// The scene's entry point to the user interface, on its root canvas: owns the layer stack and
// the response popup, and turns the five UI actions of the input map into navigation of the
// stack, each announced on its game event. Left and right in one frame move right; up and
// down move up; one frame may move, submit, go back and cancel, in that order.
class RootUI : public Patterns::SceneManager<RootUI> {
public:
    // The input map's UI actions (category "UI", 1).
    static constexpr int kHorizontalAction = 6;
    static constexpr int kVerticalAction = 7;
    static constexpr int kSubmitAction = 8;
    static constexpr int kBackAction = 9;
    static constexpr int kCancelAction = 10;

    // Set in the editor.
    Engine::Weak<LayeredUIController> _layeredController;
    Engine::Weak<ResponsePopupUI> _responsePopup;
    int _horizontalAction = kHorizontalAction;
    int _verticalAction = kVerticalAction;
    int _submitAction = kSubmitAction;
    int _backAction = kBackAction;
    int _cancelAction = kCancelAction;
    // Raised after the matching navigation; skipped when not set.
    Engine::Weak<Engine::GameEvent<void>> _onMoveLeft;
    Engine::Weak<Engine::GameEvent<void>> _onMoveRight;
    Engine::Weak<Engine::GameEvent<void>> _onMoveUp;
    Engine::Weak<Engine::GameEvent<void>> _onMoveDown;
    Engine::Weak<Engine::GameEvent<void>> _onSubmit;
    Engine::Weak<Engine::GameEvent<void>> _onBack;
    Engine::Weak<Engine::GameEvent<void>> _onCancel;
    // The on-screen frame-rate counter, shown when isActiveFPS (applied by OnValidate).
    Engine::Weak<Engine::GameObject> fpsCounter;
    bool isActiveFPS = true;

    LayeredUIController* LayeredController() const { return _layeredController.Get(); }
    ResponsePopupUI* ResponsePopup() const { return _responsePopup.Get(); }
    Engine::GameEvent<void>* OnMoveLeft() const { return _onMoveLeft.Get(); }
    Engine::GameEvent<void>* OnMoveRight() const { return _onMoveRight.Get(); }
    Engine::GameEvent<void>* OnMoveUp() const { return _onMoveUp.Get(); }
    Engine::GameEvent<void>* OnMoveDown() const { return _onMoveDown.Get(); }
    Engine::GameEvent<void>* OnSubmit() const { return _onSubmit.Get(); }
    Engine::GameEvent<void>* OnBack() const { return _onBack.Get(); }
    Engine::GameEvent<void>* OnCancel() const { return _onCancel.Get(); }
    // None until one is registered; the system player then drives the UI.
    Engine::InputPlayer* InputPlayer() const { return _inputPlayer; }
    void RegisterInputPlayer(Engine::InputPlayer* player) { _inputPlayer = player; }
    void UnregisterInputPlayer() { _inputPlayer = nullptr; }

    // Shows or hides the frame-rate counter by isActiveFPS; the running game never calls it.
    void OnValidate();

protected:
    void OnUpdate() override;

private:
    // Owned by the input actions of the runtime, which outlive every scene.
    Engine::InputPlayer* _inputPlayer = nullptr;
};

} // namespace Veltra::UI
