#pragma once

// Engine-internal: the per-runtime state behind Input, InputInjector and Cursor.

#include "engine/core/runtime.h"
#include "engine/input/cursor.h"
#include "engine/input/input_queue.h"
#include "engine/input/key_code.h"
#include "engine/input/touch.h"

#include <array>
#include <vector>

namespace Engine::internal {

class InputSystem final : public RuntimeService, public EngineSystem {
public:
    // Before the action layer, which reads what this one settled.
    static constexpr int kOrder = -100;

    InputSystem();
    ~InputSystem() override;

    // The current runtime's input, made on first use; none without a runtime.
    static InputSystem* Get();
    // Without making one.
    static InputSystem* Find();

    void RunStage(FrameStage stage) override;
    int Order() const override { return kOrder; }

    InputQueue queue;
    // Where the last injected pointer event left the mouse, for button events without a position.
    Vector2 injectedMousePosition;

    std::array<bool, KeyCodeCount> keyHeld{}, keyDown{}, keyUp{};
    std::array<bool, MouseButtonCount> mouseHeld{}, mouseDown{}, mouseUp{};
    Vector2 mousePosition;
    Vector2 scrollDelta;
    std::vector<Touch> touches; // this frame's, real fingers first, then the mouse's stand-in

    bool touchSupported = false;
    bool mouseAsTouch = true;
    CursorLockMode lockState = CursorLockMode::None;
    bool cursorVisible = true;

private:
    struct Finger {
        Touch touch;
        double changedAt = 0;
        double changedBeforeFrame = 0; // several moves in one frame all count from here
        bool active = false;
    };
    enum class Item : int { Key, Mouse, Finger };

    void BeginFrame(double now);
    bool Apply(const InputEvent& event, double now); // false: the event waits for the next frame
    void UpdateMouseTouch(double now);
    void PublishTouches();
    Finger* FindFinger(int id);
    int NextTapCount(Vector2 position, double now) const;
    void RecordTap(const Touch& touch, double now);
    void PressMouse(int button);
    bool ReleaseMouse(int button);
    static void MoveFinger(Finger& finger, Vector2 position, double now);
    bool IsBlocked(Item item, int code) const;

    Runtime* _runtime = nullptr;
    std::vector<InputEvent> _working;
    std::vector<InputEvent> _carried;
    std::vector<std::pair<Item, int>> _blocked;
    std::vector<Finger> _fingers;
    Finger _mouseFinger;      // the mouse standing in for a touch
    int _fingerAsMouse = -1;  // the finger that drives the mouse on a touch screen
    Vector2 _previousMousePosition;
    Vector2 _lastTapPosition;
    double _lastTapTime = -1e9;
    int _lastTapCount = 0;
};

} // namespace Engine::internal
