/*
 * Lets a routine pick resting children at a fixed pace and hands each to a pair of chained tweens,
 * one growing and one shrinking. The flags in `tweeningChildren` link the two: Twinkle sets a
 * child's flag, the end of its shrinking clears it, and PickFreeChild passes over set ones. When
 * the time is up only the picking ends, and twinkles under way finish by themselves; StopSparkling
 * cuts them off.
 */
#include "ui/effects/sparkle_ui.h"

#include "engine/assets/random.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"

namespace Veltra::UI {

void SparkleUI::OnStart() { tweeningChildren.assign(static_cast<std::size_t>(GetTransform()->ChildCount()), false); }

void SparkleUI::OnUpdate() {
    if (!testSparkle) return;
    // Cleared before the restart, so that one setting gives one restart.
    testSparkle = false;
    StopSparkling();
    StartSparkling(false);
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
    Engine::Transform* transform = GetTransform();
    for (int i = 0; i < transform->ChildCount(); ++i) {
        // The flags are sized once, in OnStart, so the child count may have grown past them since.
        if (static_cast<std::size_t>(i) < tweeningChildren.size()) tweeningChildren[static_cast<std::size_t>(i)] = false;
        Engine::Transform* child = transform->GetChild(i);
        if (!child) continue;
        Engine::Tweens::Kill(child->GetGameObject());
        child->SetLocalScale({0, 0, 0});
    }
}

int SparkleUI::PickFreeChild() const {
    std::vector<int> free;
    const int children = GetTransform()->ChildCount();
    for (int i = 0; i < children && static_cast<std::size_t>(i) < tweeningChildren.size(); ++i)
        if (!tweeningChildren[static_cast<std::size_t>(i)]) free.push_back(i);
    if (free.empty()) return -1;
    // The draw is over the list of free indices, not over the children: with children 0 and 2
    // twinkling out of four, the list is 1, 3 and each has an even chance.
    return free[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(free.size())))];
}

void SparkleUI::Twinkle(int child) {
    Engine::Transform* target = GetTransform()->GetChild(child);
    if (!target) return;
    // Set before growing and cleared only after shrinking, so at 0.75 s each way the child is out
    // of the draw for about 1.5 s.
    tweeningChildren[static_cast<std::size_t>(child)] = true;
    const float top = maxTweenScale;
    const float seconds = tweenTime;
    Engine::Weak<SparkleUI> self(this);
    Engine::Weak<Engine::Transform> twinkling(target);
    Engine::Tween::Scale(target, {top, top, top}, seconds)
        .SetEase(Engine::Ease::InOutSine)
        .OnComplete([self, twinkling, child, seconds] {
            // The child may be gone by the time it has grown; `seconds` was copied, so both ways
            // take equally long even if `tweenTime` changes meanwhile.
            if (!twinkling) return;
            Engine::Tween::Scale(twinkling.Get(), {0, 0, 0}, seconds)
                .SetEase(Engine::Ease::InOutSine)
                .OnComplete([self, child] {
                    if (self && static_cast<std::size_t>(child) < self->tweeningChildren.size())
                        self->tweeningChildren[static_cast<std::size_t>(child)] = false;
                });
        });
}

Engine::Routine SparkleUI::Sparkle(Engine::Weak<SparkleUI> self) {
    // A turn whose children all twinkle still counts its time.
    float elapsed = 0;
    while (self && elapsed < self->totalDuration) {
        if (const int child = self->PickFreeChild(); child >= 0) self->Twinkle(child);
        const float delay = self->delayBetweenTweens;
        // Adds the requested delay, not the measured time: 3 s at 0.5 s a turn gives six turns, at
        // 0 to 2.5.
        elapsed += delay;
        co_await Engine::WaitSeconds(delay);
    }
    if (self) self->sparkleRoutine = {};
}

} // namespace Veltra::UI
