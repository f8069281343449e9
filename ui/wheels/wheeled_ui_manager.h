#pragma once

// The wheel selector: wheels of entries, each shown across piles of slot transforms (the
// centre pile at offset 0 shows the current entry, its neighbours the entries beside it).
// A screen makes a manager each time it opens, then ClearAllPiles and SpawnAllSlots; turning
// a wheel moves its items between piles (the animation handler), recycles the item leaving
// one edge and spawns the one entering at the other. Items are pooled, never destroyed here.
//
//     SandwichMakerUIHandler handler(template, Piles, std::move(wheels));
//     handler.ClearAllPiles();
//     handler.SpawnAllSlots();
//     handler.AnimateChangingSlot(0, ClockwiseMotion::Clockwise, {}, 3, 0.3f);
//
// The screen's pile list outlives the manager. A wheel without entries spawns nothing and never
// turns; a slot id without a wheel is logged by GetData and ignored by the turning operations.

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "ui/wheels/item_wheel.h"
#include "ui/wheels/wheeled_ui_rect_transform_item.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {
class ObjectTemplate;
class Transform;
namespace internal {
class ConditionWait;
}
} // namespace Engine

namespace Veltra::UI {

struct WheeledUIPile;

// Moves the items of a wheel between its piles (WheeledUIAnimationHandler).
class IWheeledUIAnimationHandler {
public:
    virtual ~IWheeledUIAnimationHandler() = default;

    // One animated step over `animationTime` seconds; the callback (may be empty) runs once every
    // moved item has arrived, at once when nothing moves.
    virtual void Animate(int slotId, ClockwiseMotion direction, float animationTime,
                         std::function<void()> animationFinishedCallback) = 0;
    virtual bool AnimationIsPlaying() const = 0;
    // The items `percentage` (clamped to 0..1) of the way toward their next piles, at once.
    virtual void PartialSlide(int slotId, ClockwiseMotion direction, float percentage) = 0;
    // Ends once no slot animates, testing once a frame.
    virtual Engine::internal::ConditionWait YieldUntilAnimationIsFinished() const = 0;
    // Glides the items to rest in the piles they belong to, over `time` seconds.
    virtual void AnimateBackToZero(int slotId, float time) = 0;
    virtual void ImmediatelyCancelAnimation(int slotId) = 0;
    // Hands every item to its next pile at once.
    virtual void ImmediateReparent(int slotId, ClockwiseMotion direction, bool keepPosition) = 0;
    // How far the centre item has travelled toward its next pile: 0 at rest.
    virtual float ProgressTowardsSlot(int slotId, ClockwiseMotion direction) = 0;
    // How close the centre item is to rest: 1 at rest, 0 on a neighbour's place.
    virtual float ProgressTowardsZero(int slotId) = 0;
};

// What every manager does whatever its entries are.
class WheeledUIManagerBase {
public:
    std::vector<WheeledUIPile>& Piles;
    std::map<int, WheeledUIPile*> OffsetFromZeroToPile;
    std::unique_ptr<IWheeledUIAnimationHandler> AnimationHandler;
    // For a slot in the middle of a multi-step turn: completes the remaining steps at once.
    std::map<int, std::function<void(bool)>> SlotIdsToEarlyCancellationActions;
    // Recycled item objects, inactive, oldest first.
    std::deque<Engine::Weak<Engine::GameObject>> PooledAssets;

    // Two piles with one offset are refused: the later one is logged and left out of the lookup.
    explicit WheeledUIManagerBase(std::vector<WheeledUIPile>& piles);
    virtual ~WheeledUIManagerBase();
    WheeledUIManagerBase(const WheeledUIManagerBase&) = delete;
    WheeledUIManagerBase& operator=(const WheeledUIManagerBase&) = delete;

    WheeledUIPile* GetPile(int offset) const;
    // The pile one lower for CounterClockwise, one higher for Clockwise; none at an edge.
    WheeledUIPile* GetPileInDirection(const WheeledUIPile& startingPile, ClockwiseMotion direction) const;
    // Slot ids in the order their wheels were added.
    virtual std::vector<int> SlotIds() const = 0;
    virtual bool HasWheel(int slotId) const = 0;

    // Hidden until it is used again; stays under its transform. Pooling twice is ignored.
    virtual void PoolFinishedAsset(Engine::GameObject* item);

    void ClearAllPiles();
    void SpawnAllSlots();
    // Fills every transform of the slot in `forPile` with a new item showing its entry.
    virtual void SpawnSlot(int slotId, WheeledUIPile& forPile) = 0;
    void SpawnRightMostPileSlot(int slotId);
    void SpawnLeftMostPileSlot(int slotId);

    // `changeOffset` steps of `forceSlotChangeTime` seconds each; the callback (may be empty)
    // after the last.
    void AnimateChangingSlot(int slotId, ClockwiseMotion direction, std::function<void()> animationFinishedCallback,
                             int changeOffset, float forceSlotChangeTime);
    // Completes a swipe the finger has dragged part of the way: one step, gliding to rest over
    // what is left of `forceSlotChangeTime`.
    void DraggingChangeSlot(int slotId, ClockwiseMotion direction, float forceSlotChangeTime);
    // Lands a running turn where it would have ended, at once.
    void ImmediatelyFinishSlotAnimation(int slotId, bool affectPositions);
    void ImmediatelyHandleSlides(int slotId, int slides, ClockwiseMotion direction, bool affectPositions);
    void SetEarlyCancellationAction(int slotId, std::function<void(bool)> action);
    // Turns the wheel the short way until the item's entry is current; the current item glides
    // back to rest.
    void SlideToSelectSpecificItem(int slotId, const IWheeledUIItem& item);

