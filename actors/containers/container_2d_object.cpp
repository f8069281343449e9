/*
 * Places the drag components held below a container and decides what may be dropped into it.
 * OnCreate installs FilterDrop in the container's drag component, whose release step asks it
 * before placing anything. When an object is taken, BeginHold first tries a fixed crate place and
 * otherwise moves all the children again, because a place is a ratio that depends on how many
 * there are. RatioOf feeds both the spread along the bottom and the fan angle, so the two agree on
 * order. NotifyStateChanged switches lid objects and contents as the state machine opens or closes
 * the container.
 */
#include "actors/containers/container_2d_object.h"

#include "actors/drag/hoistel.h"
#include "actors/presentation/crate_state_selector.h"
#include "actors/states/actor_state_machine.h"
#include "core/tags/tag_container.h"
#include "core/tags/tag_query.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/math/bounds.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Veltra {

using Engine::Debug;

namespace {

// Empty text counts as blank too, since all_of over nothing is true. Taking unsigned char keeps
// bytes above 127 from reaching isspace as negative values, which it does not allow.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Gives log messages something to print when the component or its object is missing.
std::string NameOf(const Engine::Component* component) {
    return component && component->GetGameObject() ? component->GetGameObject()->GetName() : std::string("none");
}

// The world bounds of every 2D collider on and below the child; false when it has none.
bool ColliderBounds(const Base2DActor::Hoistel* child, Engine::Bounds& bounds) {
    std::vector<Engine::Collider2D*> colliders;
    child->GetGameObject()->GetComponentsInChildren(colliders);
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        const Engine::Bounds each = colliders[i]->Bounds();
        // The first box starts the union. Growing a default box instead would pull that box into
        // the result. With no colliders `bounds` is left as the caller had it.
        if (i == 0)
            bounds = each;
        else
            bounds.Encapsulate(each);
    }
    return !colliders.empty();
}

} // namespace

// Five children sit at 0, 0.25, 0.5, 0.75 and 1. A lone child goes in the middle, which also keeps
// the division below from having a zero divisor.
float Container2DObject::GetChildPositionRatioByIndex(int actualIndexOfChild, int numberOfChildren) {
    if (numberOfChildren == 1) return 0.5f;
    if (actualIndexOfChild == 0) return 0;
    if (actualIndexOfChild + 1 == numberOfChildren) return 1;
    return static_cast<float>(actualIndexOfChild) / static_cast<float>(numberOfChildren - 1);
}

void Container2DObject::OnCreate() {
    Draggable2DObject::OnCreate();
    if (Hoistel* draggable = Draggable()) {
        // The filter is stored in the drag component, so it holds the container weakly: once the
        // container is gone, every candidate is refused instead of reaching a dead object.
        Engine::Weak<Container2DObject> self = this;
        draggable->filterFunctionForObjectsToBePlacedOnThis = [self](Hoistel* candidate) {
            return self && self->FilterDrop(candidate);
        };
    }
}

// The open test comes first and fails closed: a missing id, machine or state refuses the drop. The
// tag query comes second and fails open: without a query, or for a candidate without an actor, the
// drop is accepted.
bool Container2DObject::FilterDrop(Hoistel* draggable) {
    if (_onlyAllowPlacementsWhenOpen) {
        const std::string closed = _closedStateID.Value();
        if (IsBlank(closed)) {
            Debug::LogWarning("[Container2DObject] This object only allows placement while open, but closed state id is "
                              "not defined.");
            return false;
        }
        const ActorStateMachine* machine = StateMachine();
        const StateMachines::State* current = machine ? machine->CurrentState() : nullptr;
        if (!current) {
            Debug::LogWarning("[Container2DObject] This object only allows placement while open, but there is no state "
                              "machine or current state to evaluate from.");
            return false;
        }
        // Only the closed state refuses, so a state that is neither open nor closed still lets
        // things in.
        if (current->ID() == closed) return false;
    }
    const Tags::TagQuery* query = _tagQueryForObjectsToPlaceOnToThis.Get();
    if (!query) return true;
    Base2DActor* actor = draggable ? draggable->GetComponent<Base2DActor>() : nullptr;
    if (!actor) return true;
    return query->Match(actor->GetTagContainer());
}

