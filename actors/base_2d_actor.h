#pragma once

// The actor of every 2D world object, bound to the drag component on its object. The drag
// component only raises events; this actor decides what they do: a grab lifts it off its holder,
// a drag moves it under the finger, a release hands it to a character or vehicle under it, lets
// it fall onto the surface below (or the ground), or slides it back where it came from.
//
//     actor->WireDragEvents(actor->Draggable());   // what a template wires in the editor
//     crate->BeginHold(apple, true, false, false); // the apple now rides on the crate
//
// Links to a holder are weak: a destroyed holder reads as none. Animations advance by the Player
// time channel, so they stand still while the game is paused.

#include "actors/actor.h"
#include "actors/i_hold_object.h"
#include "actors/presentation/groundwards_point.h"
#include "engine/assets/game_event.h"
#include "engine/assets/wired_event.h"
#include "engine/async/promise.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/tween/tween.h"
#include "flow/sound/sound_manager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {
class AnimationCurve;
class Collider2D;
class Renderer;
class Rigidbody2D;
} // namespace Engine

namespace Studio::Brackwell::Hoistel::Components {
class Hoistel;
}
namespace Studio::Brackwell::Hoistel::Data::Abstractions {
class IGrabbedEventData;
class IDraggedEventData;
class IReleasedEventData;
class IPlacedEventData;
class IResetEventData;
} // namespace Studio::Brackwell::Hoistel::Data::Abstractions

namespace Veltra {

namespace Tags {
class TagQuery;
}
class Area;
class AreaCollection;
class Base2DActorCollection;
class Controller;
class DraggableActorShadowComponent;
class DraggableDefaultOrientation;
class Draggable2DCharacter;
class SoundSet;
class Vehicle;

// Where a character holds an object (its hands or its head).
enum class ObjectPlacement : std::int32_t { Auto = 0, Left = 1, Right = 2, Head = 3, PlacementCount = 4, Fail = 5 };

class Base2DActor : public Actor, public IHoldObject {
public:
    using Hoistel = Studio::Brackwell::Hoistel::Components::Hoistel;
    using IGrabbedEventData = Studio::Brackwell::Hoistel::Data::Abstractions::IGrabbedEventData;
    using IDraggedEventData = Studio::Brackwell::Hoistel::Data::Abstractions::IDraggedEventData;
    using IReleasedEventData = Studio::Brackwell::Hoistel::Data::Abstractions::IReleasedEventData;
    using IPlacedEventData = Studio::Brackwell::Hoistel::Data::Abstractions::IPlacedEventData;
    using IResetEventData = Studio::Brackwell::Hoistel::Data::Abstractions::IResetEventData;

    // Object tag that keeps a renderer out of the actor's renderers.
    static constexpr std::string_view ActorIgnoresRendererTagString = "ActorIgnoresRenderer";

    Base2DActor();
    ~Base2DActor() override;

