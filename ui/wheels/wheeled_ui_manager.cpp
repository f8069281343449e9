/*
 * Runs the wheels whatever their entries are: it fills and empties piles, recycles items through a
 * pool and turns wheels step by step. A step keeps one order wherever it is taken: the handler
 * reparents the items, the wheel's index changes, then the edge pile is filled.
 * AnimateChangingSlot takes each step as its tweens complete, DraggingChangeSlot takes it first
 * and glides afterwards, and ImmediatelyHandleSlides takes several without tweens. A running turn
 * keeps one early cancellation action per slot, matching the steps it still owes.
 */
#include "ui/wheels/wheeled_ui_manager.h"

#include "engine/assets/object_template.h"
#include "engine/core/transform.h"

#include <cstdlib>

namespace Veltra::UI {

WheeledUIManagerBase::WheeledUIManagerBase(std::vector<WheeledUIPile>& piles) : Piles(piles) {
    for (WheeledUIPile& pile : Piles) {
        // The map points into the screen's vector, so that vector must not reallocate while the
        // manager lives. A refused pile stays in Piles and is still spawned and cleared.
        if (!OffsetFromZeroToPile.emplace(pile.OffsetFromZero, &pile).second)
            Engine::Debug::LogError(Engine::format(
                "[WheeledUIManager] two piles share the offset {0}; the later one is left out", pile.OffsetFromZero));
    }
}

WheeledUIManagerBase::~WheeledUIManagerBase() = default;

WheeledUIPile* WheeledUIManagerBase::GetPile(int offset) const {
    auto found = OffsetFromZeroToPile.find(offset);
    return found == OffsetFromZeroToPile.end() ? nullptr : found->second;
}

WheeledUIPile* WheeledUIManagerBase::GetPileInDirection(const WheeledUIPile& startingPile,
                                                        ClockwiseMotion direction) const {
    // With piles -1, 0 and 1, Clockwise from 0 finds 1, and from 1 looks up 2 and finds none.
    return GetPile(startingPile.OffsetFromZero + (direction == ClockwiseMotion::Clockwise ? 1 : -1));
}

WheeledUIRectTransformItem* WheeledUIManagerBase::ItemOf(Engine::Transform* child) {
    return child ? child->GetGameObject()->GetComponent<WheeledUIRectTransformItem>() : nullptr;
}

void WheeledUIManagerBase::PoolFinishedAsset(Engine::GameObject* item) {
    if (!item) return;
    // A pooled item stays under its transform, so a later ClearAllPiles meets it again; a second
    // entry would let two spawns take one object.
    for (const auto& pooled : PooledAssets)
        if (pooled.Get() == item) return;
    PooledAssets.emplace_back(item);
    item->SetActive(false);
}

Engine::GameObject* WheeledUIManagerBase::TakePooled() {
    while (!PooledAssets.empty()) {
        // Entries are weak: an object destroyed while pooled is dropped here and the next oldest
        // is tried.
        Engine::GameObject* item = PooledAssets.front().Get();
        PooledAssets.pop_front();
        if (item) return item;
    }
    return nullptr;
}

Engine::GameObject* WheeledUIManagerBase::NewFromTemplate(const Engine::ObjectTemplate* itemTemplate) {
    return itemTemplate ? Engine::Instantiate(itemTemplate) : nullptr;
}

void WheeledUIManagerBase::ClearAllPiles() {
    Engine::Debug::Log("[WheeledUIManager] ClearAllPiles");
    const std::vector<int> slotIds = SlotIds();
    // Counting upwards works because pooling leaves the child where it is; an override that
    // reparents it would make this loop skip children.
    for (WheeledUIPile& pile : Piles)
        for (int slotId : slotIds)
            for (Engine::Transform* transform : pile.GetTransformsForSlotId(slotId))
                for (int i = 0; i < transform->ChildCount(); ++i)
                    PoolFinishedAsset(transform->GetChild(i)->GetGameObject());
}

void WheeledUIManagerBase::SpawnAllSlots() {
    Engine::Debug::Log("[WheeledUIManager] SpawnAllSlots");
    const std::vector<int> slotIds = SlotIds();
    for (WheeledUIPile& pile : Piles)
        for (int slotId : slotIds) SpawnSlot(slotId, pile);
}

void WheeledUIManagerBase::WarnOccupied(int slotId, Engine::Transform* into) {
    // Inactive children are pooled items and expected here. An active one only causes the warning;
    // the spawn goes ahead.
    for (int i = 0; i < into->ChildCount(); ++i)
        if (into->GetChild(i)->GetGameObject()->ActiveSelf())
            Engine::Debug::LogWarning(Engine::format(
                "[WheeeldUIAnimationHandler] While considering spawning an item in to the slot {0}, there was an item "
                "already found. There should be no active children in in the target transform. This likely indicates "
                "a break in the UI.",
                slotId));
}

void WheeledUIManagerBase::LogSpawned(int slotId, const WheeledUIPile& pile, Engine::Transform* into,
                                      Engine::GameObject* item) const {
    Engine::Debug::Log(Engine::format("[WheeledUIManager] Spawning slot {0} with offset {1} in to {2}: {3}", slotId,
                                      pile.OffsetFromZero, into->GetGameObject()->GetName(), item->GetName()));
}

void WheeledUIManagerBase::SpawnRightMostPileSlot(int slotId) {
    WheeledUIPile* rightMost = nullptr;
    for (WheeledUIPile& pile : Piles)
        if (!rightMost || pile.OffsetFromZero > rightMost->OffsetFromZero) rightMost = &pile;
    if (rightMost) SpawnSlot(slotId, *rightMost);
}

void WheeledUIManagerBase::SpawnLeftMostPileSlot(int slotId) {
    WheeledUIPile* leftMost = nullptr;
    for (WheeledUIPile& pile : Piles)
        if (!leftMost || pile.OffsetFromZero < leftMost->OffsetFromZero) leftMost = &pile;
    if (leftMost) SpawnSlot(slotId, *leftMost);
}

// Call it after the index has changed, since SpawnSlot picks the entry by the pile's offset from
// the current one, and after reparenting, which empties the edge pile.
void WheeledUIManagerBase::SpawnIncoming(int slotId, ClockwiseMotion direction) {
    if (direction == ClockwiseMotion::Clockwise)
        SpawnRightMostPileSlot(slotId);
    else
        SpawnLeftMostPileSlot(slotId);
}

void WheeledUIManagerBase::AnimateChangingSlot(int slotId, ClockwiseMotion direction,
                                               std::function<void()> animationFinishedCallback, int changeOffset,
                                               float forceSlotChangeTime) {
    Engine::Debug::Log(Engine::format("[WheeledUIManager] Starting AnimateChangingSlot; slotId {0}; direction {1}; "
                                      "changeOffset {2}",
                                      slotId, ToString(direction), changeOffset));
    // Stopping the tweens also drops their completion callbacks, so an unfinished earlier turn
    // loses its remaining steps. SlideToSelectSpecificItem lands that turn first.
    if (AnimationHandler) AnimationHandler->ImmediatelyCancelAnimation(slotId);
    ChangeSlotIndexRecursive(slotId, direction, changeOffset, std::move(animationFinishedCallback),
                             forceSlotChangeTime);
}

void WheeledUIManagerBase::ChangeSlotIndexRecursive(int slotId, ClockwiseMotion direction, int remainingChanges,
                                                    std::function<void()> callback, float forceSlotChangeTime) {
    // An empty wheel has nowhere to turn to: the turn is over at once.
    if (remainingChanges <= 0 || (HasWheel(slotId) && WheelCount(slotId) == 0)) {
        // The action goes before the callback runs, so a turn started from the callback keeps the
        // action it registers.
        SlotIdsToEarlyCancellationActions.erase(slotId);
        if (callback) callback();
        return;
    }
    if (!HasWheel(slotId) || !AnimationHandler) return;
    // Registered anew for each step, so the count includes the step in progress: interrupted
    // during the second of three, it performs two slides. The turn's own callback is not captured
    // and does not run then.
    SetEarlyCancellationAction(slotId, [this, slotId, remainingChanges, direction](bool affectPositions) {
        ImmediatelyHandleSlides(slotId, remainingChanges, direction, affectPositions);
    });
    // A step begun partway gets only the time left, which keeps the speed even: at 0.3 seconds and
    // 0.4 travelled, it lasts 0.18.
    const float travelled = AnimationHandler->ProgressTowardsSlot(slotId, direction);
    const float duration = forceSlotChangeTime - forceSlotChangeTime * travelled;
    AnimationHandler->Animate(
        slotId, direction, duration,
        [this, slotId, direction, remainingChanges, callback = std::move(callback), forceSlotChangeTime]() mutable {
            // The items have already arrived, so they change parents without moving. The recursion
            // then either registers the next step or, at zero, ends the turn.
            AnimationHandler->ImmediateReparent(slotId, direction, true);
            ChangeWheelIndex(slotId, direction);
            SpawnIncoming(slotId, direction);
            ChangeSlotIndexRecursive(slotId, direction, remainingChanges - 1, std::move(callback),
                                     forceSlotChangeTime);
        });
}

void WheeledUIManagerBase::DraggingChangeSlot(int slotId, ClockwiseMotion direction, float forceSlotChangeTime) {
    Engine::Debug::Log(Engine::format("[WheeledUIManager] Starting AnimateChangingSlot; slotId {0}; direction {1}",
                                      slotId, ToString(direction)));
    // The single step below completes here, so no slides stay owed and a later early finish only
    // stops the glide.
    SlotIdsToEarlyCancellationActions.erase(slotId);
    if (!AnimationHandler || (HasWheel(slotId) && WheelCount(slotId) == 0)) return;
    AnimationHandler->ImmediatelyCancelAnimation(slotId);
    // Positions are kept so that the items stay where the finger left them and glide on from
    // there.
    AnimationHandler->ImmediateReparent(slotId, direction, true);
    ChangeWheelIndex(slotId, direction);
    SpawnIncoming(slotId, direction);
    // Measured after reparenting, because rest now means the new piles. Dragged 0.7 of the way
    // with 0.3 seconds allowed, the glide takes about 0.09.
    const float atRest = AnimationHandler->ProgressTowardsZero(slotId);
    AnimationHandler->AnimateBackToZero(slotId, forceSlotChangeTime - atRest * forceSlotChangeTime);
}

void WheeledUIManagerBase::ImmediatelyFinishSlotAnimation(int slotId, bool affectPositions) {
    auto found = SlotIdsToEarlyCancellationActions.find(slotId);
    if (found != SlotIdsToEarlyCancellationActions.end()) {
        Engine::Debug::Log(Engine::format("[WheeledUIManager] ImmediatelyFinishSlotAnimation for {0}", slotId));
        // Moved out and erased before the call, so the action runs once and may change the map
        // itself.
        std::function<void(bool)> action = std::move(found->second);
        SlotIdsToEarlyCancellationActions.erase(found);
        if (action) action(affectPositions);
    }
    // Also drops the completion of the step in progress, which would otherwise take a step the
    // action has already counted.
    if (AnimationHandler) AnimationHandler->ImmediatelyCancelAnimation(slotId);
}

void WheeledUIManagerBase::ImmediatelyHandleSlides(int slotId, int slides, ClockwiseMotion direction,
                                                   bool affectPositions) {
    Engine::Debug::Log(Engine::format("[WheeledUIManager] ImmediatelyHandleSlides slot {0} moving {1} times in {2}",
                                      slotId, slides, ToString(direction)));
    if (!HasWheel(slotId) || WheelCount(slotId) == 0 || !AnimationHandler) return;
    for (int i = 0; i < slides; ++i) {
        // The flag is inverted: affectPositions true lets the items jump to their new piles, false
        // leaves them in place for a following glide.
        AnimationHandler->ImmediateReparent(slotId, direction, !affectPositions);
        ChangeWheelIndex(slotId, direction);
        SpawnIncoming(slotId, direction);
    }
}

void WheeledUIManagerBase::SetEarlyCancellationAction(int slotId, std::function<void(bool)> action) {
    Engine::Debug::Log("[WheeledUIManager] Setting EarlyCancellationAction");
    SlotIdsToEarlyCancellationActions[slotId] = std::move(action);
}

void WheeledUIManagerBase::SlideToSelectSpecificItem(int slotId, const IWheeledUIItem& item) {
    if (!HasWheel(slotId)) return;
    // Must precede the index read below: landing an unfinished turn changes the index. Positions
    // stay, so the next movement starts from what is on screen.
    ImmediatelyFinishSlotAnimation(slotId, false);
    const int count = WheelCount(slotId);
    if (count == 0 || !AnimationHandler) return;
    const int diff = item.Index() - WheelCurrentIndex(slotId);
    if (diff == 0) {
        AnimationHandler->AnimateBackToZero(slotId, 0.15f);
        return;
    }
    const int half = count / 2;
    const int distance = std::abs(diff);
    // Half the wheel away goes the direct way.
    const bool direct = distance <= half;
    const ClockwiseMotion direction =
        (direct ? diff > 0 : diff < 0) ? ClockwiseMotion::Clockwise : ClockwiseMotion::CounterClockwise;
    AnimateChangingSlot(slotId, direction, {}, direct ? distance : count - distance, 0.8f);
}

} // namespace Veltra::UI
