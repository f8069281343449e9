#pragma once

#include "engine/assets/wired_event.h"
#include "engine/async/routine.h"
#include "engine/core/component.h"

#include <vector>

namespace Veltra::UI {

// A sparkle of twinkling children: every `delayBetweenTweens` seconds, for `totalDuration`
// seconds, a child not twinkling yet (picked at random) grows to `maxTweenScale` and shrinks
// back to zero, `tweenTime` seconds each way. At rest every child is at scale zero.
class SparkleUI : public Engine::Component {
public:
    // Set in the editor; seconds of scaled game time.
    float tweenTime = 0.75f;
    float delayBetweenTweens = 0.5f;
    float maxTweenScale = 1;
    float totalDuration = 3;
    // One entry per child: set while that child twinkles.
    std::vector<bool> tweeningChildren;
    // An inspector switch: set, the next frame restarts the sparkle.
    bool testSparkle = false;
    Engine::WiredEvent<> onSparkleStart;

    float SparkleDuration() const { return totalDuration; }
    bool IsSparkling() const { return sparkleRoutine.IsRunning(); }
    // With `stopCurrentSparkle` a running sparkle starts over; without, it goes on.
    void StartSparkling(bool stopCurrentSparkle);
    // Ends the sparkle and every twinkle at once.
    void StopSparkling();

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    static Engine::Routine Sparkle(Engine::Weak<SparkleUI> self);
    // A child whose entry is clear, drawn uniformly; -1 when every child twinkles.
    int PickFreeChild() const;
    void Twinkle(int child);

    Engine::RoutineHandle sparkleRoutine;
};

} // namespace Veltra::UI