    // The item component on a child of a slot transform; none for another object.
    static WheeledUIRectTransformItem* ItemOf(Engine::Transform* child);

protected:
    // The wheel's size and index; 0 and 0 without a wheel.
    virtual int WheelCount(int slotId) const = 0;
    virtual int WheelCurrentIndex(int slotId) const = 0;
    virtual void ChangeWheelIndex(int slotId, ClockwiseMotion direction) = 0;
    // The oldest pooled object that still lives; none when the pool is empty.
    Engine::GameObject* TakePooled();
    // Made without a parent (the spawn places it); none for no template.
    static Engine::GameObject* NewFromTemplate(const Engine::ObjectTemplate* itemTemplate);
    void LogSpawned(int slotId, const WheeledUIPile& pile, Engine::Transform* into, Engine::GameObject* item) const;
    static void WarnOccupied(int slotId, Engine::Transform* into);

private:
    void ChangeSlotIndexRecursive(int slotId, ClockwiseMotion direction, int remainingChanges,
                                  std::function<void()> animationCompletelyFinishedCallback, float forceSlotChangeTime);
    void SpawnIncoming(int slotId, ClockwiseMotion direction);
};

// A manager over entries TData shown by items TTemplate (a WheeledUIRectTransformItem).
template <class TData, class TTemplate> class WheeledUIManager : public WheeledUIManagerBase {
public:
    // In the order slots are spawned and cleared.
    std::vector<std::pair<int, ItemWheel<TData>>> SlotIdsToWheels;

    WheeledUIManager(std::vector<WheeledUIPile>& piles, std::vector<std::pair<int, ItemWheel<TData>>> wheels)
        : WheeledUIManagerBase(piles), SlotIdsToWheels(std::move(wheels)) {}

    ItemWheel<TData>* Wheel(int slotId) {
        for (auto& [id, wheel] : SlotIdsToWheels)
            if (id == slotId) return &wheel;
        return nullptr;
    }
    const ItemWheel<TData>* Wheel(int slotId) const { return const_cast<WheeledUIManager*>(this)->Wheel(slotId); }

    // None, logged, without a wheel for the slot.
    TData* GetData(int slotId, int offset) const {
        const ItemWheel<TData>* wheel = Wheel(slotId);
        if (!wheel) {
            Engine::Debug::LogError(
                Engine::format("[WheeledUIManager] Tried to Get Data, but there's no wheel at slot id {0}.", slotId));
            return nullptr;
        }
        return wheel->GetData(offset);
    }

    std::vector<int> SlotIds() const override {
        std::vector<int> ids;
        for (const auto& entry : SlotIdsToWheels) ids.push_back(entry.first);
        return ids;
    }
    bool HasWheel(int slotId) const override { return Wheel(slotId) != nullptr; }

    // The oldest pooled item, else a new one, showing `data`; none when none can be made.
    virtual TTemplate* GenerateAsset(TData* data) = 0;

    void SpawnSlot(int slotId, WheeledUIPile& forPile) override;

protected:
    // For GenerateAsset: the oldest pooled item, else a new one from `itemTemplate`; none, logged
    // under `owner`, when the template makes no TTemplate.
    TTemplate* PooledOrNewItem(const Engine::ObjectTemplate* itemTemplate, const char* owner) {
        while (Engine::GameObject* pooled = TakePooled())
            if (TTemplate* item = pooled->GetComponent<TTemplate>()) return item;
        Engine::GameObject* made = NewFromTemplate(itemTemplate);
        if (TTemplate* item = made ? made->GetComponent<TTemplate>() : nullptr) return item;
        if (made) Engine::Object::Destroy(made);
        Engine::Debug::LogError(Engine::format("[{0}] the item template makes no wheel item", owner));
        return nullptr;
    }
    int WheelCount(int slotId) const override {
        const ItemWheel<TData>* wheel = Wheel(slotId);
        return wheel ? wheel->Count() : 0;
    }
    int WheelCurrentIndex(int slotId) const override {
        const ItemWheel<TData>* wheel = Wheel(slotId);
        return wheel ? wheel->currentIndex : 0;
    }
    void ChangeWheelIndex(int slotId, ClockwiseMotion direction) override {
        if (ItemWheel<TData>* wheel = Wheel(slotId)) wheel->ChangeIndex(direction);
    }
};

} // namespace Veltra::UI

#include "ui/wheels/wheeled_ui_pile.h"

namespace Veltra::UI {

template <class TData, class TTemplate>
void WheeledUIManager<TData, TTemplate>::SpawnSlot(int slotId, WheeledUIPile& forPile) {
    ItemWheel<TData>* wheel = Wheel(slotId);
    // An empty wheel shows nothing.
    if (!wheel || wheel->Count() == 0) return;
    TData* data = wheel->GetData(forPile.OffsetFromZero);
    for (Engine::Transform* into : forPile.GetTransformsForSlotId(slotId)) {
        WarnOccupied(slotId, into);
        TTemplate* item = GenerateAsset(data);
        if (!item) continue;
        item->SetParent(into, false);
        item->SetAlpha(forPile.Alpha);
        item->SetScale(forPile.Scale);
        item->SetIndex(wheel->IndexOf(data));
        LogSpawned(slotId, forPile, into, item->GetGameObject());
    }
}

} // namespace Veltra::UI
