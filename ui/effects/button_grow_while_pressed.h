#pragma once

#include "engine/assets/wired_event.h"
#include "engine/core/component.h"
#include "engine/math/vector3.h"
#include "engine/ui/event_interfaces.h"

namespace Engine {
class Button;
}

namespace Veltra::UI {

// A button that grows to `pressedScaleMultiplier` times its size while pressed and shrinks back
// from the full size when let go. `onClick` (its own event, not the button's) fires for a
// release over the button: once the shrink has ended with `delayClick`, else at the release.
// Without a button on its element it does nothing.
class ButtonGrowWhilePressed : public Engine::Component,
                               public Engine::IPointerDownHandler,
                               public Engine::IPointerUpHandler,
                               public Engine::IPointerEnterHandler,
                               public Engine::IPointerExitHandler {
public:
    // Set in the editor.
    float pressedScaleMultiplier = 1.2f;
    // Progress per second: 10 grows or shrinks in 0.1 s.
    float scaleSpeed = 10;
    bool delayClick = true;
    Engine::WiredEvent<> onClick;

    Engine::Vector3 originalScale;
    Engine::Vector3 targetScale;
    Engine::Weak<Engine::Button> button;
    bool isPressed = false;
    bool isAnimating = false;
    bool isPointerInside = false;
    // 0 at the original scale, 1 at the target.
    float scaleProgress = 0;

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnPointerEnter(Engine::PointerEventData& eventData) override;
    void OnPointerExit(Engine::PointerEventData& eventData) override;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void ApplyScale();

    bool _ready = false;
};

} // namespace Veltra::UI
