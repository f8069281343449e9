/*
 * Drives the scale through a routine that swings between two targets until its handle is stopped.
 * The scale captured at the start is both the low end of the swing and the value restored on
 * stopping. It is therefore read before the pulse that OnStart may begin.
 */
#include "ui/effects/pulse_scale.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

#include <algorithm>

namespace Veltra::UI {

void PulseScale::OnStart() {
    originalScale = GetTransform()->LocalScale();
    if (PulseOnStart) StartPulsing();
}

void PulseScale::OnDestroy() { StopPulsing(); }

void PulseScale::StartPulsing() {
    if (!IsActiveAndEnabled()) return;
    Engine::StopRoutine(pulseRoutine);
    // The scale is not reset on a restart: Pulse takes its starting point from the current scale,
    // so a pulse cut off at 1.4 goes on from 1.4.
    pulseRoutine = Engine::StartRoutine(this, Pulse(this));
}

void PulseScale::TriggerStartPulse() {
    if (IsActiveAndEnabled() && !pulseRoutine.IsRunning()) StartPulsing();
}

void PulseScale::StopPulsing() {
    Engine::StopRoutine(pulseRoutine);
    pulseRoutine = {};
    // Before the start there is no scale to go back to: zero would make the element vanish.
    if (HasStarted()) GetTransform()->SetLocalScale(originalScale);
}

Engine::Routine PulseScale::Pulse(Engine::Weak<PulseScale> self) {
    while (self) {
        for (int half = 0; half < 2; ++half) {
            const bool growing = half == 0;
            const Engine::Vector3 from = self->GetTransform()->LocalScale();
            const Engine::Vector3 to = growing ? self->targetScale : self->originalScale;
            // The first frame shows the start; a zero duration jumps to the end.
            for (float t = 0; self && t < self->duration; t += Engine::Time::DeltaTime()) {
                self->GetTransform()->SetLocalScale(Engine::Vector3::Lerp(from, to, std::clamp(t / self->duration, 0.0f, 1.0f)));
                co_await Engine::NextFrame();
            }
            // The component can be destroyed during a wait, so the weak handle is tested again
            // before each use that follows one.
            if (!self) co_return;
            self->GetTransform()->SetLocalScale(to);
            if (self->usePause) co_await Engine::WaitSeconds(self->pauseDuration);
            if (!self) co_return;
        }
    }
}

} // namespace Veltra::UI
