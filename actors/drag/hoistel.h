#pragma once

// The drag component: what makes a world object draggable. It turns pointer input into a few
// steps (touch, select, grab, drag, release, place, reset, deselect) and raises an event for
// each; the listeners wired to them (the actor's, or the default handlers below) move, hold,
// drop or reset the object. Each frame the object slides toward its desired 2D position and
// takes the depth its position or its holder gives it.
//
// Two drivers: the touch controller calls StartTouch, EndTouch, TryGrab and UpdateSelection;
// or, with the configuration's SelectionUpdatesEnabled, each component drives itself from raw
// touches or the mouse (UpdateMyself). For one touch under the touch controller:
//
//     StartTouch                        every frame of the touch (its event fires once)
//     TryGrab, UpdateSelection(Held)    once the grab is accepted: selects, later grabs
//     UpdateSelection(Held)             every grabbed frame after: drags
//     EndTouch, UpdateSelection(Released)   releases; the release listener places or resets
//
// Times are seconds of game time (the engine's scaled time), pointers screen pixels with
// z = 0, positions world units, speeds world units per second.

#include "actors/drag/drag_state.h"
#include "actors/drag/hoistel_config.h"
#include "actors/drag/hoistel_events.h"
#include "actors/drag/transform_data.h"
#include "actors/presentation/preferred_z_modifier.h"
#include "core/caches/qfn_self_component_cache.h"
#include "engine/assets/game_event.h"
#include "engine/core/component.h"
#include "engine/math/plane.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace Engine {
class Collider2D;
}

namespace Veltra {
class Base2DActor;
class SoundSet;
} // namespace Veltra

namespace Studio::Brackwell::Hoistel::Components {

class Hoistel;

class IHoistel {
public:
    using HoistelList = std::vector<Engine::Weak<Hoistel>>;

    virtual ~IHoistel() = default;
    virtual Data::HoistelConfig* Config() const = 0;
    virtual void SetConfig(Data::HoistelConfig* config) = 0;
    virtual const HoistelList& MyHoistelComponents() = 0;
    virtual const HoistelList& MyChildHoistelComponents() = 0;
    virtual Hoistel* MyParentHoistelComponent() = 0;
    virtual const HoistelList& MySiblingHoistelComponents() = 0;
    virtual const HoistelList& MySeniorHoistelComponents() = 0;
    virtual Engine::Transform* Parent() const = 0;
    virtual void SetParent(Engine::Transform* parent) = 0;
    virtual Engine::Vector3 WorldPosition() const = 0;
    virtual void SetWorldPosition(const Engine::Vector3& position) = 0;
    virtual Events::SelectedEvent& e_Selected() = 0;
    virtual Events::GrabbedEvent& e_Grabbed() = 0;
    virtual Events::DraggedEvent& e_Dragged() = 0;
    virtual Events::DeselectedEvent& e_Deselected() = 0;
    virtual Events::PlacedEvent& e_Placed() = 0;
    virtual Events::ReleasedEvent& e_Released() = 0;
    virtual Events::ResetEvent& e_Reset() = 0;
    virtual bool CanSelect() const = 0;
    virtual bool CanDeselect() const = 0;
    virtual bool CanGrab() = 0;
    virtual bool CanDrag() const = 0;
    virtual bool CanRelease() const = 0;
    virtual bool Held() = 0;
    virtual bool Placed() = 0;
    virtual void SetPlaced(bool placed) = 0;
    virtual bool Selected() const = 0;
    virtual void SetSelected(bool selected) = 0;
    virtual bool Grabbed() const = 0;
    virtual void SetGrabbed(bool grabbed) = 0;
    virtual float GrabTimer() const = 0;
    virtual void SetGrabTimer(float time) = 0;
    virtual float SelectedTime() const = 0;
    virtual float DeselectedTime() const = 0;
    virtual float GrabbedTime() const = 0;
    virtual float DraggedTime() const = 0;
    virtual float ReleasedTime() const = 0;
    virtual float PlacedTime() const = 0;
    virtual Engine::Vector2 DesiredPosition() = 0;
    virtual void SetDesiredPosition(Engine::Vector2 position) = 0;
};

class Hoistel : public Engine::Component, public IHoistel {
public:
    // Depth of a free object: ZPositioningByY x y + ZPositioningByX x x.
    static constexpr float ZPositioningByX = -0.02f;
    static constexpr float ZPositioningByY = 0.2f;
    // Generation of the hierarchy caches: grows at every creation, destruction and Parent set.
    static inline std::int32_t CacheNumber = 0;

