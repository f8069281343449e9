/*
 * Moves the items of one slot id between neighbouring piles, by timed tweens, by a drag percentage
 * or by reparenting at once. Animate and PartialSlide change position, alpha and scale but leave
 * each item under its old parent; ImmediateReparent is what hands items to the next pile, and both
 * it and Animate pool those that have no next pile. `SlotsRunningAnimations` names the slots whose
 * tweens are under way, and a new movement first cancels the old one of its slot. The progress
 * methods measure where the centre item stands between its pile and a neighbour.
 */
#include "ui/wheels/wheeled_ui_animation_handler.h"

#include "engine/async/routine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"
#include "ui/wheels/wheeled_ui_pile.h"

#include <algorithm>
#include <cmath>

namespace Veltra::UI {

namespace {

// Closer than this, two piles stand at one x: nothing to measure a way between.
constexpr float kSameX = 1e-4f;

// The active children of a transform, last first, as they are before anything moves.
std::vector<Engine::Transform*> ActiveChildrenLastFirst(Engine::Transform* transform) {
    // Collected up front because callers may reparent the children while walking the result, which
    // would shift the indices of the live child list.
    std::vector<Engine::Transform*> children;
    for (int i = transform->ChildCount() - 1; i >= 0; --i) {
        Engine::Transform* child = transform->GetChild(i);
        if (child->GetGameObject()->ActiveSelf()) children.push_back(child);
    }
    return children;
}

} // namespace

WheeledUIAnimationHandler::WheeledUIAnimationHandler(WheeledUIManagerBase& manager) : Manager(manager) {}

// A screen that opens again makes a new manager over the same piles and reuses the items: a
// movement of the old one must not go on moving them.
WheeledUIAnimationHandler::~WheeledUIAnimationHandler() {
    // Reads the pile list through the manager, so that list has to outlive this handler.
    for (const WheeledUIPile& pile : Manager.Piles)
        for (const WheeledUIPile::WheeledUISlot& slot : pile.Slots)
            if (Engine::Transform* transform = slot.Transform.Get())
                for (int i = 0; i < transform->ChildCount(); ++i) Engine::Tweens::Kill(transform->GetChild(i)->GetGameObject());
}

// Puts the pile that items leave the wheel from first, so that each target is emptied before its
// neighbour's items arrive. With offsets -1, 0 and 1, Clockwise takes them in that order: the item
// at -1 is pooled, 0 moves to -1, then 1 moves to 0. CounterClockwise starts at 1 instead.
std::vector<WheeledUIPile*> WheeledUIAnimationHandler::StepOrder(ClockwiseMotion direction) const {
    std::vector<WheeledUIPile*> order;
    for (const auto& [offset, pile] : Manager.OffsetFromZeroToPile) order.push_back(pile);
    if (direction == ClockwiseMotion::CounterClockwise) std::reverse(order.begin(), order.end());
    return order;
}

// Items travel against the index: Clockwise raises the current index, so the entry at offset 1
// comes to 0. That is why the manager is asked for the opposite direction. Null means the items
// have reached the end of the piles.
WheeledUIPile* WheeledUIAnimationHandler::NextPile(const WheeledUIPile& pile, ClockwiseMotion direction) const {
    return Manager.GetPileInDirection(pile, direction == ClockwiseMotion::Clockwise ? ClockwiseMotion::CounterClockwise
                                                                                    : ClockwiseMotion::Clockwise);
}

void WheeledUIAnimationHandler::PoolAssetsInPile(WheeledUIPile& pile, int slotId) {
    // Walks the children backwards because pooling may take a child out of this transform and
    // shift the ones behind it.
    for (Engine::Transform* transform : pile.GetTransformsForSlotId(slotId))
        for (int i = transform->ChildCount() - 1; i >= 0; --i)
            Manager.PoolFinishedAsset(transform->GetChild(i)->GetGameObject());
}

void WheeledUIAnimationHandler::Animate(int slotId, ClockwiseMotion direction, float animationTime,
                                        std::function<void()> animationFinishedCallback) {
    // Tweens of an earlier movement would pull the same items towards another target.
    ImmediatelyCancelAnimation(slotId);
    // The count and the callback are shared by the completion lambdas, which outlive this call.
    // Each moving item adds one, and only the last to finish calls back: with three items the
    // count falls 3, 2, 1, 0.
    auto awaited = std::make_shared<int>(0);
    auto finished = std::make_shared<std::function<void()>>(std::move(animationFinishedCallback));
    const std::weak_ptr<int> alive = _alive;
    for (WheeledUIPile* pile : StepOrder(direction)) {
        WheeledUIPile* next = NextPile(*pile, direction);
        if (!next) {
            PoolAssetsInPile(*pile, slotId);
            continue;
        }
        const std::vector<Engine::Transform*> from = pile->GetTransformsForSlotId(slotId);
        const std::vector<Engine::Transform*> to = next->GetTransformsForSlotId(slotId);
        // Transforms are paired by index. If one pile has two for this slot id and the next has
        // one, only the first pair moves and the surplus item stays where it is.
        for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) {
            for (Engine::Transform* child : ActiveChildrenLastFirst(from[i])) {
                WheeledUIRectTransformItem* item = WheeledUIManagerBase::ItemOf(child);
                if (!item) continue;
                ++*awaited;
                SlotsRunningAnimations.insert(slotId);
                Engine::GameObject* object = child->GetGameObject();
                Engine::Tweens::Kill(object);
                const Engine::Vector3 start = item->LocalPosition();
                // The item remains under its old parent during the tween, so the target's world
                // position is converted into that parent's local space, the same space as `start`.
                const Engine::Vector3 end = child->Parent()->InverseTransformPoint(to[i]->Position());
                // Weak, because the item may be destroyed while its tweens still run.
                Engine::Weak<WheeledUIRectTransformItem> moving = item;
                Engine::Tween::Float(0, 1, animationTime,
                                     [moving, start, end](float v) {
                                         if (moving) moving->SetPositionBetweenLocalPoints(start, end, v);
                                     })
                    .SetEase(Engine::Ease::Linear)
                    .SetTarget(object);
                // The scale tween, whose completion may start the next step, goes last: tweens of
                // one update run in the order they were made.
                Engine::Tween::Float(item->CurrentAlpha(), next->Alpha, animationTime,
                                     [moving](float v) {
                                         if (moving) moving->SetAlpha(v);
                                     })
                    .SetEase(Engine::Ease::Linear)
                    .SetTarget(object);
                Engine::Tween::Float(pile->Scale, next->Scale, animationTime,
                                     [moving](float v) {
                                         if (moving) moving->SetScale(v);
                                     })
                    .SetEase(Engine::Ease::Linear)
                    .SetTarget(object)
                    .OnComplete([this, alive, awaited, finished, slotId] {
                        // Expiry is tested first: once the handler is destroyed, `this` must not
                        // be used.
                        if (alive.expired() || --*awaited > 0) return;
                        // Cleared before the callback, which may start the next step and mark this
                        // slot as running again; in the other order that new mark would be wiped.
                        SlotsRunningAnimations.erase(slotId);
                        if (*finished) (*finished)();
                    });
            }
        }
    }
    // With no active item to move, no tween will complete, so the callback runs here, before
    // Animate returns. Callers must be ready for that.
    if (*awaited == 0 && *finished) (*finished)();
}