void Container2DObject::NotifyStateChanged() {
    Draggable2DObject::NotifyStateChanged();
    const std::string open = _openStateID.Value();
    const std::string closed = _closedStateID.Value();
    // Both ids are needed to tell the states apart. A container without them keeps its objects as
    // they are.
    if (open.empty() || closed.empty()) return;
    // Everything goes off before one list goes on, so an object that stands in both lists ends up
    // shown, and a third state shows neither lid.
    for (const auto* objects : {&_openStateObjects, &_closedStateObjects})
        for (const auto& object : *objects)
            if (object) object->SetActive(false);
    const ActorStateMachine* machine = StateMachine();
    const StateMachines::State* current = machine ? machine->CurrentState() : nullptr;
    // In any other state the contents keep whatever visibility they had.
    if (!current || (current->ID() != open && current->ID() != closed)) return;
    const bool isOpen = current->ID() == open;
    for (const auto& object : isOpen ? _openStateObjects : _closedStateObjects)
        if (object) object->SetActive(true);
    // The contents are there while open and gone while closed, hidden ones included.
    Hoistel* own = Draggable();
    if (!own) return;
    _childDraggables.clear();
    // Inactive components must be found as well, or contents hidden by closing could not be shown
    // again on opening.
    own->GetGameObject()->GetComponentsInChildren(_childDraggables, true);
    // The container's own component is among those found. Switching it off would hide the
    // container along with its contents.
    for (Hoistel* child : _childDraggables)
        if (child != own) child->GetGameObject()->SetActive(isOpen);
}

void Container2DObject::BeginHold(Base2DActor* toHold, bool adjustRotation, bool moveImmediately, bool muteSound) {
    Draggable2DObject::BeginHold(toHold, adjustRotation, moveImmediately, muteSound);
    if (!toHold) return;
    const Tags::TagContainer* tags = GetTagContainer();
    // A crate that has no place to give falls through to the ordinary layout below.
    if (tags && tags->HasTag(CrateTagString) && TakeCratePlace(toHold, moveImmediately)) return;

    Hoistel* own = Draggable();
    if (!own) return;
    // Every place depends on how many children there are: all of them move.
    const std::vector<Engine::Weak<Hoistel>> children = own->MyChildHoistelComponents();
    // Adding one child shifts every angle of the fan, so all of them are turned, not just the
    // newcomer.
    if (adjustRotation && _fanOutHeldItemsEqually)
        for (const auto& child : children)
            if (child) child->GetTransform()->SetLocalRotation(Engine::Quaternion::Euler(GetLocalRotationForChild(child.Get())));
    // This runs over a copy of the list, because the component's own list is thrown away when the
    // hierarchy caches are refreshed. Children destroyed meanwhile show up as null and are
    // skipped.
    for (const auto& child : children) {
        Base2DActor* actor = child ? child->Actor() : nullptr;
        if (!actor) continue;
        Engine::Vector3 position;
        Engine::Quaternion rotation;
        GetHeldObjectParameters(actor, position, rotation, adjustRotation);
        ApplyHeldObjectParameters(actor, position, rotation, adjustRotation, moveImmediately);
    }
}

// Every false return comes before the held object is changed, so the caller can still lay it out
// in the ordinary way.
bool Container2DObject::TakeCratePlace(Base2DActor* toHold, bool moveImmediately) {
    const CrateStateSelector* selector = CrateStateSelection.GetComponent(toHold->GetGameObject());
    if (!selector) return false;
    Engine::Physics2D::SyncTransforms();
    Engine::Transform* held = toHold->GetTransform();
    // The place it already occupies, else a free one; none when the crate is full.
    std::optional<CrateStateSelector::CrateState> state = selector->GetExistingState(held);
    if (!state) state = selector->GetRandomState(GetTransform());
    if (!state) return false;
    const Engine::Quaternion turn = Engine::Quaternion::Euler(0, 0, state->ZRotationFloat());
    toHold->SetTargetRotation(turn);
    toHold->SetShouldBeAdjustingRotation(true);
    // The target rotation alone leaves the turn for later; an immediate placement must also show
    // it now.
    if (moveImmediately) held->SetLocalRotation(turn);
    if (Hoistel* draggable = toHold->Draggable()) {
        // The place is given in the crate's local space, while the desired position of a drag
        // component is in world space.
        const Engine::Vector2 local = state->PositionFloat();
        const Engine::Vector3 world = GetTransform()->TransformPoint({local.x, local.y, 0});
        draggable->SetDesiredPosition({world.x, world.y});
        // This flag lets UpdatePosition slide the piece even when its position updates are off. An
        // immediate move clears it again, so nothing slides afterwards.
        draggable->MovingToSnapSurface = true;
        if (moveImmediately) draggable->ImmediatelyUpdatePosition(draggable->DesiredPosition());
    }
    Engine::Vector3 scale = held->LocalScale();
    // Taking the absolute value first makes repeated placement harmless: a width of -2 becomes 2
    // when not flipped and stays -2 when flipped.
    scale.x = std::abs(scale.x) * (state->Flipped ? -1.0f : 1.0f);
    held->SetLocalScale(scale);
    return true;
}