    // Authored fields and switches other parts set.
    bool isTouched = false;
    // Never selected or grabbed, no per-frame update.
    bool isStationery = false;
    // Lets UpdateMyself run although the configuration turns self-driven selection off.
    bool OverrideSelectionDisableSelfUpdates = false;
    // Order in a selection tray.
    std::int32_t SelectionIndex = 100;
    // The next position update recomputes the depth.
    bool RequiresDepthUpdate = false;
    // One position update even when position updates are off or the object is close enough.
    bool MoveToDesiredPositionNextUpdate = false;
    std::function<bool(Hoistel* target)> filterFunctionForThisObjectToBePlacedOnThings;
    std::function<bool(Hoistel* object)> filterFunctionForObjectsToBePlacedOnThis;
    Engine::Weak<Data::HoistelConfig> _config;
    // A drop target only: never picked, never grabbed, no per-frame update.
    bool isDropOnly = false;
    // Placement onto this object goes to the drag component above it.
    bool sendPlaceToParent = true;
    bool MovingToSnapSurface = false;
    bool MovingToResetFromInvalidPosition = false;

    // Per-object events, and the global events raised with this component as their source.
    Events::TouchedEvent onTouchedEvent;
    Engine::WiredEvent<> onEndTouchedEvent;
    Events::SelectedEvent _onSelected;
    Engine::Weak<Engine::VoidGameEvent> _selectedEvent;
    Events::DeselectedEvent _onDeselected;
    Engine::Weak<Engine::VoidGameEvent> _deselectedEvent;
    Events::GrabbedEvent _onGrabbed;
    Engine::Weak<Engine::VoidGameEvent> _grabbedEvent;
    Events::DraggedEvent _onDragged;
    Events::ReleasedEvent _onReleased;
    Engine::Weak<Engine::VoidGameEvent> _releasedEvent;
    // Raised on the placed object; its global event carries the holder as its value.
    Events::PlacedEvent _onPlaced;
    Engine::Weak<Engine::ObjectGameEvent> _placedEvent;
    // Played when something is placed onto this object.
    Engine::Weak<Veltra::SoundSet> _placedSounds;
    Events::ResetEvent _onReset;
    Events::SelectionChangedEvent _onSelectionChanged;
    Engine::WiredEvent<> _onPositionChanged;
    Engine::WiredEvent<Hoistel*> _onEndHold;

    // Properties
    Data::HoistelConfig* Config() const override { return _config.Get(); }
    void SetConfig(Data::HoistelConfig* config) override { _config = config; }
    bool IsInSelection() const { return _isInSelection; }
    void SetIsInSelection(bool value);
    std::int32_t FingerID() const { return _fingerId; }
    void SetFingerID(std::int32_t id) { _fingerId = id; }
    bool PositionUpdatesEnabled() const { return _positionUpdatesEnabled; }
    void SetPositionUpdatesEnabled(bool enabled) { _positionUpdatesEnabled = enabled; }
    bool Selected() const override { return _selected; }
    void SetSelected(bool selected) override;
    bool Grabbed() const override { return _grabbed; }
    // On: GrabbedTime. Off: ReleasedTime, and the debounce starts.
    void SetGrabbed(bool grabbed) override;
    // This component, or one on its object or above it, is grabbed.
    bool Held() override;
    // There is a drag component above this one. Setting it on stamps PlacedTime.
    bool Placed() override { return MyParentHoistelComponent() != nullptr; }
    void SetPlaced(bool placed) override;
    Engine::Transform* Parent() const override;
    // Reparents keeping the world position; a new parent first records where the object was.
    void SetParent(Engine::Transform* parent) override;
    Engine::Vector3 WorldPosition() const override;
    void SetWorldPosition(const Engine::Vector3& position) override;
    // Only x and y; while none is set, the current position.
    Engine::Vector2 DesiredPosition() override;
    // Whether a desired position was set yet (it is from the component's start on).
    bool HasDesiredPosition() const { return _desiredPositionIsSet; }
    // Changes under 1e-5 world units are ignored.
    void SetDesiredPosition(Engine::Vector2 position) override;
    float GrabTimer() const override { return _grabTimer; }
    void SetGrabTimer(float time) override { _grabTimer = time; }
    float SelectedTime() const override { return _selectedTime; }
    float DeselectedTime() const override { return _deselectedTime; }
    float GrabbedTime() const override { return _grabbedTime; }
    float DraggedTime() const override { return _draggedTime; }
    float ReleasedTime() const override { return _releasedTime; }
    float PlacedTime() const override { return _placedTime; }
    // The actor on the same object, looked up once.
    Veltra::Base2DActor* Actor();
    // The link through which `actor`'s handlers lead this component's events: taken by the first
    // actor that asks, none for any other (see Base2DActor::WireDragEvents).
    const Engine::Weak<Veltra::Base2DActor>* LinkActor(Veltra::Base2DActor* actor);
    const Engine::Plane& DragPlane() const { return _dragPlane; }
    const std::vector<Data::Events::DraggedEventData>& DraggedHistory() const { return _draggedHistory; }
    const std::vector<Data::TransformData>& TransformHistory() const { return _transformHistory; }

