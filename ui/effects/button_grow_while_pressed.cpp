/*
 * The pointer events only set flags and progress; the update moves the progress each frame and
 * writes the scale from it. A press runs the progress up from 0, a release sets it to 1 and runs
 * it down. None of it reacts until the start has found a button and recorded both scales.
 */
#include "ui/effects/button_grow_while_pressed.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"

#include <algorithm>

namespace Veltra::UI {

void ButtonGrowWhilePressed::OnStart() {
    button = GetGameObject()->GetComponent<Engine::Button>();
    if (!button) {
        Engine::Debug::LogError("GrowButtonOnPress requires a Button component.");
        return;
    }
    originalScale = GetTransform()->LocalScale();
    targetScale = originalScale * pressedScaleMultiplier;
    _ready = true;
}

void ButtonGrowWhilePressed::OnUpdate() {
    if (!_ready) return;
    if (isPressed) {
        // A long hold takes the progress past 1; the clamp in ApplyScale keeps the scale at the
        // target meanwhile.
        scaleProgress += Engine::Time::DeltaTime() * scaleSpeed;
        ApplyScale();
    } else if (isAnimating) {
        scaleProgress -= Engine::Time::DeltaTime() * scaleSpeed;
        ApplyScale();
        // A new press during the shrink takes the branch above, so two quick taps give one delayed
        // click, after the second release.
        if (scaleProgress <= 0) {
            isAnimating = false;
            if (delayClick && isPointerInside) onClick.Invoke();
        }
    }
}

void ButtonGrowWhilePressed::OnPointerDown(Engine::PointerEventData& /*eventData*/) {
    if (!_ready) return;
    scaleProgress = 0;
    isPressed = true;
    isPointerInside = true;
}

void ButtonGrowWhilePressed::OnPointerUp(Engine::PointerEventData& /*eventData*/) {
    if (!_ready || !isPressed) return;
    isPressed = false;
    isAnimating = true;
    // The shrink starts from the full size, also after a short press.
    scaleProgress = 1;
    if (!delayClick && isPointerInside) onClick.Invoke();
}

void ButtonGrowWhilePressed::OnPointerEnter(Engine::PointerEventData& /*eventData*/) {
    if (isPressed) isPointerInside = true;
}

// An exit after the release is ignored, so a delayed click goes by where the pointer was let go.
void ButtonGrowWhilePressed::OnPointerExit(Engine::PointerEventData& /*eventData*/) {
    if (isPressed) isPointerInside = false;
}

void ButtonGrowWhilePressed::ApplyScale() {
    GetTransform()->SetLocalScale(Engine::Vector3::Lerp(originalScale, targetScale, std::clamp(scaleProgress, 0.0f, 1.0f)));
}

} // namespace Veltra::UI