    // Set in the editor.
    // Required: the actors grabbed now; the actor is a member while grabbed.
    Engine::Weak<Base2DActorCollection> _draggingActors;
    bool _syncDepthOnAwake = true;
    bool _findRenderersOnAwake = true;
    // Resting scale; a grab multiplies it by the settings' scaleFactor.
    float _objectScaleFactor = 1;
    std::vector<Engine::Weak<Engine::Renderer>> _renderers;
    // Required: its first active and enabled member is the current area.
    Engine::Weak<AreaCollection> _areas;
    bool _matchDropRotationWhileDragging = true;
    bool _matchDropRotationOnOverlappedActors = false;
    Engine::Vector3 _defaultRotationWhileDragging{0, 0, 0}; // Euler degrees
    Engine::Vector3 _defaultRotationWhenReset{0, 0, 0};     // Euler degrees
    bool _dontDestroyFromLackOfSaveData = false;
    bool _fallToGround = true;
    bool _isFalling = false;
    Engine::Weak<SoundSet> touchSounds;
    Engine::Weak<SoundSet> placedSounds;
    Engine::Weak<SoundSet> pickedUpSounds;
    // Looped while grabbed.
    Engine::Weak<SoundSet> draggedSounds;
    SoundHandle draggedAudioSource;
    Engine::WiredEvent<> onStartedFalling;
    // Raised when a fall ends on something that is not an actor.
    Engine::WiredEvent<> onFinishedFalling;
    // How characters hold this actor.
    bool overrideObjPlacement = false;
    ObjectPlacement placementOverride = ObjectPlacement::Auto;
    bool isHeldInBothHands = false;
    // Which actors may be placed on this one.
    Engine::Weak<Tags::TagQuery> _tagQueryForObjectsToPlaceOnToThis;
    // The surface held children sit on; without it the actor holds nothing.
    Engine::Weak<Engine::Collider2D> _dropSnapCollider;
    bool _alwaysCenterHeldItem = false;
    Engine::Vector3 _dropRotationOffset{0, 0, 0}; // Euler degrees
    // Drag components below the actor (the whole pile it carries); 0 or less: no limit.
    std::int32_t _maxStackSize = 0;
    // Actors in one stack when another stack arrives on it.
    std::int32_t _maxTotalStackDepth = 12;
    // World units; above 0 it replaces the configuration's MaxUpwardsDropDistance.
    float _overrideMaximumUpwardsDropDistance = 0;
    Engine::WiredEvent<> onHeldActorsChanged;
    // The actor holds nothing and is never a placement target.
    bool BlockChildrenOverride = false;
    bool InterceptsShadowsOfHeldComponents = true;
    bool DisruptsShadowsOfHeldComponents = false;
    bool shouldBeAdjustingScale = false;
    // Added to the actor's position when a vehicle carries it as its attachment.
    Engine::Vector3 VehicleAttachmentOffset{0, 0, 0};

    // Set in the editor by few templates, so kept apart: most actors carry none of them. Read
    // through GetExtras() (the defaults while none was set), set through EditExtras().
    struct Extras {
        Engine::Weak<Engine::Renderer> _shadowMaskOverrideRender;
        Engine::Weak<SoundSet> specialHeldSoundSet;
        // While held by a character; the offset's z is the held actor's depth.
        Engine::Vector3 _characterHeldOffset{0, 0, 0};
        Engine::Vector3 _characterHeldRotationOffset{0, 0, 0}; // Euler degrees
        Engine::Vector3 _characterHeldScale{1, 1, 1};
        // Raised with this actor as source and the new holder (or none) as value.
        Engine::Weak<Engine::ObjectGameEvent> _onHoldingCharacterChanged;
        Engine::Weak<Engine::ObjectGameEvent> _onHoldingVehicleChanged;
        // Visual-script events raised on the actor's object; empty: none.
        std::string _graphPlacedEventName;
        std::string _graphHoldingCharacterChangedEventName;
        std::string _graphInSelectionChangedEventName;
        // Probes placement and ground from this collider instead of the rigid body.
        Engine::Weak<Engine::Collider2D> _overridePlacementCollider;
        // Skeleton animation names: the holding character's while it holds this actor, and the
        // one a character riding on this actor plays.
        std::string specialHeldAnimation;
        std::string _characterAnimation;
    };
    const Extras& GetExtras() const;
    Extras& EditExtras();

    // Reparents keeping the world pose, and tells the drag components their tree changed.
    static void Reparent(Engine::Transform* transform, Engine::Transform* parent);

    // Wiring: adds this actor's handlers to the per-object events of `source` (its own drag
    // component, or that of an actor it holds or that holds it), as a template wires them.
    void WireDragEvents(Hoistel* source);