    Events::SelectedEvent& e_Selected() override { return _onSelected; }
    Events::GrabbedEvent& e_Grabbed() override { return _onGrabbed; }
    Events::DraggedEvent& e_Dragged() override { return _onDragged; }
    Events::DeselectedEvent& e_Deselected() override { return _onDeselected; }
    Events::PlacedEvent& e_Placed() override { return _onPlaced; }
    Events::ReleasedEvent& e_Released() override { return _onReleased; }
    Events::ResetEvent& e_Reset() override { return _onReset; }
    Events::SelectionChangedEvent& e_SelectionChanged() { return _onSelectionChanged; }
    Engine::WiredEvent<>& e_PositionChanged() { return _onPositionChanged; }
    Engine::WiredEvent<Hoistel*>& e_OnEndHold() { return _onEndHold; }

    // Queries
    bool CanSelect() const override;
    bool CanDeselect() const override { return !_grabbed; }
    bool CanGrab() override;
    bool CanDrag() const override { return _selected && _grabbed; }
    bool CanRelease() const override { return _grabbed; }

    // Steps; each returns whether it did its step.
    bool StartTouch();
    bool EndTouch();
    bool TrySelect(Engine::Vector3 pointer);
    // Also when not selected; refused while grabbed.
    bool TryDeselect(Engine::Vector3 pointer);
    // Raises the grab; the grab listener sets Grabbed.
    bool TryGrab(Engine::Vector3 pointer);
    bool TryDrag(Engine::Vector3 pointer);
    // Raises the release; the release listener clears Grabbed.
    bool TryRelease(Engine::Vector3 pointer);
    bool TryResetTransform(Engine::Vector3 pointer);
    // Called on the target: places `objectToHold` on it (or on the first drag component up the
    // chain that does not forward placement) and plays the target's placed sounds.
    bool TryPlace(Engine::Vector3 pointer, Hoistel* objectToHold, bool muteSound);

    // The touch controller's entry for one touch.
    bool UpdateSelection(std::int32_t fingerId, Engine::Vector3 pointer, bool isSelected, bool isDown,
                         DragState dragState);
    // Self-driven selection from raw touches or the mouse; unlike UpdateSelection it grabs on
    // the frame the pointer goes down.
    bool UpdateMyself();
    void UpdatePosition(float deltaTime);
    // Jumps to `position` at once, with the depth of `depthPosition` (default: the position).
    void ImmediatelyUpdatePosition(Engine::Vector2 position, std::optional<Engine::Vector2> depthPosition = {});
    void CreateDragPlane();
    void UpdateCachedTransformHistory(Engine::Transform* parent, Engine::Vector3 position);
    Data::Events::DraggedEventData TryAddToHistory(Engine::Vector3 pointer);

    // The local z `draggable` should have at `position` (default: where it is). A one-use depth
    // modifier is used up by this call unless `useUpTemporaryModifier` is off (for readers that
    // only follow the depth, as a shadow does).
    static float GetTargetLocalZValue(Hoistel* draggable, std::optional<Engine::Vector2> position = {},
                                      bool useUpTemporaryModifier = true);
    static float GetZPosition(Engine::Vector2 position) {
        return ZPositioningByY * position.y + ZPositioningByX * position.x;
    }

