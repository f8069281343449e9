#pragma once

#include "engine/async/routine.h"
#include "engine/core/component.h"
#include "engine/assets/wired_event.h"

namespace Veltra::UI {

// A sparkle of twinkling children: for `totalDuration` seconds each child grows and shrinks in
// turn; at rest every child is at scale zero.
class SparkleUI : public Engine::Component {
public:
    // Set in the editor; seconds of scaled game time.
    float tweenTime = 0.75f;
    float delayBetweenTweens = 0.5f;
    float maxTweenScale = 1;
    float totalDuration = 3;
    Engine::WiredEvent<> onSparkleStart;

    float SparkleDuration() const { return totalDuration; }
    bool IsSparkling() const { return sparkleRoutine.IsRunning(); }
    // With `stopCurrentSparkle` a running sparkle starts over; without, it goes on.
    void StartSparkling(bool stopCurrentSparkle);
    void StopSparkling();

protected:
    void OnDestroy() override;

private:
    static Engine::Routine Sparkle(Engine::Weak<SparkleUI> self);
    void ScaleChildren(float scale);

    Engine::RoutineHandle sparkleRoutine;
};

} // namespace Veltra::UI