    // Properties
    // The drag component on the same object, looked up once; none without one.
    Hoistel* Draggable();
    // A stationary actor stays where its scene put it: its place is neither saved nor loaded.
    bool IsDraggableStationary();
    Engine::Rigidbody2D* Rigidbody();
    virtual bool CanGrab();
    Veltra::Controller* Controller() const { return _controller.Get(); }
    // Called by the controller when it possesses or gives up the actor.
    void NotifyControllerChanged(Veltra::Controller* controller);
    // False while the drag component is stationary.
    bool RotationAnimationEnabled();
    void SetRotationAnimationEnabled(bool enabled) { _rotationAnimationEnabled = enabled; }
    bool ScaleAnimationEnabled();
    void SetScaleAnimationEnabled(bool enabled) { _scaleAnimationEnabled = enabled; }
    bool OverrideTargetRotationEnabled() const { return _overrideDraggingRotationEnabled; }
    void SetOverrideTargetRotationEnabled(bool enabled);
    Engine::Vector3 OverrideDraggingRotation() const { return _overrideDraggingRotation; }
    void SetOverrideDraggingRotation(Engine::Vector3 eulerDegrees);
    const std::string& GraphPlacedEventName() const { return GetExtras()._graphPlacedEventName; }
    const std::string& GraphHoldingCharacterChangedEventName() const {
        return GetExtras()._graphHoldingCharacterChangedEventName;
    }
    const std::string& GraphInSelectionChangedEventName() const {
        return GetExtras()._graphInSelectionChangedEventName;
    }
    Engine::Collider2D* DropSnapCollider() const;
    Engine::Vector3 DropRotationOffset() const { return _dropRotationOffset; }
    std::int32_t MaxStackSize() const { return _maxStackSize; }
    std::int32_t MaxTotalStackDepth() const { return _maxTotalStackDepth; }
    float OverrideMaximumUpwardsDropDistance() const { return _overrideMaximumUpwardsDropDistance; }
    Engine::Vector3 CharacterHeldOffset() const { return GetExtras()._characterHeldOffset; }
    Engine::Vector3 CharacterHeldRotationOffset() const { return GetExtras()._characterHeldRotationOffset; }
    Engine::Vector3 CharacterHeldScale() const { return GetExtras()._characterHeldScale; }
    Tags::TagQuery* TagQueryForObjectsToPlaceOnToThis() const;
    const std::string& SpecialHeldAnimation() const { return GetExtras().specialHeldAnimation; }
    const std::string& CharacterAnimation() const { return GetExtras()._characterAnimation; }
    Engine::ObjectGameEvent* OnHoldingCharacterChanged() const { return GetExtras()._onHoldingCharacterChanged.Get(); }
    Engine::ObjectGameEvent* OnHoldingVehicleChanged() const { return GetExtras()._onHoldingVehicleChanged.Get(); }
    bool DontDestroyFromLackOfSaveData() const { return _dontDestroyFromLackOfSaveData; }
    bool IsFalling() const { return _isFalling; }
    void SetIsFalling(bool falling) { _isFalling = falling; }
    Base2DActor* AsActor() { return this; }
    // The first active and enabled member of _areas, or none.
    Area* CurrentArea() const;

    // Drag-event handlers; each first compares the event's component with its own.
    virtual void OnTouched();
    virtual void OnGrabbed(const IGrabbedEventData& data);
    virtual void OnDragged(const IDraggedEventData& data);
    virtual void OnReleased(const IReleasedEventData& data);
    virtual void OnPlaced(const IPlacedEventData& data);
    virtual void OnReset(const IResetEventData& data);
    virtual void OnInSelectionChanged();
    // Called by the per-frame step when the grab state changes.
    virtual void OnGrabbedChanged();
    // While `hoveringObject` is dragged over this actor and would be placed on it if released.
    virtual void ReportHovering(Base2DActor* hoveringObject);
    virtual void ReportHoveringEnded(Base2DActor* noLongerHoveringObject);

