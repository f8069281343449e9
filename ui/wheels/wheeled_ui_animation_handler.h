#pragma once

// Moves the items of a manager's wheels between its piles with linear value tweens started on
// each item's own object (stopping that object's tweens stops the movement): one animated step,
// partial slides that follow a finger, the glide back to rest, immediate reparenting, and two
// progress measures of the centre item. The items stay under their transforms while they move;
// reparenting after a step is the manager's business.
//
// It serves any manager: the movement does not depend on what the entries are. Callbacks of
// tweens still running when the handler is gone do nothing.

#include "ui/wheels/wheeled_ui_manager.h"

#include <memory>
#include <set>

namespace Veltra::UI {

class WheeledUIAnimationHandler final : public IWheeledUIAnimationHandler {
public:
    WheeledUIManagerBase& Manager;
    std::set<int> SlotsRunningAnimations;

    explicit WheeledUIAnimationHandler(WheeledUIManagerBase& manager);
    ~WheeledUIAnimationHandler() override;

    void Animate(int slotId, ClockwiseMotion direction, float animationTime,
                 std::function<void()> animationFinishedCallback) override;
    // Any slot, not only the asker's.
    bool AnimationIsPlaying() const override { return !SlotsRunningAnimations.empty(); }
    void PartialSlide(int slotId, ClockwiseMotion direction, float percentage) override;
    Engine::internal::ConditionWait YieldUntilAnimationIsFinished() const override;
    void AnimateBackToZero(int slotId, float time) override;
    // Completion callbacks of the stopped tweens never run.
    void ImmediatelyCancelAnimation(int slotId) override;
    void ImmediateReparent(int slotId, ClockwiseMotion direction, bool keepPosition) override;
    // 0 without a centre item, or when the neighbouring piles stand at the centre's x.
    float ProgressTowardsSlot(int slotId, ClockwiseMotion direction) override;
    // 1 without a centre item, or when the neighbouring pile stands at the centre's x.
    float ProgressTowardsZero(int slotId) override;
    // Every child of the pile's transforms for the slot, last first, goes to the pool.
    void PoolAssetsInPile(WheeledUIPile& pile, int slotId);

private:
    // Piles sorted so that the leaving edge comes first and each pile before the one moving into it.
    std::vector<WheeledUIPile*> StepOrder(ClockwiseMotion direction) const;
    // The pile a pile's items move to in one step; none at the leaving edge.
    WheeledUIPile* NextPile(const WheeledUIPile& pile, ClockwiseMotion direction) const;
    // The first child of the centre's first transform for the slot, active or not.
    Engine::Transform* CentreItem(int slotId, Engine::Transform*& centreSlot) const;

    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

} // namespace Veltra::UI