// Places the items part of the way to the next pile without tweens or reparenting. Each call
// measures from the two piles and not from the item's last place, so repeated calls during a drag
// do not add up. Items without a next pile stay as they are.
void WheeledUIAnimationHandler::PartialSlide(int slotId, ClockwiseMotion direction, float percentage) {
    ImmediatelyCancelAnimation(slotId);
    // Holds alpha and scale between the values of the two piles. From alpha 1 towards 0.5, a
    // percentage of 0.25 gives 1 + 0.25 * (0.5 - 1) = 0.875.
    const float t = std::clamp(percentage, 0.0f, 1.0f);
    for (WheeledUIPile& pile : Manager.Piles) {
        WheeledUIPile* next = NextPile(pile, direction);
        if (!next) continue;
        const std::vector<Engine::Transform*> from = pile.GetTransformsForSlotId(slotId);
        const std::vector<Engine::Transform*> to = next->GetTransformsForSlotId(slotId);
        for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) {
            for (int c = 0; c < from[i]->ChildCount(); ++c) {
                Engine::Transform* child = from[i]->GetChild(c);
                WheeledUIRectTransformItem* item = WheeledUIManagerBase::ItemOf(child);
                if (!item || !child->GetGameObject()->ActiveSelf()) continue;
                Engine::Tweens::Kill(child->GetGameObject());
                item->SetPositionBetweenTransforms(from[i], to[i], percentage);
                item->SetAlpha(pile.Alpha + t * (next->Alpha - pile.Alpha));
                item->SetScale(pile.Scale + t * (next->Scale - pile.Scale));
            }
        }
    }
}

Engine::internal::ConditionWait WheeledUIAnimationHandler::YieldUntilAnimationIsFinished() const {
    const std::weak_ptr<int> alive = _alive;
    // Testing `alive` before `this` lets a waiting routine go on when the handler is destroyed,
    // instead of reading a dead object.
    return Engine::WaitWhile([this, alive] { return !alive.expired() && AnimationIsPlaying(); });
}

