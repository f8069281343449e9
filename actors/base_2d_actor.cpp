// Life cycle, properties and the drag-event handlers of Base2DActor. Holding, falling and
// presentation live in base_2d_actor_holding.cpp, base_2d_actor_falling.cpp and
// base_2d_actor_presentation.cpp.
#include "actors/base_2d_actor.h"

#include "abilities/controllers/controller.h"
#include "abilities/effects/effect.h"
#include "abilities/grab/draggable_default_orientation.h"
#include "actors/characters/draggable_2d_character.h"
#include "actors/drag/hoistel.h"
#include "actors/presentation/crate_state_selector.h"
#include "actors/presentation/draggable_actor_shadow_component.h"
#include "actors/states/actor_state_machine.h"
#include "actors/vehicles/vehicle.h"
#include "flow/areas/area_collection.h"
#include "actors/base_2d_actor_collection.h"
#include "core/timing/ovistat.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/haptics.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/scripting/custom_event.h"
#include "flow/areas/area.h"
#include "flow/settings/game_settings.h"

#include <algorithm>

namespace Veltra {

using Quillfen::Ovistat;

Base2DActor::Base2DActor() = default;
Base2DActor::~Base2DActor() = default;

// Reads go to shared constant defaults until EditExtras first allocates, so an actor that sets no
// extras carries only an empty pointer. A reference taken before that first allocation keeps
// showing the defaults, so fetch it anew after an edit.
const Base2DActor::Extras& Base2DActor::GetExtras() const {
    static const Extras defaults;
    return _extras ? *_extras : defaults;
}

Base2DActor::Extras& Base2DActor::EditExtras() {
    if (!_extras) _extras = std::make_unique<Extras>();
    return *_extras;
}

// Subscribes this actor's handlers to a drag component, its own or another's. They go through the
// actor's virtual methods, so overrides are reached, and through a weak reference, so an event
// raised after the actor has gone does nothing. From another's component it hears the drag steps
// only, not touches or selection changes.
void Base2DActor::WireDragEvents(Hoistel* source) {
    if (!source) return;
    const bool own = source == Draggable();
    // Every draggable actor wires its own component: that wiring leads each event through one
    // link instead of an entry apiece. An event with listeners already takes an entry.
    const Engine::Weak<Base2DActor>* link = own ? source->LinkActor(this) : nullptr;
    Engine::Weak<Base2DActor> self = this;
    auto wire = [&self, link](auto& event, auto handler) {
        if (link && event.Lead(link, handler)) return;
        event.Add([self, handler](const auto&... data) {
            if (Base2DActor* actor = self.Get()) handler(*actor, data...);
        });
    };
    if (own) {
        wire(source->onTouchedEvent, [](Base2DActor& actor) { actor.OnTouched(); });
        wire(source->e_SelectionChanged(), [](Base2DActor& actor) { actor.OnInSelectionChanged(); });
    }
    wire(source->e_Grabbed(), [](Base2DActor& actor, const IGrabbedEventData& data) { actor.OnGrabbed(data); });
    wire(source->e_Dragged(), [](Base2DActor& actor, const IDraggedEventData& data) { actor.OnDragged(data); });
    wire(source->e_Released(), [](Base2DActor& actor, const IReleasedEventData& data) { actor.OnReleased(data); });
    wire(source->e_Placed(), [](Base2DActor& actor, const IPlacedEventData& data) { actor.OnPlaced(data); });
    wire(source->e_Reset(), [](Base2DActor& actor, const IResetEventData& data) { actor.OnReset(data); });
}

// Properties

Base2DActor::Hoistel* Base2DActor::Draggable() {
    // Looked up again while missing: content may add the drag component after the actor.
    if (!_draggable) _draggable = GetComponent<Hoistel>();
    return _draggable.Get();
}

bool Base2DActor::IsDraggableStationary() {
    const Hoistel* draggable = Draggable();
    return draggable && draggable->isStationery;
}

Engine::Rigidbody2D* Base2DActor::Rigidbody() {
    if (!_rigidbody) _rigidbody = GetComponent<Engine::Rigidbody2D>();
    return _rigidbody.Get();
}

bool Base2DActor::CanGrab() {
    Hoistel* draggable = Draggable();
    return draggable && draggable->CanGrab();
}

void Base2DActor::NotifyControllerChanged(Veltra::Controller* controller) { _controller = controller; }

// A stationary component overrules the actor's own setting without changing it, so the stored flag
// counts again once the component is no longer stationary.
bool Base2DActor::RotationAnimationEnabled() { return !IsDraggableStationary() && _rotationAnimationEnabled; }

bool Base2DActor::ScaleAnimationEnabled() { return !IsDraggableStationary() && _scaleAnimationEnabled; }

// Switching on turns the target to the stored angles at once. Switching off leaves the target
// rotation as it is until something else sets it, such as a later OnDragged.
void Base2DActor::SetOverrideTargetRotationEnabled(bool enabled) {
    _overrideDraggingRotationEnabled = enabled;
    if (enabled) SetTargetRotation(Engine::Quaternion::Euler(_overrideDraggingRotation));
}

void Base2DActor::SetOverrideDraggingRotation(Engine::Vector3 eulerDegrees) {
    _overrideDraggingRotation = eulerDegrees;
    if (_overrideDraggingRotationEnabled) SetTargetRotation(Engine::Quaternion::Euler(eulerDegrees));
}

Engine::Collider2D* Base2DActor::DropSnapCollider() const { return _dropSnapCollider.Get(); }

Tags::TagQuery* Base2DActor::TagQueryForObjectsToPlaceOnToThis() const {
    return _tagQueryForObjectsToPlaceOnToThis.Get();
}

// Null when the actor has no area collection or none of its areas is active; OnGrabbed then leaves
// the parent as it is.
Area* Base2DActor::CurrentArea() const {
    AreaCollection* areas = _areas.Get();
    return areas ? areas->FirstActiveAndEnabled() : nullptr;
}

DraggableActorShadowComponent* Base2DActor::Shadow() const { return _shadow.Get(); }

// Life cycle

namespace {

// The actor's filters on its drag component: a plain pointer, so that they fit in the function
// without an allocation; the actor clears it when it goes.
struct PlacedOnThingsFilter {
    Base2DActor* actor;
    bool operator()(Base2DActor::Hoistel* target) const {
        // A cleared actor means refusal, so a drag component that outlives its actor can still be
        // asked.
        return actor && actor->FilterForThisObjectToBePlacedOnThings(target);
    }
};
struct PlacedOnThisFilter {
    Base2DActor* actor;
    bool operator()(Base2DActor::Hoistel* candidate) const {
        return actor && actor->FilterForObjectsToBePlacedOnToThis(candidate);
    }
};

} // namespace

void Base2DActor::OnCreate() {
    Actor::OnCreate();
    const Quillfen::OvistatContext context = Ovistat::OpenNewTimerContext("Base2DActor_AwakeAfterBase");
    Hoistel* draggable = Draggable();
    if (draggable) {
        // Bound through the virtual calls, so a subclass's filter is the one asked.
        draggable->filterFunctionForThisObjectToBePlacedOnThings = PlacedOnThingsFilter{this};
        draggable->filterFunctionForObjectsToBePlacedOnThis = PlacedOnThisFilter{this};
    }
    if (_findRenderersOnAwake) SetRenderers();
    if (_syncDepthOnAwake && draggable) draggable->RequiresDepthUpdate = true;
    Ovistat::CloseTimerContext(context);
}

void Base2DActor::OnStart() {
    Actor::OnStart();
    const Quillfen::OvistatContext context = Ovistat::OpenNewTimerContext("Base2DActor_StartBeginHold");
    if (Hoistel* draggable = Draggable()) draggable->UpdateCachedTransformHistory(draggable->Parent(), draggable->WorldPosition());
    // Actors the scene put under this one are held from the first frame. Gathered first: a
    // hold may move a child off (a full stack).
    std::vector<Engine::Weak<Base2DActor>> children;
    Engine::Transform* own = GetTransform();
    for (int i = 0; i < own->ChildCount(); ++i)
        if (auto* child = own->GetChild(i)->GetComponent<Base2DActor>()) children.emplace_back(child);
    // Each child is checked again, since an earlier hold in this loop may have destroyed it. The
    // last two arguments are the ones OnPlaced fills from ImmediatePlacement and MuteSound: here
    // the placement is immediate and not muted.
    for (const auto& child : children)
        if (child) BeginHold(child.Get(), true, true, false);
    Ovistat::CloseTimerContext(context);
    UpdateSortingLayers(std::nullopt, true);
}

// Turns the drag component's grabbed flag into a change by comparing it with the value kept from
// the last update. OnGrabbed and OnReleased set the flag; the dragging collection, the loop sound
// and OnGrabbedChanged follow here. A grab and release between two updates therefore goes unseen.
// Nothing runs until the game settings exist.
void Base2DActor::OnUpdate() {
    if (!GameSettings::Exists()) return;
    if (ActorStateMachine* machine = StateMachine()) machine->Update();

    Hoistel* draggable = Draggable();
    const bool grabbed = draggable && draggable->Grabbed();
    if (grabbed != _wasGrabbed) {
        Base2DActorCollection* dragging = _draggingActors.Get();
        if (grabbed) {
            if (dragging) dragging->Add(this);
            if (SoundSet* sounds = draggedSounds.Get()) draggedAudioSource = SoundManager::PlaySound(sounds);
        } else {
            if (dragging) dragging->Remove(this);
            if (draggedSounds) SoundManager::ReturnAudioSource(draggedAudioSource);
            draggedAudioSource = {};
        }
        OnGrabbedChanged();
        _wasGrabbed = draggable && draggable->Grabbed();
    }
    if (_shouldBeAdjustingRotation) AnimateRotation();
    if (shouldBeAdjustingScale && _scaleAnimationEnabled && !HoldingCharacter() && !HoldingVehicle())
        ManageScaleTransformations();
}

void Base2DActor::OnDestroy() {
    // The filters it gave its drag component refuse from now on, as the actor is gone.
    if (Hoistel* draggable = _draggable.Get()) {
        // The target call gives null when the function holds another kind of callable, and the
        // pointer check spares a filter that a different actor has put in. The result points into
        // the component's own copy, so clearing it there reaches the filter that will be asked.
        if (auto* filter = draggable->filterFunctionForThisObjectToBePlacedOnThings.target<PlacedOnThingsFilter>();
            filter && filter->actor == this)
            filter->actor = nullptr;
        if (auto* filter = draggable->filterFunctionForObjectsToBePlacedOnThis.target<PlacedOnThisFilter>();
            filter && filter->actor == this)
            filter->actor = nullptr;
    }
    // An actor destroyed while grabbed gets no further update to take it out of the collection, so
    // it is removed here.
    if (Base2DActorCollection* dragging = _draggingActors.Get()) dragging->Remove(this);
    // A grabbed loop would otherwise play on for good, and a movement would never settle.
    if (draggedAudioSource) SoundManager::ReturnAudioSource(draggedAudioSource);
    CancelAllTweens();
    Actor::OnDestroy();
}

// Drag events

namespace {

Engine::Vector3 CurrentPointer() {
    const Engine::Vector3 mouse = Engine::Input::MousePosition();
    return {mouse.x, mouse.y, 0};
}

} // namespace

// Tells whether an event concerns this actor's own component, with a side effect: if the component
// belongs to an object this actor hangs under, its shadow is queued for an update. A cup on a
// dragged tray gets false here and its shadow still follows. Handlers must therefore pass events
// from other components in, not filter them out beforehand.
bool Base2DActor::IsOwnEvent(Hoistel* component) {
    Hoistel* own = Draggable();
    if (own && component == own) return true;
    // Another component's step: this actor only follows with its shadow when it rides on it.
    if (component && GetTransform()->IsChildOf(component->GetTransform())) UpdateShadow();
    return false;
}

void Base2DActor::UpdateShadow() {
    if (DraggableActorShadowComponent* shadow = _shadow.Get()) shadow->QueueManageShadow();
}

void Base2DActor::OnTouched() {
    if (SoundSet* sounds = touchSounds.Get()) SoundManager::PlaySound(sounds);
}

void Base2DActor::OnGrabbedChanged() { UpdateSortingLayers(std::nullopt, true); }

// Covers two cases: when an actor held by this one is grabbed, this one only lets go of it; when
// its own component is grabbed, it leaves whatever holds it and starts to follow the finger.
void Base2DActor::OnGrabbed(const IGrabbedEventData& data) {
    Hoistel* grabbed = data.GrabbedComponent();
    Base2DActor* grabbedActor = grabbed ? grabbed->Actor() : nullptr;
    if (grabbedActor && grabbedActor != this &&
        std::any_of(_heldActors.begin(), _heldActors.end(), [grabbedActor](const auto& held) { return held.Get() == grabbedActor; })) {
        EndHold(grabbedActor);
        return;
    }
    Hoistel* own = Draggable();
    if (!own || grabbed != own) return;

    const Engine::Vector3 at = GetTransform()->Position();
    // Set to the present position before position updates are switched on, so that a value left
    // from an earlier drag does not pull the actor away.
    own->SetDesiredPosition({at.x, at.y});
    own->SetPositionUpdatesEnabled(true);
    own->SetGrabbed(true);
    shouldBeAdjustingScale = true;

    // Each possible holder is told to let go before the actor clears its own reference to it.
    if (Draggable2DCharacter* character = HoldingCharacter()) {
        character->Drop(this);
        SetHoldingCharacter(nullptr);
    }
    if (IHoldObject* holder = HoldingObject()) {
        holder->EndHold(this);
        SetHoldingObject(nullptr);
    }
    if (Vehicle* vehicle = HoldingVehicle()) {
        vehicle->Drop(this);
        NotifyDroppedFromVehicle(vehicle);
        SetHoldingVehicle(nullptr);
    }
    // A running fall or movement stops: nothing pulls the actor while the finger holds it.
    CancelAllTweens();
    if (Area* area = CurrentArea()) Reparent(GetTransform(), area->GetTransform());
    own->CreateDragPlane();
    if (SoundSet* sounds = pickedUpSounds.Get()) SoundManager::PlaySound(sounds);
    Engine::Haptics::Play(Engine::HapticKind::MediumImpact);
}

// Takes one drag step: position, grab timers, hover, then rotation. Without a camera or a hit on
// the drag plane the desired position stays as it was, but the later parts still run.
void Base2DActor::OnDragged(const IDraggedEventData& data) {
    Hoistel* dragged = data.DraggedComponent();
    if (!IsOwnEvent(dragged)) return;
    Hoistel* own = Draggable();

    // The centre, not the origin, follows the finger.
    Studio::Brackwell::Hoistel::Data::HoistelConfig* config = own->Config();
    Engine::Camera* camera = config ? config->Camera() : nullptr;
    float enter = 0;
    if (camera) {
        const Engine::Ray ray = camera->ScreenPointToRay(data.CurrentMousePosition());
        if (own->DragPlane().Raycast(ray, enter)) {
            const Engine::Vector3 p = ray.GetPoint(enter);
            const Engine::Vector2 centre = Center();
            // The offset of the centre from the origin is taken off the point under the finger.
            // For an unrotated actor at scale 1 whose centre lies 0.5 right of and 1 above its
            // origin, a hit at (5, 3) gives a desired position of (4.5, 2).
            const Engine::Vector3 c = GetTransform()->InverseTransformPoint({centre.x, centre.y, 0});
            own->SetDesiredPosition({p.x - c.x, p.y - c.y});
        }
    }

    // Each drag step pushes the time on for the listed components: at 12.0 seconds with a debounce
    // of 0.2 they get 12.2. Without a config they get the present time.
    const float debounceUntil = static_cast<float>(Engine::Time::TimeSinceStart()) + (config ? config->DebounceTime() : 0.0f);
    for (const auto& component : own->MyHoistelComponents())
        if (component) component->SetGrabTimer(debounceUntil);

    // Moving from tray A to tray B ends the hover on A and reports it on B. Staying over B reports
    // it again at each drag step, so an override of ReportHovering must bear repeats. Moving off B
    // onto nothing ends it.
    Base2DActor* target = GetImmediatePlacementOverlapActor();
    Base2DActor* hovered = _IAmHoveringOverThisObject.Get();
    if (target) {
        if (hovered && hovered != target) hovered->ReportHoveringEnded(this);
        target->ReportHovering(this);
    } else if (hovered) {
        hovered->ReportHoveringEnded(this);
    }
    _IAmHoveringOverThisObject = target;

    // The target rotation is chosen in order: the override, then the object underneath if it would
    // take this one, then the default for dragging. A refusal from underneath falls through to the
    // default.
    if (!_matchDropRotationWhileDragging) return;
    if (_overrideDraggingRotationEnabled) {
        SetTargetRotation(Engine::Quaternion::Euler(_overrideDraggingRotation));
        return;
    }
    if (_matchDropRotationOnOverlappedActors && target) {
        // Characters are asked through CanPlace, and the actor is held upright for them. Other
        // objects are asked through their drag component's filter, and the actor takes on their
        // rotation, as over a tilted shelf.
        if (!dynamic_cast<Draggable2DCharacter*>(target)) {
            Hoistel* targetDraggable = target->Draggable();
            if (targetDraggable && targetDraggable->filterFunctionForObjectsToBePlacedOnThis &&
                targetDraggable->filterFunctionForObjectsToBePlacedOnThis(own)) {
                SetTargetRotation(target->GetTransform()->Rotation());
                return;
            }
        } else if (target->CanPlace(this)) {
            SetTargetRotation(Engine::Quaternion::Identity());
            return;
        }
    }
    // The flag remembers a failed search too, so an object without the component is not searched
    // at each drag step. A component added after that search is not noticed.
    if (!_targetDefaultOrientationLookedUp) {
        _targetDefaultOrientation = GetComponent<DraggableDefaultOrientation>();
        _targetDefaultOrientationLookedUp = true;
    }
    const DraggableDefaultOrientation* orientation = _targetDefaultOrientation.Get();
    SetTargetRotation(Engine::Quaternion::Euler(orientation ? orientation->eulerAngles : _defaultRotationWhileDragging));
}

// Ends the hover and the grab first. With something underneath, the actor is then offered to it
// and no fall is tried here; otherwise it straightens and tries to fall.
void Base2DActor::OnReleased(const IReleasedEventData& data) {
    Hoistel* released = data.ReleasedComponent();
    if (!IsOwnEvent(released)) return;
    Hoistel* own = Draggable();
    if (Base2DActor* hovered = _IAmHoveringOverThisObject.Get()) hovered->ReportHoveringEnded(this);
    _IAmHoveringOverThisObject = nullptr;

    own->SetGrabbed(false);
    own->RequiresDepthUpdate = true;
    shouldBeAdjustingScale = true;

    if (Base2DActor* target = GetImmediatePlacementOverlapActor()) {
        Hoistel* targetDraggable = target->Draggable();
        if (!targetDraggable || !targetDraggable->TryPlace(data.MousePosition(), released, false))
            Engine::Debug::LogWarning(
                "[Base2DActor] OnReleased found an immediate actor to place on to, but TryPlace returned false? This "
                "object: " +
                GetGameObject()->GetName() + " ; placement object " + target->GetGameObject()->GetName());
        return;
    }

    // Straightens while it moves.
    SetTargetRotation(Engine::Quaternion::Identity());
    if (!TryStartFall(false)) own->RequiresDepthUpdate = true;
    if (!HoldingVehicle()) own->TryResetTransform(CurrentPointer());
}

// The placed actor drives the hand-over: it takes its new parent, then asks the holder to begin
// the hold. A holder that hears the same event stops at IsOwnEvent, since the placed component is
// not its own.
void Base2DActor::OnPlaced(const IPlacedEventData& data) {
    Hoistel* placed = data.PlacedComponent();
    if (!IsOwnEvent(placed)) return;
    Hoistel* own = Draggable();
    // Characters take objects through their own placement.
    if (HoldingCharacter()) return;
    Hoistel* holding = data.HoldingComponent();
    Base2DActor* holder = holding ? holding->Actor() : nullptr;
    // Asked before the parent is changed, so a holder that blocks children leaves the actor's
    // parent as it was.
    if (holder && holder->BlockChildrenOverride) return;

    own->SetParent(holding ? holding->GetTransform() : nullptr);
    if (!own->MyParentHoistelComponent()) {
        Engine::Debug::LogError("Draggable was set to a null parent. Was the event raised without a PlacementComponent?");
        return;
    }
    if (!holder) {
        Engine::Debug::LogError(
            "Event Data's PlacementComponent did not have a Base2DActor attached. Expected parent draggable component to "
            "have a something inheriting from Base2DActor attached to it.");
        return;
    }
    holder->BeginHold(this, true, data.ImmediatePlacement(), data.MuteSound());
    if (const std::string& name = GetExtras()._graphPlacedEventName; !name.empty())
        Engine::CustomEvent::Trigger(GetGameObject(), name, holding);
}

void Base2DActor::OnReset(const IResetEventData& data) {
    Hoistel* reset = data.ResetComponent();
    if (!IsOwnEvent(reset)) return;
    Hoistel* own = Draggable();
    SetTargetRotation(Engine::Quaternion::Euler(_defaultRotationWhenReset));
    own->SetPositionUpdatesEnabled(true);
    if (ToggleParticlesOnAction)
        if (Engine::ParticleSystem* particles = MetaParticleSystem.Get()) {
            particles->Stop();
            particles->Clear();
        }
    // The shake and the new sorting are for an actor that stays where it is; when a fall starts
    // they are left out.
    if (!TryStartFall(false)) {
        Effect::TriggerEffects(GetGameObject(), "drop_shake", nullptr);
        UpdateSortingLayers(std::nullopt, true);
    }
}

void Base2DActor::OnInSelectionChanged() {
    UpdateSortingLayers(std::nullopt, true);
    Hoistel* own = Draggable();
    const bool inSelection = own && own->IsInSelection();
    // Joining a selection stops running movement. Leaving it lets the actor fall again, but only
    // while its object is active; an inactive one still gets its sorting and its graph event.
    if (inSelection)
        CancelAllTweens();
    else if (GetGameObject()->ActiveInHierarchy())
        TryStartFall(false);
    if (const std::string& name = GetExtras()._graphInSelectionChangedEventName; !name.empty())
        Engine::CustomEvent::Trigger(GetGameObject(), name, inSelection);
}

// Does nothing by default; a subclass overrides it and ReportHoveringEnded to react to an actor
// dragged over it. The end is reported from OnDragged when the target changes and from OnReleased.
void Base2DActor::ReportHovering(Base2DActor* /*hoveringObject*/) {}

void Base2DActor::ReportHoveringEnded(Base2DActor* /*noLongerHoveringObject*/) {}

} // namespace Veltra
