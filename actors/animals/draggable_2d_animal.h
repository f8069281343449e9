#pragma once

// The actor of the farm animals: a pawn that turns to face the way it is dragged, plays its
// drag and touch animations and the animation of whatever it is put on, and from time to time
// wants something. A want shows a needs bubble for a few seconds and lasts a minute unless it
// is ended earlier; at most three animals of a run want something at once. Nothing can be put
// on an animal and nothing falls onto it. Its facing is saved under "direction".

#include "actors/draggable_2d_pawn.h"
#include "engine/async/routine.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {
class Collider2D;
class ObjectTemplate;
class SkeletonAnimation;
class Transform;
} // namespace Engine

namespace Veltra {

class NeedsNotification;
class SpriteCollection;

class Draggable2DAnimal : public Draggable2DPawn {
public:
    static constexpr std::int32_t MaximumHungryAnimals = 3;
    // Seconds of game time a want lasts.
    static constexpr float HungerDuration = 60;

    // Set on the template. Animations are named by their skeleton animation's name.
    Engine::Weak<Engine::SkeletonAnimation> _skeleton;
    bool _playAnimationWhileDragging = true;
    std::string _dragAnimation;
    std::string _touchAnimation;
    Engine::Weak<Engine::Transform> _needsSpawnPoint;
    // A template whose root carries a NeedsNotification.
    Engine::Weak<Engine::ObjectTemplate> _needsNotificationTemplate;
    float notificationScale = 1;
    // Seconds before the animal wants something.
    float _needsNotificationCooldownMin = 10;
    float _needsNotificationCooldownMax = 15;
    Engine::Weak<SpriteCollection> _needsNotificationSprites;
    Engine::Weak<Engine::Collider2D> _foodConsumeCollider;

    Engine::SkeletonAnimation* SkeletonAnimation() const { return _skeleton.Get(); }
    bool PlayAnimationWhileDragging() const { return _playAnimationWhileDragging; }
    const std::string& DragAnimation() const { return _dragAnimation; }
    const std::string& TouchAnimation() const { return _touchAnimation; }
    Engine::Collider2D* FoodConsumeCollider() const { return _foodConsumeCollider.Get(); }

    // The live animals of this run that want something now: one that goes stops counting, so
    // the count never drops below 0 nor lets more than MaximumHungryAnimals want at once.
    static std::int32_t HungryAnimals();
    bool isHungry() const { return _isHungry; }
    Engine::RoutineHandle hungerClearRoutine() const { return _hungerClearRoutine; }
    NeedsNotification* ActiveNeedsNotification() const;
    // +1 facing right, -1 facing left.
    std::int32_t Direction() const { return _direction; }

    void Orientate(bool isRightwardFacing);
    // Shows the needs bubble with one of its pictures at random.
    virtual void ExpressNeedNotification();
    // Ends the want at once, with its bubble.
    void ClearHunger();
    bool IsOverConsumeCollider(Engine::Vector3 pt) const;

    bool CanPlace(Base2DActor* objectToConsiderHolding) override;
    bool CanFallOnTo() override;
    void OnTouched() override;
    void OnGrabbedChanged() override;
    void OnDragged(const IDraggedEventData& data) override;
    Engine::Routine SaveRoutine(std::shared_ptr<StorageChunk> chunk, Engine::Promise<void> promise,
                                Engine::Weak<Engine::Component> caller, Quillfen::OvistatContext parentContext) override;
    Engine::Routine LoadActorDataRoutine(std::shared_ptr<StorageChunk> chunk, Engine::Promise<void> promise,
                                         Engine::Weak<Engine::Component> caller,
                                         Quillfen::OvistatContext parentContext) override;

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetHungry(bool hungry);
    float NextCooldown() const;
    static Engine::Routine ClearHungerAfterWait(Engine::Weak<Draggable2DAnimal> animal);

    bool _isHungry = false;
    Engine::RoutineHandle _hungerClearRoutine;
    Engine::Weak<NeedsNotification> _activeNeedsNotification;
    std::int32_t _direction = 1;
    float _needsTime = 0;
};

} // namespace Veltra