    // Holding and stacking.
    Draggable2DCharacter* HoldingCharacter() const;
    void SetHoldingCharacter(Draggable2DCharacter* character);
    Vehicle* HoldingVehicle() const;
    void SetHoldingVehicle(Vehicle* vehicle);
    IHoldObject* HoldingObject() const;
    void SetHoldingObject(IHoldObject* holder);
    // The actors held through BeginHold, in the order the holds began; gone ones read as none.
    const std::vector<Engine::Weak<Base2DActor>>& HeldActors() const { return _heldActors; }
    virtual bool ShouldHoldChildren();
    virtual bool CanHaveObjectPlacedOnToThis();
    virtual bool FilterForThisObjectToBePlacedOnThings(Hoistel* target);
    virtual bool FilterForObjectsToBePlacedOnToThis(Hoistel* candidate);
    virtual bool CanPlace(Base2DActor* objectToConsiderHolding);
    // The actor that takes this one at once when it is released now (a character or vehicle).
    Base2DActor* GetImmediatePlacementOverlapActor();
    // The matching actor nested deepest in this actor's stack, this actor included.
    Base2DActor* FindDeepestChildMatchingQuery(const Tags::TagQuery* tagQuery);
    // In this actor's local space: where the child sits on the drop-snap collider.
    virtual Engine::Vector2 GetLocalPositionForChild(Hoistel* childDraggable);
    Engine::Vector2 GetLocalPositionByPosition(Engine::Vector2 position);
    // Where a child sits when its position does not decide it: the drop-snap collider's origin
    // for an always-centring holder, the actor's centre (with a warning) without a surface.
    std::optional<Engine::Vector2> FixedChildPosition(const Hoistel* childDraggable, bool forAChild);
    // Euler degrees.
    virtual Engine::Vector3 GetLocalRotationForChild(Hoistel* childDraggable);
    virtual void GetHeldObjectParameters(Base2DActor* heldObject, Engine::Vector3& resultLocalPosition,
                                         Engine::Quaternion& resultGlobalRotation, bool adjustRotation);
    virtual void ApplyHeldObjectParameters(Base2DActor* actor, Engine::Vector3 resultLocalPosition,
                                           Engine::Quaternion resultGlobalRotation, bool adjustRotation,
                                           bool moveImmediately);
    void BeginHold(Base2DActor* toHold, bool adjustRotation, bool moveImmediately, bool muteSound) override;
    void EndHold(Base2DActor* toDrop) override;
    void DropOldestChild();
    virtual void NotifyPlacedOnCharacter(Draggable2DCharacter* character);
    virtual void NotifyDroppedFromCharacter(Draggable2DCharacter* character);
    virtual void NotifyPlacedOnVehicle(Vehicle* vehicle);
    virtual void NotifyDroppedFromVehicle(Vehicle* vehicle);
    virtual void NotifyDroppedFromDraggable(Base2DActor* holder);

    // Falling.
    bool ShouldStartFallingToGround();
    // True when a fall started, or one already runs (there is only ever one).
    virtual bool TryStartFall(bool forceGround);
    GroundwardsPoint GetNearestSurfaceBelow(bool forceOnlyGround, bool forceUnderCharacter,
                                            std::optional<Engine::Vector2> forcedStartPosition = {},
                                            Base2DActor* allowedShadowIntercepter = nullptr);
    virtual bool CanFallOnTo();
    virtual void OnStartFall();
    virtual void OnEndFall();
    // Drops into place at `targetPos` over the settings' characterDropTime; no landing step.
    virtual void NotifyAnimatedDrop(Engine::Vector2 targetPos);

    // Depth, layers, animation.
    Engine::Quaternion TargetRotation() const { return _cachedTargetRotation; }
    // Starts the turn toward `rotation`.
    void SetTargetRotation(const Engine::Quaternion& rotation);
    std::optional<float> ForcedZRotation() const { return _forcedZRotation; }
    // Degrees about z; while set it replaces TargetRotation. Starts the turn toward the angle
    // (or, when cleared, back toward TargetRotation).
    void SetForcedZRotation(std::optional<float> degrees) {
        _forcedZRotation = degrees;
        _shouldBeAdjustingRotation = true;
    }
    bool ShouldBeAdjustingRotation() const { return _shouldBeAdjustingRotation; }
    void SetShouldBeAdjustingRotation(bool adjusting) { _shouldBeAdjustingRotation = adjusting; }
    virtual float GetLocalZPositionForChild(Hoistel* childDraggable);
    virtual std::int32_t GetSortingLayer();
    virtual void UpdateSortingLayers(std::optional<std::int32_t> setSortingLayer, bool recurse);
    virtual void ManageScaleTransformations();

    // Renderers and bounds.
    void SetRenderers();
    // Collected first when the list is empty.
    const std::vector<Engine::Weak<Engine::Renderer>>& Renderers();
    void ResetRenderersRecursive();
    virtual void DisableRenderers();
    virtual void ReEnableRenderers();
    virtual Engine::Renderer* GetShadowMaskRenderer();
    DraggableActorShadowComponent* Shadow() const;
    // World x of the renderers' left and right edges; left > right when none counted.
    virtual void GetLeftAndRightBounds(float& left, float& right);
    // World units; 0 without a counted renderer.
    virtual float GetVisualWidth();
    // World x of the actor minus the middle of its renderers; 0 without a counted renderer.
    float GetCurrentCenterOffset();

