/*
 * Takes one draggable object through selecting, grabbing, dragging, releasing and placing, and
 * moves it to its desired position. Input comes from UpdateMyself, which reads the pointer, or
 * from UpdateSelection, which is told about it; both call the Try steps, which check conditions
 * and raise events. Handlers such as GrabMe, MoveMe and ReleaseMe then change the state, so they
 * have to be listening for a drag to work. Dragging only sets a desired position, and
 * UpdatePosition slides the transform there and works out its depth. Lists of related components
 * are cached until CacheNumber changes, so code that alters the hierarchy must raise it.
 */
#include "actors/drag/hoistel.h"

#include "actors/base_2d_actor.h"
#include "actors/drag/hoistel_constants.h"
#include "actors/presentation/temporary_z_modifier.h"
#include "core/timing/ovistat.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/cursor.h"
#include "engine/input/input.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/event_system.h"
#include "flow/sound/sound_manager.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

namespace Studio::Brackwell::Hoistel::Components {

using Data::CollisionType;
using Data::DragType;
using Data::HoistelConfig;
using namespace Data::Events;

namespace {

// Equal to the bit, so that a value set again is the value that was there (-0 is not 0).
bool SameBits(const Engine::Vector3& a, const Engine::Vector3& b) {
    // Comparing bits also makes a NaN equal to itself, which == would not, so an unchanged value
    // is recognised whatever it is.
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
           std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}

// This frame's touch of `fingerId`, if that finger is on the screen.
std::optional<Engine::Touch> TouchOf(std::int32_t fingerId) {
    // The search goes by finger id because a finger's index in the touch list can differ from
    // frame to frame.
    for (int i = 0; i < Engine::Input::TouchCount(); ++i)
        if (const Engine::Touch touch = Engine::Input::GetTouch(i); touch.fingerId == fingerId) return touch;
    return std::nullopt;
}

// Whether a UI raycast target lies under the screen point. Until the touch controller drives
// play areas each drag component reads the raw pointer itself, so it asks the UI first.
bool PressIsOverUI(const Engine::Vector3& pointer) {
    Engine::EventSystem* events = Engine::EventSystem::Current();
    // Without an event system there is no UI to hit, so the press belongs to the actors.
    if (!events) return false;
    Engine::PointerEventData press(events);
    press.position = {pointer.x, pointer.y};
    std::vector<Engine::RaycastResult> hits;
    events->RaycastAll(press, hits);
    return !hits.empty();
}

// The comparison is exact on purpose: a miss costs one more unprojection, while a tolerance could
// hand out the ray of a slightly different view.
bool SameMatrix(const Engine::Matrix4x4& a, const Engine::Matrix4x4& b) {
    for (int i = 0; i < 16; ++i)
        if (a.m[i] != b.m[i]) return false;
    return true;
}

// The camera's ray through a screen point: one unprojection for all the drag components that
// ask for the same pointer through the same view.
Engine::Ray PointerRay(const Engine::Camera& camera, Engine::Vector3 pointer) {
    // The key is the view itself, not the camera: the viewport point and both matrices must match.
    // A camera that moved or zoomed therefore misses the memo without anyone having to clear it.
    struct Memo {
        Engine::Vector3 viewport;
        Engine::Matrix4x4 projection, toWorld;
        Engine::Ray ray;
        bool valid = false;
    };
    // One entry is shared by all callers and has no lock, so this must stay on one thread. Two
    // pointers asked for in turn would replace each other.
    static Memo memo;
    // Without a transform the camera skips the memo and computes the ray directly.
    if (!camera.GetTransform()) return camera.ScreenPointToRay(pointer);
    const Engine::Vector3 viewport = camera.ScreenToViewportPoint(pointer);
    const Engine::Matrix4x4 projection = camera.ProjectionMatrix(), toWorld = camera.CameraToWorldMatrix();
    if (memo.valid && memo.viewport == viewport && SameMatrix(memo.projection, projection) &&
        SameMatrix(memo.toWorld, toWorld))
        return memo.ray;
    memo = {viewport, projection, toWorld, camera.ViewportPointToRay(viewport), true};
    return memo.ray;
}

} // namespace

float Hoistel::Now() { return static_cast<float>(Engine::Time::TimeSinceStart()); }

// Lifecycle

void Hoistel::OnCreate() {
    // The timer context is closed at the end of the method. An early return added in between would
    // leave it open.
    Quillfen::Ovistat::OpenNewTimerContext("Hoistel_Awake");
    if (HoistelConfig* config = _config.Get()) {
        HoistelConfig::Init(config);
        if (config->CollisionType() != CollisionType::Physics2D)
            Engine::Debug::LogError(
                "Pommelby only uses 2D Rigidbodies. Collision Type in the config should be Physics2D.");
    } else {
        Engine::Debug::LogError(Extensions::StringExtensions::Fmt(Data::Errors::IsNull, {"_config"}) + " (" +
                                GetGameObject()->GetName() + ")");
    }
    // A new component may belong in lists that others have cached, so those have to be built
    // again.
    ++CacheNumber;
    Quillfen::Ovistat::CloseTimerContext("Hoistel_Awake");
}

void Hoistel::OnStart() {
    Quillfen::Ovistat::OpenNewTimerContext("Hoistel_Start");
    // A desired position given before the start, by a container for instance, is kept; otherwise
    // the object would be pulled back to where it was created.
    if (!_desiredPositionIsSet) {
        const Engine::Vector3 at = WorldPosition();
        SetDesiredPosition({at.x, at.y});
    }
    // The first history entry is the home that ResetToStart returns to.
    _transformHistory.emplace_back(WorldPosition(), Parent());
    Quillfen::Ovistat::CloseTimerContext("Hoistel_Start");
}

void Hoistel::OnUpdate() {
    const HoistelConfig* config = _config.Get();
    // Drop-only and stationary components neither read the pointer nor move here. With FixedUpdate
    // set in the config, the frame update leaves the work alone.
    if (isDropOnly || isStationery || !config || config->FixedUpdate()) return;
    // Input comes first, so a position set by this frame's drag is already used by the move.
    UpdateMyself();
    UpdatePosition(Engine::Time::DeltaTime());
}

void Hoistel::OnDestroy() {
    // Lists cached elsewhere may still name this component, so they are marked as out of date.
    ++CacheNumber;
    _onSelected.Clear();
    _onDeselected.Clear();
    _onGrabbed.Clear();
    _onDragged.Clear();
    _onReleased.Clear();
    _onPlaced.Clear();
    _onSelectionChanged.Clear();
}

// Properties

void Hoistel::SetIsInSelection(bool value) {
    if (_isInSelection == value) return;
    _isInSelection = value;
    _onSelectionChanged.Invoke();
}

void Hoistel::SetSelected(bool selected) {
    (selected ? _selectedTime : _deselectedTime) = Now();
    _selected = selected;
}

void Hoistel::SetGrabbed(bool grabbed) {
    if (grabbed) {
        _grabbedTime = Now();
    } else {
        _releasedTime = Now();
        const HoistelConfig* config = _config.Get();
        // Releasing starts a pause in which CanSelect and CanGrab refuse. With a debounce time of
        // 0.2, a release at 10.0 blocks both up to and including 10.2.
        _grabTimer = Now() + (config ? config->DebounceTime() : 0.0f);
    }
    _grabbed = grabbed;
}

// Looks up the hierarchy, so something lying in a container counts as held while that container is
// being dragged.
bool Hoistel::Held() {
    for (const auto& senior : MySeniorHoistelComponents())
        if (senior && senior->Grabbed()) return true;
    return false;
}

void Hoistel::SetPlaced(bool placed) {
    // Only the time is recorded. Passing false changes nothing.
    if (placed) _placedTime = Now();
}

Engine::Transform* Hoistel::Parent() const { return GetTransform()->Parent(); }

void Hoistel::SetParent(Engine::Transform* parent) {
    Engine::Transform* transform = CachedTransform();
    if (parent != transform->Parent()) {
        // The old place and parent go into the history before the change, while they can still be
        // read.
        _transformHistory.emplace_back(transform->Position(), transform->Parent());
        transform->SetParent(parent, true);
    }
    // Raised even when the parent stays the same, which costs a rebuild of the lists but never
    // leaves them stale.
    ++CacheNumber;
}

Engine::Vector3 Hoistel::WorldPosition() const { return GetTransform()->Position(); }

void Hoistel::SetWorldPosition(const Engine::Vector3& position) {
    // Set every frame, resting or not: the same place marks nothing below as moved, which in a
    // crowd of actors is most of a frame.
    Engine::Transform* transform = CachedTransform();
    const Engine::Transform* parent = transform->Parent();
    Engine::Vector3 local = position;
    if (parent) {
        // The same place under the same parent pose gives the same local one: no inverse then.
        PlaceUnderParent& last = _lastPlaceUnderParent;
        // The pose version catches a parent that has moved or turned under a resting child: the
        // same world place then needs a new local one.
        if (last.parent != parent->GetInstanceID() || last.parentPose != parent->PoseVersion() ||
            !SameBits(last.world, position)) {
            last = {parent->GetInstanceID(), parent->PoseVersion(), position, parent->InverseTransformPoint(position)};
        }
        local = last.local;
    }
    if (!SameBits(local, transform->LocalPosition())) transform->SetLocalPosition(local);
    // Listeners are told on every call, also when the transform was already there.
    _onPositionChanged.Invoke();
}

Engine::Vector2 Hoistel::DesiredPosition() {
    // Until someone sets a target, the current place is the target, so a fresh component does not
    // slide off to the origin.
    if (!_desiredPositionIsSet) {
        _desiredPosition = WorldPosition();
        _desiredPositionIsSet = true;
    }
    return {_desiredPosition.x, _desiredPosition.y};
}

void Hoistel::SetDesiredPosition(Engine::Vector2 position) {
    const float dx = position.x - _desiredPosition.x, dy = position.y - _desiredPosition.y;
    // The limit is on the squared distance, so changes under about 0.00001 units are dropped:
    // 0.000005 squared is 2.5e-11 and is ignored, 0.00002 squared is 4e-10 and counts.
    if (_desiredPositionIsSet && dx * dx + dy * dy < 1e-10f) return;
    _desiredPosition = {position.x, position.y, 0};
    _desiredPositionIsSet = true;
}

Veltra::Base2DActor* Hoistel::Actor() {
    // The flag remembers a failed lookup too, so a component without an actor does not search
    // again on each call.
    if (!_actorLookedUp) {
        _actor = GetComponent<Veltra::Base2DActor>();
        _actorLookedUp = true;
    }
    return _actor.Get();
}

// The first actor to ask gets the link and any other gets null. The returned pointer leads into
// this component, so it is good only while the component lives.
const Engine::Weak<Veltra::Base2DActor>* Hoistel::LinkActor(Veltra::Base2DActor* actor) {
    if (!actor) return nullptr;
    if (!_actorLinked) {
        _actorLinked = true;
        _linkedActor = actor;
    }
    // A link once taken stays its actor's, also after that actor has gone.
    return _linkedActor.Get() == actor ? &_linkedActor : nullptr;
}

// Queries

bool Hoistel::CanSelect() const { return !_selected && !_grabbed && Now() > _grabTimer && !isStationery; }

// A grab needs an earlier selection, which is why the drivers call TrySelect first. Held refuses
// when something above is being dragged, so contents cannot be pulled out of a moving container.
bool Hoistel::CanGrab() {
    return !Held() && _selected && !_grabbed && Now() > _grabTimer && !isDropOnly && !isStationery;
}

// Steps

bool Hoistel::StartTouch() {
    // Repeated touches are swallowed until EndTouch or a release clears the flag, so listeners
    // hear of one touch once.
    if (isTouched) return false;
    isTouched = true;
    onTouchedEvent.Invoke();
    return true;
}

bool Hoistel::EndTouch() {
    isTouched = false;
    onEndTouchedEvent.Invoke();
    return true;
}

// The component's own listeners run before the global event, and both after the flag is set.
bool Hoistel::TrySelect(Engine::Vector3 pointer) {
    if (!CanSelect()) return false;
    _selectedTime = Now();
    SetSelected(true);
    _onSelected.Invoke(SelectedEventData(pointer, this));
    if (auto* global = _selectedEvent.Get()) global->Raise(this);
    return true;
}

// Succeeds for anything that is not grabbed, selected or not. The drivers rely on this: false here
// means a drag is going on and must be continued although the pointer has left the object.
bool Hoistel::TryDeselect(Engine::Vector3 pointer) {
    if (_grabbed) return false;
    _deselectedTime = Now();
    SetSelected(false);
    // Letting go of the finger allows the next touch that begins to drive this component.
    _fingerId = -1;
    _onDeselected.Invoke(DeselectedEventData(pointer, this));
    if (auto* global = _deselectedEvent.Get()) global->Raise(this);
    return true;
}

bool Hoistel::TryGrab(Engine::Vector3 pointer) {
    if (!CanGrab()) {
        // A refused grab gives up its finger, so the component does not go on following a touch it
        // cannot use.
        _fingerId = -1;
        return false;
    }
    // The place where the drag begins becomes the only history entry, and so the place to return
    // to. This has to come before the event, as a listener may change the parent. Members of a
    // selection keep their history.
    if (!_isInSelection) UpdateCachedTransformHistory(Parent(), WorldPosition());
    _onGrabbed.Invoke(GrabbedEventData(pointer, this));
    if (auto* global = _grabbedEvent.Get()) global->Raise(this);
    return true;
}

bool Hoistel::TryDrag(Engine::Vector3 pointer) {
    if (!CanDrag()) return false;
    // The data returned from the history already carries the previous pointer position, so
    // listeners get the movement ready made.
    const DraggedEventData data = TryAddToHistory(pointer);
    _onDragged.Invoke(data);
    return true;
}

bool Hoistel::TryRelease(Engine::Vector3 pointer) {
    if (!_grabbed) return false;
    isTouched = false;
    _onReleased.Invoke(ReleasedEventData(pointer, this));
    if (auto* global = _releasedEvent.Get()) global->Raise(this);
    // The finger is forgotten only after the listeners have run, so they can still tell which one
    // let go.
    _fingerId = -1;
    return true;
}

bool Hoistel::TryResetTransform(Engine::Vector3 pointer) {
    // Nothing is moved here; what a reset means is up to the listeners, such as ResetToStart or
    // ResetParent.
    _onReset.Invoke(ResetEventData(pointer, this));
    return true;
}

// Called on the holder, with the object to be held as argument. A false result makes ReleaseMe
// send the object back.
bool Hoistel::TryPlace(Engine::Vector3 pointer, Hoistel* objectToHold, bool muteSound) {
    if (!objectToHold || objectToHold->IsDestroyed()) {
        Engine::Debug::LogWarning(
            "[Hoistel] Attempted to hold an object, but it was null. Was the object destroyed while dragging?");
        return false;
    }
    if (objectToHold->GetTransform() == GetTransform()) {
        Engine::Debug::LogError("ERROR: Hoistel component tried to place itself on itself. " +
                                GetGameObject()->GetName());
        return false;
    }
    // The request climbs until a component does not pass it on or has no parent component, and the
    // answer comes back down unchanged. The event then names that component as the holder.
    if (sendPlaceToParent)
        if (Hoistel* parent = MyParentHoistelComponent()) return parent->TryPlace(pointer, objectToHold, muteSound);
    // The event belongs to the placed object, because it is that object which changes its parent.
    // The false says that the placement is not immediate.
    objectToHold->_onPlaced.Invoke(PlacedEventData(pointer, objectToHold, this, false, muteSound));
    // A missing global event only brings a warning; the placement still counts as done.
    if (auto* global = objectToHold->_placedEvent.Get())
        global->Raise(this, objectToHold);
    else
        Engine::Debug::LogWarning("Object " + objectToHold->GetGameObject()->GetName() + " is trying to be held by " +
                                  GetGameObject()->GetName() +
                                  ", but does not have a _placedEvent and likely will not properly call methods that "
                                  "will start to hold it. Consider setting Hoistel events in the Inspector.");
    if (Veltra::SoundSet* sounds = _placedSounds.Get()) Veltra::SoundManager::PlaySound(sounds);
    return true;
}

// Drivers

bool Hoistel::UpdateSelection(std::int32_t fingerId, Engine::Vector3 pointer, bool isSelected, bool isDown,
                              DragState dragState) {
    if (Engine::Input::TouchSupported()) _fingerId = fingerId;
    const HoistelConfig* config = _config.Get();
    if (!config || !config->Enabled()) {
        // Switching dragging off in the middle of a drag ends it with a proper release instead of
        // leaving the object grabbed.
        if (_grabbed) TryRelease(pointer);
        return false;
    }
    if (dragState == DragState::RetroactivelyNeverGrabbed) return false;
    const bool toggle = config->DragType() == DragType::Toggle;
    if (!isSelected) {
        // TryDeselect fails only for a grabbed component, so from here on an unselected one is in
        // the middle of a drag that the pointer has outrun.
        if (TryDeselect(pointer)) return false;
        if (dragState == DragState::Held && toggle) return TryDrag(pointer);
    }
    TrySelect(pointer);
    if (!toggle) {
        // When holding is required, a press only selects here and does not grab.
        if (isDown) return false;
        if (dragState == DragState::Released) return TryRelease(pointer);
        TryDrag(pointer);
        return true;
    }
    // In toggle mode the end of a tap decides: the first one picks the object up, and the next
    // one, when CanGrab refuses because it is already grabbed, lets it go.
    if (dragState == DragState::Released) return CanGrab() ? TryGrab(pointer) : TryRelease(pointer);
    TryDrag(pointer);
    return true;
}

bool Hoistel::UpdateMyself() {
    const HoistelConfig* config = _config.Get();
    // Components normally read input only when the config allows it, but a single one can opt in
    // by its override flag.
    if (!config || !(config->SelectionUpdatesEnabled() || OverrideSelectionDisableSelfUpdates)) return false;

    Engine::Vector3 pointer = Engine::Input::MousePosition();
    Hoistel* found = nullptr;
    const bool touchDevice = Engine::Input::TouchSupported();
    if (!touchDevice) {
        // A button that is not down grabs, drags and releases nothing: nothing is asked for.
        if (Engine::Input::GetMouseButton(0) || Engine::Input::GetMouseButtonDown(0) ||
            Engine::Input::GetMouseButtonUp(0))
            QueryAt(pointer, config->GrabMask(), found);
    } else if (_fingerId < 0) {
        // No finger yet: the first one that has just touched down drives this component.
        for (int i = 0; i < Engine::Input::TouchCount(); ++i) {
            const Engine::Touch began = Engine::Input::GetTouch(i);
            if (began.phase != Engine::TouchPhase::Began) continue;
            pointer = {began.position.x, began.position.y, 0};
            _fingerId = began.fingerId;
            // The query runs at the place of the new touch, so the pointer must be replaced before
            // it.
            if (_fingerId >= 0) QueryAt(pointer, config->GrabMask(), found);
            // Only the first touch that begins in this frame is considered.
            break;
        }
    } else {
        // If the finger is not on the screen this frame, the pointer stays at the mouse position
        // read above.
        if (const auto touch = TouchOf(_fingerId)) pointer = {touch->position.x, touch->position.y, 0};
        QueryAt(pointer, config->GrabMask(), found);
    }
    // Looked up after the choice above, so a finger adopted just now already counts and its first
    // frame is seen as a press.
    const std::optional<Engine::Touch> tracked = touchDevice && _fingerId >= 0 ? TouchOf(_fingerId) : std::nullopt;

    if (!config->Enabled()) {
        if (_grabbed) TryRelease(pointer);
        return false;
    }

    bool pressed, down, up;
    if (touchDevice) {
        // A missing touch is treated as canceled, and a canceled one sets none of the three flags,
        // so it causes no grab, drag or release.
        const Engine::TouchPhase phase = tracked ? tracked->phase : Engine::TouchPhase::Canceled;
        pressed = tracked && (phase == Engine::TouchPhase::Moved || phase == Engine::TouchPhase::Stationary);
        down = tracked && phase == Engine::TouchPhase::Began;
        up = tracked && phase == Engine::TouchPhase::Ended;
    } else {
        pressed = Engine::Input::GetMouseButton(0);
        down = Engine::Input::GetMouseButtonDown(0);
        up = Engine::Input::GetMouseButtonUp(0);
    }

    const bool toggle = config->DragType() == DragType::Toggle;
    if (found != this) {
        // As in UpdateSelection, only a component that is already grabbed gets past this line when
        // the pointer is not over it.
        if (TryDeselect(pointer)) return false;
        if (pressed && toggle) return TryDrag(pointer);
    }
    TrySelect(pointer);
    if (!toggle) {
        // A press on an open popup or a button is the UI's, not the actor's behind it.
        if (down) return !PressIsOverUI(pointer) && TryGrab(pointer);
        if (up) return TryRelease(pointer);
        if (pressed) TryDrag(pointer);
        return true;
    }
    // CanGrab is asked before TryGrab so that a second tap goes to the release instead of being a
    // failed grab.
    if (up) return CanGrab() ? TryGrab(pointer) : TryRelease(pointer);
    TryDrag(pointer);
    return true;
}

void Hoistel::UpdatePosition(float deltaTime) {
    const HoistelConfig* config = _config.Get();
    if (!config) return;
    // Snapping moves the object in any case. Otherwise a member of a selection moves only if it is
    // the grabbed one, and then only when a move was requested or updates are on.
    const bool moves = MovingToSnapSurface ||
                       ((!_isInSelection || _grabbed) && (MoveToDesiredPositionNextUpdate || _positionUpdatesEnabled));
    if (!moves) {
        // A resting object gets its depth corrected once after it was asked for, without touching
        // x and y.
        if (RequiresDepthUpdate) {
            Engine::Transform* transform = CachedTransform();
            Engine::Vector3 local = transform->LocalPosition();
            local.z = GetTargetLocalZValue(this);
            transform->SetLocalPosition(local);
            RequiresDepthUpdate = false;
        }
        return;
    }
    const Engine::Vector2 desired = DesiredPosition();
    const Engine::Vector3 at = WorldPosition();
    // Close enough counts as arrived during ordinary movement. Resets, snaps and explicit requests
    // go on to the exact spot.
    if (!MovingToResetFromInvalidPosition && !MovingToSnapSurface && !MoveToDesiredPositionNextUpdate &&
        !RequiresDepthUpdate && Engine::Vector2::Distance({at.x, at.y}, desired) < config->DistanceThreshold())
        return;

    _draggedTime = Now();
    float targetZ = GetTargetLocalZValue(this, desired);
    // The depth rule gives a value relative to the holder, while the movement below is in world
    // space.
    if (Engine::Transform* parent = Parent()) targetZ += parent->Position().z;
    RequiresDepthUpdate = false;
    MoveToDesiredPositionNextUpdate = false;

    const Engine::Vector3 target(desired.x, desired.y, targetZ);
    // The order decides when several flags are set: recovering from an invalid place goes before
    // dragging, and dragging before snapping.
    float speed = config->HoistelReleasedSlidingSpeed();
    if (MovingToResetFromInvalidPosition)
        speed = config->HoistelDraggedInvalidRecoverySpeed();
    else if (_grabbed)
        speed = config->HoistelDraggedSlidingSpeed();
    else if (MovingToSnapSurface)
        speed = config->DropSnapSpeed();
    // Measured from the position before this frame's step, so the flags are cleared on the update
    // after the object has come within 0.01.
    if ((MovingToResetFromInvalidPosition || MovingToSnapSurface) && Engine::Vector3::Distance(at, target) <= 0.01f) {
        // A finished snap makes the new place the home for later resets. Recovery does not, since
        // it only returns to the old one.
        if (MovingToSnapSurface) UpdateCachedTransformHistory(Parent(), target);
        MovingToResetFromInvalidPosition = false;
        MovingToSnapSurface = false;
        // The depth is worked out once more at rest, when the final place is known.
        RequiresDepthUpdate = true;
    }

    const Engine::Vector3 delta = target - at;
    const float length = delta.Magnitude();
    const float step = speed * deltaTime;
    Engine::Vector3 next(desired.x, desired.y, targetZ);
    // With speed 10 and a frame of 0.02 the step is 0.2: an object 1 away moves 0.2, one 0.1 away
    // lands exactly on the target without overshooting.
    if (length > 0 && length > step) {
        const Engine::Vector3 moved = at + delta / length * step;
        // Depth does not slide along with x and y but jumps to its target at once.
        next = {moved.x, moved.y, targetZ};
    }
    SetWorldPosition(next);
}

void Hoistel::ImmediatelyUpdatePosition(Engine::Vector2 position, std::optional<Engine::Vector2> depthPosition) {
    SetDesiredPosition(position);
    // Read back rather than taken from the argument, as SetDesiredPosition ignores a tiny change
    // and keeps the old value.
    const Engine::Vector2 desired = DesiredPosition();
    // The object has to be in place before the depth is asked for, because that is derived from
    // its current position when no depth position is given.
    SetWorldPosition({desired.x, desired.y, 0});
    // Ends a snap in progress, which would otherwise go on moving the object in the next update.
    MovingToSnapSurface = false;
    const float z = GetTargetLocalZValue(this, depthPosition);
    Engine::Transform* transform = CachedTransform();
    // World x and y are set first and then only the local z is replaced, because the depth is
    // relative to the parent.
    transform->SetPosition({desired.x, desired.y, 0});
    Engine::Vector3 local = transform->LocalPosition();
    local.z = z;
    transform->SetLocalPosition(local);
    // Brings the 2D physics up to date, so a query made right after this finds the object in its
    // new place.
    Engine::Physics2D::SyncTransforms();
    _onPositionChanged.Invoke();
}

void Hoistel::CreateDragPlane() {
    using Data::Orientation;
    Engine::Vector3 normal(0, 0, -1);
    const HoistelConfig* config = _config.Get();
    // A missing config counts as XY, so the camera case below can use the config without checking
    // it.
    switch (config ? config->Orientation() : Orientation::XY) {
    case Orientation::XY: normal = {0, 0, -1}; break;
    case Orientation::XZ: normal = {0, 1, 0}; break;
    case Orientation::YX: normal = {0, 0, 1}; break;
    case Orientation::YZ: normal = {1, 0, 0}; break;
    case Orientation::ZX: normal = {0, -1, 0}; break;
    case Orientation::ZY: normal = {-1, 0, 0}; break;
    case Orientation::Camera:
        // The plane faces the camera. Without a camera the normal set above stays.
        if (const Engine::Camera* camera = config->Camera()) normal = -camera->GetTransform()->Forward();
        break;
    }
    // The plane goes through the object, so the pointer ray in MoveMe is met at the depth the
    // object had when it was grabbed.
    _dragPlane = Engine::Plane(normal, WorldPosition());
}

// Depth

float Hoistel::GetTargetLocalZValue(Hoistel* draggable, std::optional<Engine::Vector2> position,
                                    bool useUpTemporaryModifier) {
    if (!draggable) return 0;
    const Engine::Vector3 at = draggable->WorldPosition();
    const Engine::Vector2 where = position.value_or(Engine::Vector2(at.x, at.y));
    // A held child takes the depth its holder gives it; the caller adds the holder's own.
    float z = 0;
    // The first holder that applies decides: a vehicle, then a character, then the nearest
    // component above. Only a free object gets its depth from where it stands.
    Veltra::Base2DActor* actor = draggable->Actor();
    if (actor && actor->HoldingVehicle()) {
        z = 0;
    } else if (actor && actor->HoldingCharacter()) {
        z = actor->CharacterHeldOffset().z;
    } else if (Hoistel* holder = draggable->MyParentHoistelComponent()) {
        Veltra::Base2DActor* holderActor = holder->Actor();
        z = holderActor ? holderActor->GetLocalZPositionForChild(draggable) : 0.0f;
    } else {
        z = GetZPosition(where);
    }
    if (auto* modifier = draggable->_zModifierCache.GetComponent(draggable->GetGameObject())) {
        // With a depth of 2, a modifier of -0.5 gives 1.5 when added and -0.5 when it replaces the
        // value.
        z = modifier->SetToValue ? modifier->ZModifier : z + modifier->ZModifier;
        // A temporary modifier is destroyed after its values have been read, and only when the
        // caller asks to use it up. Other modifiers stay.
        if (useUpTemporaryModifier && dynamic_cast<Veltra::TemporaryZModifier*>(modifier))
            Engine::Object::DestroyImmediate(modifier);
    }
    return z;
}

// History

void Hoistel::UpdateCachedTransformHistory(Engine::Transform* parent, Engine::Vector3 position) {
    // Clearing first makes the new entry the front one, which is what the resets read.
    _transformHistory.clear();
    _transformHistory.emplace_back(position, parent);
}

DraggedEventData Hoistel::TryAddToHistory(Engine::Vector3 pointer) {
    // Each step starts where the last one ended. The first has nothing before it and therefore
    // reports no movement.
    const Engine::Vector3 previous = _draggedHistory.empty() ? pointer : _draggedHistory.back().CurrentMousePosition();
    _draggedHistory.emplace_back(previous, pointer, this);
    const HoistelConfig* config = _config.Get();
    // A negative limit is treated as zero, because converting it directly to an unsigned size
    // would give a huge number.
    const std::size_t keep = static_cast<std::size_t>(std::max(config ? config->DragHistoryMaxLength() : 0, 0));
    // The oldest entries go first: with five entries and a limit of three, the first two are
    // dropped.
    if (_draggedHistory.size() > keep)
        _draggedHistory.erase(_draggedHistory.begin(),
                              _draggedHistory.begin() + static_cast<std::ptrdiff_t>(_draggedHistory.size() - keep));
    // A limit of zero empties the list just above, so the data is built anew for the caller.
    return _draggedHistory.empty() ? DraggedEventData(previous, pointer, this) : _draggedHistory.back();
}

// Queries under the pointer

bool Hoistel::QueryAt(Engine::Vector3 pointer, int mask, Hoistel*& component) {
    const HoistelConfig* config = _config.Get();
    // Everything but an explicit 3D setting goes to the 2D query, which finds nothing when there
    // is no config.
    if (config && config->CollisionType() == CollisionType::Physics3D)
        return TryGetHoistelComponentFromPhysics(pointer, mask, component);
    return TryGetHoistelComponentFromPhysics2d(pointer, mask, component);
}

namespace {

// The picture of `hoistel`'s own that `camera` draws last; what it holds has its own.
const Engine::Renderer* FrontPicture(const Hoistel& hoistel, const Engine::Camera& camera) {
    // The list is kept between calls to spare an allocation. Only a renderer pointer leaves this
    // function, so the next call may overwrite the list.
    static std::vector<Engine::Renderer*> renderers;
    renderers.clear();
    hoistel.GetGameObject()->GetComponentsInChildren(renderers);
    const Engine::Renderer* front = nullptr;
    for (const Engine::Renderer* renderer : renderers) {
        if (!renderer->Draws() || !renderer->IsActiveAndEnabled()) continue;
        // A picture counts for the nearest drag component above it, so a card lying in a basket
        // does not bring the whole basket to the front.
        if (renderer->GetComponentInParent<Hoistel>() != &hoistel) continue;
        if (!front || renderer->DrawnInFrontOf(*front, camera)) front = renderer;
    }
    return front;
}

} // namespace

bool Hoistel::DrawnInFront(const Hoistel& a, const Hoistel& b, const Engine::Camera& camera) {
    if (&a == &b) return false;
    // Something without a picture is never in front, and something with one beats something
    // without.
    const Engine::Renderer* pictureA = FrontPicture(a, camera);
    const Engine::Renderer* pictureB = pictureA ? FrontPicture(b, camera) : nullptr;
    return pictureA && (!pictureB || pictureA->DrawnInFrontOf(*pictureB, camera));
}

bool Hoistel::TryGetHoistelComponentFromPhysics2d(Engine::Vector3 pointer, int mask, Hoistel*& component) {
    component = nullptr;
    const HoistelConfig* config = _config.Get();
    const Engine::Camera* camera = config ? config->Camera() : nullptr;
    if (!camera) return false;
    const Engine::Ray ray = PointerRay(*camera, pointer);
    static std::vector<Engine::RaycastHit2D> hits;
    // Only x and y of the ray are used. For a camera looking straight along z the direction has no
    // length in that plane, so the query comes down to what lies under the point.
    Engine::Physics2D::RaycastAll({ray.origin.x, ray.origin.y}, {ray.direction.x, ray.direction.y}, hits,
                                  config->MaxDistance(), mask);
    for (const Engine::RaycastHit2D& hit : hits) {
        // Only hits as near as the first one compete, and stopping here relies on the hits being
        // sorted by distance. Among equals, drawing order decides, so the player gets what is seen
        // on top.
        if (hit.distance != hits.front().distance) break;
        Hoistel* candidate = hit.collider->GetComponentInParent<Hoistel>();
        if (candidate && (!component || DrawnInFront(*candidate, *component, *camera))) component = candidate;
    }
    return component != nullptr;
}

bool Hoistel::TryGetHoistelComponentFromPhysics(Engine::Vector3 pointer, int mask, Hoistel*& component) {
    Engine::Debug::LogWarning("[Hoistel] Asking for Physics, but should only ever ask for Physics2D");
    component = nullptr;
    const HoistelConfig* config = _config.Get();
    const Engine::Camera* camera = config ? config->Camera() : nullptr;
    if (!camera) return false;
    Engine::RaycastHit hit;
    const bool isHit = Engine::Physics::Raycast(camera->ScreenPointToRay(pointer), hit, config->MaxDistance(), mask,
                                                config->TriggerInteraction());
    if (isHit && hit.collider) component = hit.collider->GetComponentInParent<Hoistel>();
    // True only says that something was hit; the component is still null if the collider has none
    // above it.
    return isHit;
}

void Hoistel::Disable2dColliders(std::vector<Engine::Collider2D*>& colliders, bool includeSelf) {
    const HoistelConfig* config = _config.Get();
    if (config && config->CollisionType() == CollisionType::Physics3D) return;
    std::vector<Engine::Collider2D*> found;
    for (const auto& weak : MyHoistelComponents()) {
        Hoistel* component = weak.Get();
        // The caller chooses whether the component's own object is to be skipped; ReleaseMe
        // includes it.
        if (!component || !component->IsEnabled() || (component == this && !includeSelf)) continue;
        found.clear();
        component->GetGameObject()->GetComponentsInChildren(found);
        for (Engine::Collider2D* collider : found) {
            // Only those that are on now, so that enabling them again restores what was.
            if (!collider->IsEnabled() || std::find(colliders.begin(), colliders.end(), collider) != colliders.end())
                continue;
            collider->SetEnabled(false);
            // The list collects exactly what was switched off, and the caller passes it to
            // Enable2dColliders to undo this.
            colliders.push_back(collider);
        }
    }
}

void Hoistel::Enable2dColliders(const std::vector<Engine::Collider2D*>& colliders) {
    for (Engine::Collider2D* collider : colliders)
        if (collider && !collider->IsDestroyed()) collider->SetEnabled(true);
}

// Hierarchy caches

Engine::Transform* Hoistel::CachedTransform() { return _transformCache.GetComponent(GetGameObject()); }

void Hoistel::RefreshCaches() {
    // The list getters call this first. The lists are only dropped here and built again when next
    // asked for.
    if (_personalCacheNumber == CacheNumber) return;
    _personalCacheNumber = CacheNumber;
    _myHoistelComponents.reset();
    _myChildHoistelComponents.reset();
    _mySiblingHoistelComponents.reset();
    _myParentHoistelComponent = nullptr;
    _mySeniorHoistelComponents.reset();
    // Without this, a parent search that once found nothing would never be repeated.
    triedToSetParentComponent = false;
}

const Hoistel::HoistelList& Hoistel::MyHoistelComponents() {
    RefreshCaches();
    if (!_myHoistelComponents) {
        std::vector<Hoistel*> found;
        GetGameObject()->GetComponentsInChildren(found);
        // The entries are weak and may turn null before the next refresh, so users of the list
        // have to check each one.
        _myHoistelComponents.emplace(found.begin(), found.end());
    }
    return *_myHoistelComponents;
}

const Hoistel::HoistelList& Hoistel::MyChildHoistelComponents() {
    RefreshCaches();
    if (!_myChildHoistelComponents) {
        const HoistelList& all = MyHoistelComponents();
        _myChildHoistelComponents.emplace();
        // The full list includes this component itself, which is not its own child.
        for (const auto& weak : all)
            if (weak.Get() != this) _myChildHoistelComponents->push_back(weak);
    }
    return *_myChildHoistelComponents;
}

Hoistel* Hoistel::MyParentHoistelComponent() {
    RefreshCaches();
    // The flag is needed because null is a proper answer: without it, a component at the top would
    // search again on every call.
    if (!triedToSetParentComponent) {
        triedToSetParentComponent = true;
        // The search starts at the parent's object, so it cannot find this component itself.
        if (Engine::Transform* parent = Parent())
            _myParentHoistelComponent = parent->GetGameObject()->GetComponentInParent<Hoistel>(true);
    }
    return _myParentHoistelComponent.Get();
}

const Hoistel::HoistelList& Hoistel::MySiblingHoistelComponents() {
    RefreshCaches();
    if (!_mySiblingHoistelComponents) {
        _mySiblingHoistelComponents.emplace();
        // Without a component above there are no siblings, and the empty list is cached like any
        // other.
        if (Hoistel* parent = MyParentHoistelComponent()) {
            std::vector<Hoistel*> found;
            parent->GetGameObject()->GetComponentsInChildren(found);
            for (Hoistel* sibling : found)
                if (sibling != this) _mySiblingHoistelComponents->emplace_back(sibling);
        }
    }
    return *_mySiblingHoistelComponents;
}

const Hoistel::HoistelList& Hoistel::MySeniorHoistelComponents() {
    RefreshCaches();
    if (!_mySeniorHoistelComponents) {
        std::vector<Hoistel*> found;
        GetGameObject()->GetComponentsInParent(found, true);
        _mySeniorHoistelComponents.emplace(found.begin(), found.end());
    }
    return *_mySeniorHoistelComponents;
}

int Hoistel::GetChildIndex(Hoistel* child) {
    // The index is the position in the cached child list, from which a container works out where
    // the child sits.
    const HoistelList& children = MyChildHoistelComponents();
    for (std::size_t i = 0; i < children.size(); ++i)
        if (child && children[i].Get() == child) return static_cast<int>(i);
    Engine::Debug::LogWarning("[Container2DObject] Draggable " + (child ? child->GetGameObject()->GetName() : "null") +
                              " was asking what child index it is of this transform " + GetGameObject()->GetName() +
                              ", but isn't in the list of MyChildHoistelComponents.");
    return -1;
}

// Default handlers

void Hoistel::GrabMe(const Data::Abstractions::IGrabbedEventData& data) {
    if (data.GrabbedComponent() != this) return;
    _grabbedTime = Now();
    // Set directly rather than through SetGrabbed. From here on CanGrab refuses and TryRelease is
    // able to act.
    _grabbed = true;
    CreateDragPlane();
}

void Hoistel::MoveMe(const Data::Abstractions::IDraggedEventData& data) {
    Engine::Debug::Log("[HoistelActions] " + GetGameObject()->GetName() + " is calling MoveMe, which will raycast");
    if (data.DraggedComponent() != this) return;
    const HoistelConfig* config = _config.Get();
    const Engine::Camera* camera = config ? config->Camera() : nullptr;
    if (!camera) return;
    const Engine::Ray ray = camera->ScreenPointToRay(data.CurrentMousePosition());
    float enter = 0;
    // A ray that misses the plane leaves the desired position as it was, so the object waits
    // instead of jumping.
    if (_dragPlane.Raycast(ray, enter)) {
        const Engine::Vector3 hit = ray.GetPoint(enter);
        SetDesiredPosition({hit.x, hit.y});
    }
    const float until = Now() + config->DebounceTime();
    // Each drag step pushes the pause forward for everything in this object, so its contents
    // cannot be picked the moment the drag ends.
    for (const auto& weak : MyHoistelComponents())
        if (Hoistel* component = weak.Get()) component->_grabTimer = until;
}

void Hoistel::PlaceMe(const Data::Abstractions::IPlacedEventData& data) {
    if (data.PlacedComponent() != this) return;
    // SetParent also records the old place in the history and marks the cached lists as out of
    // date.
    if (Hoistel* holding = data.HoldingComponent()) SetParent(holding->GetTransform());
}

void Hoistel::ReleaseMe(const Data::Abstractions::IReleasedEventData& data) {
    if (data.ReleasedComponent() != this) return;
    const HoistelConfig* config = _config.Get();
    if (config && config->HideMouseOnDrag()) Engine::Cursor::SetVisible(true);
    // The grab ends before a target is looked for, so it is over whether the object gets placed or
    // goes back.
    SetGrabbed(false);
    const Engine::Vector3 pointer = data.MousePosition();
    std::vector<Engine::Collider2D*> disabled;
    // The object lies under the pointer itself, so its own colliders and those of its contents are
    // switched off to let the query find what is behind. No return may come between this and the
    // enabling below, or they would stay off.
    Disable2dColliders(disabled, true);
    Hoistel* target = nullptr;
    if (config) QueryAt(pointer, config->PlacementMask(), target);
    Enable2dColliders(disabled);
    // Both sides have a say: first the object's own filter, then that of the target. A filter that
    // is not set accepts.
    if (target && filterFunctionForThisObjectToBePlacedOnThings &&
        !filterFunctionForThisObjectToBePlacedOnThings(target))
        target = nullptr;
    if (target && target->filterFunctionForObjectsToBePlacedOnThis &&
        !target->filterFunctionForObjectsToBePlacedOnThis(this))
        target = nullptr;
    // Having no target and being refused by TryPlace end the same way, with a reset.
    if (target && target != this && target->TryPlace(pointer, this, false)) return;
    TryResetTransform(pointer);
}

void Hoistel::ResetSiblings(const Data::Abstractions::IPlacedEventData& data) {
    if (data.PlacedComponent() != this) return;
    // The list follows the parent at this moment, so whether PlaceMe has already run decides which
    // siblings are sent back.
    for (const auto& weak : MySiblingHoistelComponents())
        if (Hoistel* sibling = weak.Get()) sibling->TryResetTransform(data.MousePosition());
}

void Hoistel::ResetToStart(const Data::Abstractions::IResetEventData& data) {
    if (data.ResetComponent() != this || _transformHistory.empty()) return;
    // Taken as a copy, because SetParent may add to the history and so invalidate a reference into
    // it.
    const Data::TransformData start = _transformHistory.front();
    SetParent(start.Parent());
    // Only the desired position is set, so the object slides home through UpdatePosition instead
    // of jumping.
    SetDesiredPosition({start.WorldPosition().x, start.WorldPosition().y});
}

void Hoistel::ResetParent(const Data::Abstractions::IResetEventData& data) {
    if (data.ResetComponent() != this || _transformHistory.empty()) return;
    // Gives back the parent only; the desired position is left as it is.
    SetParent(_transformHistory.front().Parent());
}

} // namespace Studio::Brackwell::Hoistel::Components