// Undoes a partial slide: the items glide to local zero in their own pile and back to its alpha
// and scale. No item changes its parent, so the wheel's index still fits what is shown.
void WheeledUIAnimationHandler::AnimateBackToZero(int slotId, float time) {
    ImmediatelyCancelAnimation(slotId);
    const std::weak_ptr<int> alive = _alive;
    for (WheeledUIPile& pile : Manager.Piles) {
        for (Engine::Transform* transform : pile.GetTransformsForSlotId(slotId)) {
            for (Engine::Transform* child : ActiveChildrenLastFirst(transform)) {
                WheeledUIRectTransformItem* item = WheeledUIManagerBase::ItemOf(child);
                if (!item) continue;
                SlotsRunningAnimations.insert(slotId);
                Engine::GameObject* object = child->GetGameObject();
                Engine::Tweens::Kill(object);
                const Engine::Vector3 start = item->LocalPosition();
                Engine::Weak<WheeledUIRectTransformItem> moving = item;
                Engine::Tween::Float(0, 1, time,
                                     [moving, start](float v) {
                                         if (moving) moving->SetPositionBetweenLocalPoints(start, {0, 0, 0}, v);
                                     })
                    .SetEase(Engine::Ease::Linear)
                    .SetTarget(object);
                Engine::Tween::Float(item->CurrentAlpha(), pile.Alpha, time,
                                     [moving](float v) {
                                         if (moving) moving->SetAlpha(v);
                                     })
                    .SetEase(Engine::Ease::Linear)
                    .SetTarget(object);
                // Starts from the scale on the transform, as a partial slide may have left it
                // anywhere between those of two piles; starting from the pile's scale would make
                // the item jump.
                Engine::Tween::Float(child->LocalScale().x, pile.Scale, time,
                                     [moving](float v) {
                                         if (moving) moving->SetScale(v);
                                     })
                    .SetEase(Engine::Ease::Linear)
                    .SetTarget(object)
                    .OnComplete([this, alive, slotId] {
                        // The set holds the slot id once, so the first item to finish clears it
                        // for the whole slot. The items share one duration and no callback waits
                        // for the last of them, so no count is kept.
                        if (!alive.expired()) SlotsRunningAnimations.erase(slotId);
                    });
            }
        }
    }
}

// Stops the tweens without placing or reparenting the items; that is left to the caller's next
// movement. The running mark goes too, since the killed tweens are no longer there to remove it
// and a waiting routine would hang on it.
void WheeledUIAnimationHandler::ImmediatelyCancelAnimation(int slotId) {
    for (WheeledUIPile& pile : Manager.Piles)
        for (Engine::Transform* transform : pile.GetTransformsForSlotId(slotId))
            for (int i = 0; i < transform->ChildCount(); ++i) {
                Engine::Tweens::Kill(transform->GetChild(i)->GetGameObject());
                SlotsRunningAnimations.erase(slotId);
            }
}

// Hands the items to the next pile in a single step. Without `keepPosition` they take on that
// pile's alpha and scale at once; with it both are left alone, so a later movement can start from
// the present look.
void WheeledUIAnimationHandler::ImmediateReparent(int slotId, ClockwiseMotion direction, bool keepPosition) {
    for (WheeledUIPile* pile : StepOrder(direction)) {
        WheeledUIPile* next = NextPile(*pile, direction);
        if (!next) {
            PoolAssetsInPile(*pile, slotId);
            continue;
        }
        const std::vector<Engine::Transform*> from = pile->GetTransformsForSlotId(slotId);
        const std::vector<Engine::Transform*> to = next->GetTransformsForSlotId(slotId);
        // The target pile had its turn in the round before, when its items were moved on or
        // pooled, so an active child found here was left behind.
        for (Engine::Transform* target : to)
            for (int c = 0; c < target->ChildCount(); ++c)
                if (target->GetChild(c)->GetGameObject()->ActiveSelf())
                    Engine::Debug::LogWarning(
                        "[WheeeldUIAnimationHandler] While reparenting, there was already an active child in the "
                        "target transform. It was likely not properly moved or despawned. This moment indicates a "
                        "break in the UI.");
        for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) {
            for (Engine::Transform* child : ActiveChildrenLastFirst(from[i])) {
                WheeledUIRectTransformItem* item = WheeledUIManagerBase::ItemOf(child);
                if (!item) continue;
                const Engine::Vector3 at = from[i]->Position();
                const Engine::Vector3 into = to[i]->Position();
                Engine::Debug::Log(Engine::format(
                    "[WheeledUIAnimationHandler] Utilizing immediate reparenting for {0} from {1} ({2}, {3}) to {4} "
                    "({5}, {6})",
                    child->GetGameObject()->GetName(), from[i]->GetGameObject()->GetName(), at.x, at.y,
                    to[i]->GetGameObject()->GetName(), into.x, into.y));
                item->SetParent(to[i], keepPosition);
                // A tween made under the old parent aims at a point in that parent's local space
                // and would carry the item to the wrong place under the new one.
                Engine::Tweens::Kill(child->GetGameObject());
                if (!keepPosition) {
                    item->SetAlpha(next->Alpha);
                    item->SetScale(next->Scale);
                }
            }
        }
    }
}