float Container2DObject::RatioOf(Hoistel* childDraggable) {
    Hoistel* own = Draggable();
    const int count = own ? static_cast<int>(own->MyChildHoistelComponents().size()) : 0;
    const bool isChild = childDraggable && childDraggable->GetTransform()->IsChildOf(GetTransform());
    int index = count; // a newcomer goes last
    if (isChild) {
        index = own->GetChildIndex(childDraggable);
        if (index == -1)
            Debug::LogError("[Container2DObject] Draggable " + NameOf(childDraggable) + " is a child of this transform " +
                            GetGameObject()->GetName() + ", but isn't in the list of MyChildHoistelComponents.");
    }
    // A newcomer is counted as if already inside. With three children held it would be index 3 of
    // 4 places and get ratio 1.
    const int places = isChild ? count : count + 1;
    float ratio;
    if (places == 1)
        ratio = 0.5f;
    else if (index == 0)
        ratio = 0;
    else if ((isChild && index + 1 == count) || (!isChild && index == count))
        ratio = 1;
    else
        ratio = static_cast<float>(index) / static_cast<float>(places - 1);
    // A child missing from the list has index -1. Among four children that gives -1/3, which is
    // brought back to 0.
    return std::clamp(ratio, 0.0f, 1.0f);
}

Engine::Vector2 Container2DObject::GetLocalPositionForChild(Hoistel* childDraggable) {
    Engine::Transform* own = GetTransform();
    const Engine::Collider2D* snap = _dropSnapCollider.Get();
    if (!childDraggable) return {0, 0};
    const Engine::Vector3 childAt = childDraggable->GetTransform()->Position();
    // Without a snap collider there is nothing to align to, so the child stays where it is,
    // expressed in the container's space.
    if (!snap) {
        const Engine::Vector3 local = own->InverseTransformPoint(childAt);
        return {local.x, local.y};
    }
    switch (_alignmentType) {
    case ContainedObjectAlignmentType::None: return Draggable2DObject::GetLocalPositionForChild(childDraggable);
    case ContainedObjectAlignmentType::Center: {
        Engine::Bounds bounds;
        if (!ColliderBounds(childDraggable, bounds)) {
            Debug::LogWarning("[Container2DObject] When considering placing child " + NameOf(childDraggable) +
                              " under this transform " + GetGameObject()->GetName() +
                              ", there were no colliders detected on the child.");
            bounds = Engine::Bounds();
        }
        // The offset from collider centre to pivot puts the colliders, not the pivot, on the
        // origin: a pivot at x 5 with its box centred at 5.5 gives -0.5.
        return {childAt.x - bounds.center.x, childAt.y - bounds.center.y};
    }
    case ContainedObjectAlignmentType::Bottom: {
        // The box starts as a point at the pivot, so it covers the pivot even if the colliders lie
        // beside it, and has no width when there are none.
        Engine::Bounds child(childAt, {0, 0, 0});
        Engine::Bounds colliders;
        if (ColliderBounds(childDraggable, colliders)) child.Encapsulate(colliders);
        const Engine::Bounds surface = snap->Bounds();
        const float halfWidth = child.extents.x;
        // Both ends are drawn in by half the child's width. On a surface from 0 to 10, with the
        // container unscaled at the origin, a half-width of 1 leaves 1 to 9, and ratio 0.5 gives
        // 5.
        const float left = own->InverseTransformPoint({surface.Min().x + halfWidth, 0, 0}).x;
        const float right = own->InverseTransformPoint({surface.Max().x - halfWidth, 0, 0}).x;
        const float ratio = RatioOf(childDraggable);
        const Engine::Vector3 place = own->TransformPoint(
            {left + (right - left) * ratio, (surface.Max().y - surface.Min().y) / 2 + child.extents.y, 0});
        // Kept on the surface, inset by the child's own half-width.
        const Engine::Vector2 onSurface = snap->ClosestPoint({place.x, place.y});
        const Engine::Vector3 local = own->InverseTransformPoint({onSurface.x, onSurface.y, 0});
        return {local.x, local.y};
    }
    }
    return {0, 0};
}

Engine::Vector3 Container2DObject::GetLocalRotationForChild(Hoistel* childDraggable) {
    if (!_fanOutHeldItemsEqually) {
        if (_dropSnapCollider) return _dropRotationOffset;
        Engine::Vector3 angles = childDraggable ? childDraggable->GetTransform()->LocalEulerAngles() : Engine::Vector3(0, 0, 0);
        // fmod keeps the sign, so negative results need a full turn added: 450 becomes 90, and -90
        // becomes 270.
        for (float* angle : {&angles.x, &angles.y, &angles.z}) {
            *angle = std::fmod(*angle, 360.0f);
            if (*angle < 0) *angle += 360.0f;
        }
        return angles;
    }
    const float ratio = RatioOf(childDraggable);
    // The factor 2 * ratio - 1 runs from -1 to 1. With a total of 30, three children turn by -30,
    // 0 and 30, and a lone child at ratio 0.5 does not turn.
    return {_dropRotationOffset.x, _dropRotationOffset.y, _dropRotationOffset.z + _fanOutDegreesTotal * (2 * ratio - 1)};
}

} // namespace Veltra