    // The drag component at the pointer, searched with `mask`.
    bool TryGetHoistelComponentFromPhysics2d(Engine::Vector3 pointer, int mask, Hoistel*& component);
    bool TryGetHoistelComponentFromPhysics(Engine::Vector3 pointer, int mask, Hoistel*& component);
    // Disables the enabled 2D colliders of this component's drag components (itself only with
    // `includeSelf`) and lists them for Enable2dColliders.
    void Disable2dColliders(std::vector<Engine::Collider2D*>& colliders, bool includeSelf);
    static void Enable2dColliders(const std::vector<Engine::Collider2D*>& colliders);

    // The hierarchy, cached until CacheNumber changes. Members may have gone since: test them.
    const HoistelList& MyHoistelComponents() override;
    const HoistelList& MyChildHoistelComponents() override;
    Hoistel* MyParentHoistelComponent() override;
    const HoistelList& MySiblingHoistelComponents() override;
    const HoistelList& MySeniorHoistelComponents() override;
    // -1, with a warning, for a component that is not a child of this one.
    int GetChildIndex(Hoistel* child);

    // Default handlers that templates may wire to this component's own events; each acts only
    // when the event names this component.
    void GrabMe(const Data::Abstractions::IGrabbedEventData& data);
    void MoveMe(const Data::Abstractions::IDraggedEventData& data);
    void PlaceMe(const Data::Abstractions::IPlacedEventData& data);
    void ReleaseMe(const Data::Abstractions::IReleasedEventData& data);
    void ResetSiblings(const Data::Abstractions::IPlacedEventData& data);
    void ResetToStart(const Data::Abstractions::IResetEventData& data);
    void ResetParent(const Data::Abstractions::IResetEventData& data);

    // Of two drag components under one point, whether `camera` draws `a` in front of `b`: the
    // one a touch there means. Things under one point tie on distance.
    static bool DrawnInFront(const Hoistel& a, const Hoistel& b, const Engine::Camera& camera);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    static float Now();
    Engine::Transform* CachedTransform();
    void RefreshCaches();
    bool QueryAt(Engine::Vector3 pointer, int mask, Hoistel*& component);

    std::vector<Data::Events::DraggedEventData> _draggedHistory;
    Engine::Plane _dragPlane{Engine::Vector3(0, 0, 0), 0.0f};
    Engine::Weak<Veltra::Base2DActor> _actor;
    bool _actorLookedUp = false;
    bool _actorLinked = false;
    Engine::Weak<Veltra::Base2DActor> _linkedActor;
    std::vector<Data::TransformData> _transformHistory;
    bool _isInSelection = false;
    std::int32_t _personalCacheNumber = -1;
    QFNSelfComponentCache<Engine::Transform> _transformCache;
    // The last world place set under a parent and the local place it gave (see SetWorldPosition).
    struct PlaceUnderParent {
        std::int64_t parent = 0;
        std::uint32_t parentPose = 0;
        Engine::Vector3 world{0, 0, 0};
        Engine::Vector3 local{0, 0, 0};
    };
    PlaceUnderParent _lastPlaceUnderParent;
    // Asked every frame for the depth; most actors have none.
    QFNSelfComponentCache<Veltra::PreferredZModifier> _zModifierCache;
    std::optional<HoistelList> _myHoistelComponents;
    std::optional<HoistelList> _myChildHoistelComponents;
    std::optional<HoistelList> _mySiblingHoistelComponents;
    Engine::Weak<Hoistel> _myParentHoistelComponent;
    bool triedToSetParentComponent = false;
    std::optional<HoistelList> _mySeniorHoistelComponents;
    std::int32_t _fingerId = -1;
    bool _positionUpdatesEnabled = true;
    bool _selected = false;
    bool _grabbed = false;
    Engine::Vector3 _desiredPosition{0, 0, 0};
    bool _desiredPositionIsSet = false;
    float _grabTimer = -std::numeric_limits<float>::infinity();
    float _selectedTime = -std::numeric_limits<float>::infinity();
    float _deselectedTime = -std::numeric_limits<float>::infinity();
    float _grabbedTime = -std::numeric_limits<float>::infinity();
    float _draggedTime = -std::numeric_limits<float>::infinity();
    float _releasedTime = -std::numeric_limits<float>::infinity();
    float _placedTime = -std::numeric_limits<float>::infinity();
};

} // namespace Studio::Brackwell::Hoistel::Components
