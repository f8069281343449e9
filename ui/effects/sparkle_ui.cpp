#include "ui/effects/sparkle_ui.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>

namespace Veltra::UI {

namespace {
constexpr float kPi = 3.14159265f;
}

void SparkleUI::OnDestroy() { StopSparkling(); }

void SparkleUI::StartSparkling(bool stopCurrentSparkle) {
    if (stopCurrentSparkle) StopSparkling();
    if (sparkleRoutine.IsRunning() || !IsActiveAndEnabled()) return;
    sparkleRoutine = Engine::StartRoutine(this, Sparkle(this));
    onSparkleStart.Invoke();
}

void SparkleUI::StopSparkling() {
    Engine::StopRoutine(sparkleRoutine);
    sparkleRoutine = {};
    ScaleChildren(0);
}

void SparkleUI::ScaleChildren(float scale) {
    Engine::Transform* transform = GetTransform();
    for (int i = 0; i < transform->ChildCount(); ++i)
        if (Engine::Transform* child = transform->GetChild(i)) child->SetLocalScale({scale, scale, scale});
}

Engine::Routine SparkleUI::Sparkle(Engine::Weak<SparkleUI> self) {
    // Each child twinkles in its own turn of one tween and one pause.
    for (float t = 0; self && t < self->totalDuration; t += Engine::Time::DeltaTime()) {
        Engine::Transform* transform = self->GetTransform();
        const float turn = std::max(self->tweenTime + self->delayBetweenTweens, 0.01f);
        for (int i = 0; i < transform->ChildCount(); ++i) {
            const float local = std::fmod(t + i * turn / std::max(transform->ChildCount(), 1), turn);
            const float scale = local < self->tweenTime ? self->maxTweenScale * std::sin(kPi * local / self->tweenTime) : 0;
            if (Engine::Transform* child = transform->GetChild(i)) child->SetLocalScale({scale, scale, scale});
        }
        co_await Engine::NextFrame();
    }
    if (self) self->ScaleChildren(0);
}

} // namespace Veltra::UI