// Looks only at the first centre transform of the slot and its first child, so of the two bread
// slices the first one is measured. `centreSlot` is set even when it holds no item, which lets
// ProgressTowardsZero tell an empty slot from a missing one.
Engine::Transform* WheeledUIAnimationHandler::CentreItem(int slotId, Engine::Transform*& centreSlot) const {
    centreSlot = nullptr;
    WheeledUIPile* centre = Manager.GetPile(0);
    if (!centre) return nullptr;
    const std::vector<Engine::Transform*> transforms = centre->GetTransformsForSlotId(slotId);
    if (transforms.empty()) return nullptr;
    centreSlot = transforms.front();
    return centreSlot->ChildCount() > 0 ? centreSlot->GetChild(0) : nullptr;
}

float WheeledUIAnimationHandler::ProgressTowardsSlot(int slotId, ClockwiseMotion direction) {
    Engine::Transform* centreSlot = nullptr;
    Engine::Transform* item = CentreItem(slotId, centreSlot);
    WheeledUIPile* centre = Manager.GetPile(0);
    WheeledUIPile* next = centre ? NextPile(*centre, direction) : nullptr;
    // Without an item or a neighbour there is no way to measure, which counts as no progress.
    if (!item || !next) return 0;
    const std::vector<Engine::Transform*> nextTransforms = next->GetTransformsForSlotId(slotId);
    if (nextTransforms.empty()) return 0;
    const float a = centreSlot->Position().x;
    const float b = nextTransforms.front()->Position().x;
    if (std::abs(a - b) < kSameX) return 0;
    // Measured along x only. With the centre at 0, the next pile at 100 and the item at 25, this
    // is 1 - 75 / 100 = 0.25. An item dragged the other way, to -25, gives 1 - 125 / 100 = -0.25,
    // so the result can be negative.
    return 1 - std::abs(item->Position().x - b) / std::abs(a - b);
}

// Answers 1 for an item at rest in the centre and 0 for one at the neighbouring pile. Whatever
// cannot be measured counts as 1, already arrived.
float WheeledUIAnimationHandler::ProgressTowardsZero(int slotId) {
    Engine::Transform* centreSlot = nullptr;
    Engine::Transform* item = CentreItem(slotId, centreSlot);
    if (!centreSlot) return 1;
    if (!item) {
        // Refills an empty centre slot before measuring, so this query can change the scene. Pile
        // 0 exists here, because `centreSlot` was found in it.
        Manager.SpawnSlot(slotId, *Manager.GetPile(0));
        item = CentreItem(slotId, centreSlot);
        if (!item) return 1;
    }
    WheeledUIPile* left = Manager.GetPile(-1);
    WheeledUIPile* right = Manager.GetPile(1);
    const std::vector<Engine::Transform*> leftSlots = left ? left->GetTransformsForSlotId(slotId) : std::vector<Engine::Transform*>{};
    const std::vector<Engine::Transform*> rightSlots =
        right ? right->GetTransformsForSlotId(slotId) : std::vector<Engine::Transform*>{};
    const Engine::Vector3 c = item->Position();
    Engine::Transform* neighbour = nullptr;
    // The nearer neighbour is taken as the side the item was dragged to. With piles at -100, 0 and
    // 100 and the item at 25, the distances are 125 and 75, so the right one is chosen and the
    // result is 75 / 100 = 0.75. A tie goes to the right.
    if (!leftSlots.empty() && !rightSlots.empty())
        neighbour = (c - leftSlots.front()->Position()).Magnitude() < (c - rightSlots.front()->Position()).Magnitude()
                        ? leftSlots.front()
                        : rightSlots.front();
    else if (!leftSlots.empty())
        neighbour = leftSlots.front();
    else if (!rightSlots.empty())
        neighbour = rightSlots.front();
    if (!neighbour) return 1;
    const float a = centreSlot->Position().x;
    const float n = neighbour->Position().x;
    // Piles at the same x would make the division below one by zero or nearly so.
    if (std::abs(a - n) < kSameX) return 1;
    return std::abs(c.x - n) / std::abs(a - n);
}

} // namespace Veltra::UI
