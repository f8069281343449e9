#pragma once

#include "engine/async/routine.h"
#include "engine/core/component.h"
#include "engine/math/vector3.h"

namespace Veltra::UI {

// A scale pulse that other code starts and stops: the element grows to `targetScale` and
// shrinks back to the scale it started with, pausing at each end, until stopped.
class PulseScale : public Engine::Component {
public:
    // Set in the editor.
    Engine::Vector3 targetScale{2, 2, 2};
    // Seconds of one grow or one shrink (scaled game time).
    float duration = 1;
    // Seconds of the pause after each grow and each shrink.
    float pauseDuration = 0.5f;
    bool usePause = true;
    bool PulseOnStart = true;
    // The local scale captured when the component starts; zero before that.
    Engine::Vector3 originalScale{0, 0, 0};

    // Restarts the pulse; nothing while the element is inactive or the component disabled.
    void StartPulsing();
    // Starts a pulse unless one runs; called every frame by its users.
    void TriggerStartPulse();
    // Stops the pulse and puts the scale back to `originalScale`; before the component has
    // started, the scale is left as it is.
    void StopPulsing();
    bool IsPulsing() const { return pulseRoutine.IsRunning(); }

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    static Engine::Routine Pulse(Engine::Weak<PulseScale> self);

    Engine::RoutineHandle pulseRoutine;
};

} // namespace Veltra::UI