    // Movement tweens; each stops the one running before. A cancelled movement's promise is
    // rejected, so nothing waits for it for ever.
    virtual Engine::Promise<void> TweenToPosition(Engine::Vector2 targetPosition, float speed);
    virtual Engine::Promise<void> TweenToPosition(Engine::Vector2 targetPosition, const Engine::AnimationCurve& curve,
                                                  float time);
    virtual void CancelAllTweens();
    bool IsFallRunning() const { return _fallRunning; }
    // Where the actor comes to rest, in world space, as a save keeps it: while a finger holds it,
    // where it was picked up; while it falls or moves, the end of the movement; while it rides on
    // another actor, its place there once that one rests; else where it is.
    Engine::Vector3 RestingPosition();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    // The counts the stack limits compare: actors on active objects from `candidate`'s parent up,
    // plus those from this actor down, plus one.
    std::int32_t StackDepthWith(Base2DActor* candidate);
    // A free place, when the stack limits let this actor go there.
    bool HasRoomFor(Base2DActor* candidate);
    void RaiseHeldActorsChanged() { onHeldActorsChanged.Invoke(); }
    // The grab state the last per-frame step saw.
    bool WasGrabbed() const { return _wasGrabbed; }
    // Removes every occurrence of `actor` (and whatever went) from _heldActors.
    void ForgetHeld(const Base2DActor* actor);
    // For holders that arrange what they hold themselves, without the base hold.
    void AddHeld(Base2DActor* actor) { _heldActors.emplace_back(actor); }
    void ClearHeld() { _heldActors.clear(); }

private:
    void AnimateRotation();
    Engine::Promise<void> StartMovement(Engine::Vector2 targetPosition, float duration,
                                        std::function<float(float)> fraction, bool depthAtTarget, bool landingEffects);
    void Land(Engine::Weak<Base2DActor> landingActor);
    // Slides back where it came from, or to the nearest ground; false when neither exists.
    void ReturnWithoutSurface();
    bool NearestGround(Engine::Vector2 from, Engine::Vector2& point, Engine::Transform*& transform) const;
    float ReachOf(const Base2DActor* surface) const;
    void UpdateShadow();
    // Whether a drag event names this actor's own component.
    bool IsOwnEvent(Hoistel* component);

    Engine::Weak<Hoistel> _draggable;
    bool _draggableLookedUp = false;
    // What holds the actor; made with the first holder, as most actors rest on the ground.
    struct HolderLinks {
        Engine::Weak<Draggable2DCharacter> _holdingCharacter;
        Engine::Weak<Vehicle> _holdingVehicle;
        // The holder as an engine object (for its lifetime) and as the interface it implements.
        Engine::Weak<Engine::Object> _holdingStorageObjectLife;
        IHoldObject* _holdingStorageObject = nullptr;
    };
    HolderLinks& EditHolderLinks();
    std::unique_ptr<HolderLinks> _holderLinks;
    bool _wasGrabbed = false;
    Engine::Quaternion _cachedTargetRotation = Engine::Quaternion::Identity();
    Engine::Weak<DraggableDefaultOrientation> _targetDefaultOrientation;
    bool _targetDefaultOrientationLookedUp = false;
    Engine::Weak<Engine::Rigidbody2D> _rigidbody;
    bool _rotationAnimationEnabled = true;
    bool _overrideDraggingRotationEnabled = false;
    Engine::Vector3 _overrideDraggingRotation{0, 0, 0};
    bool _scaleAnimationEnabled = true;
    // The movement running now; made when one starts and gone when it ends, as most actors rest.
    struct Movement {
        Engine::TweenHandle tween;
        // Settled when the movement ends: resolved on arrival, rejected when cancelled.
        Engine::Promise<void> done;
        Engine::Vector2 target;
    };
    std::unique_ptr<Movement> _movement;
    std::uint64_t _movementNumber = 0;
    bool _fallRunning = false;
    Engine::Weak<Veltra::Controller> _controller;
    std::vector<Engine::Weak<Base2DActor>> _heldActors;
    std::optional<float> _forcedZRotation;
    bool _shouldBeAdjustingRotation = false;
    Engine::Weak<DraggableActorShadowComponent> _shadow;
    Engine::Weak<Base2DActor> _IAmHoveringOverThisObject;
    std::vector<std::pair<Engine::Weak<Engine::Renderer>, bool>> _rendererActiveStateMap;
    std::unique_ptr<Extras> _extras;
};

} // namespace Veltra
