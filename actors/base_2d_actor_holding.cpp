// Holding and stacking of Base2DActor: who holds whom, where a held child sits, which actors may
// be placed on which, and the limits of a stack.
#include "actors/base_2d_actor.h"

#include "actors/animals/draggable_2d_animal.h"
#include "actors/characters/draggable_2d_character.h"
#include "actors/drag/hoistel.h"
#include "actors/vehicles/vehicle.h"
#include "core/tags/tag_container.h"
#include "core/tags/tag_query.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/scripting/custom_event.h"
#include "flow/areas/area.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace Veltra {

namespace {

// Scratch lists of the overlap queries, which run on every drag step; main thread only.
std::vector<Engine::Collider2D*>& ScratchColliders() {
    static std::vector<Engine::Collider2D*> colliders;
    // The cleared list is one shared vector, so a second call while an earlier result is still
    // being read empties it under the reader. A caller should be done with it before anything that
    // may run the query again.
    colliders.clear();
    return colliders;
}

std::vector<Engine::RaycastHit2D>& ScratchHits() {
    static std::vector<Engine::RaycastHit2D> hits;
    hits.clear();
    return hits;
}

// Ray hits past this number are ignored, in the order the raycast delivered them.
constexpr std::size_t kMaxPlacementRayHits = 100;

// These are the two kinds of surface that GetImmediatePlacementOverlapActor can hand back as a new
// holder; other surfaces end its search without one.
bool CarriesDriversOrLoads(const Base2DActor* actor) {
    return dynamic_cast<const Draggable2DCharacter*>(actor) || dynamic_cast<const Vehicle*>(actor);
}

// Counts the actor components that sit directly on this object, leaving out destroyed ones that
// are still in the component list.
int CountActorsOn(const Engine::GameObject* object) {
    int count = 0;
    for (const auto& component : object->Components())
        if (dynamic_cast<const Base2DActor*>(component.get()) && !component->IsDestroyed()) ++count;
    return count;
}

// Counts `from` itself and all its ancestors. An inactive object adds nothing, but the climb goes
// on past it; a null start gives 0.
int CountActorsUpward(const Engine::Transform* from) {
    int count = 0;
    for (const Engine::Transform* t = from; t; t = t->Parent())
        if (t->GetGameObject()->ActiveInHierarchy()) count += CountActorsOn(t->GetGameObject());
    return count;
}

// Counts `from` and everything beneath it, and leaves out a whole branch as soon as its top is
// inactive. Unlike the upward count it dereferences `from` at once, so null is not allowed.
int CountActorsDownward(const Engine::Transform* from) {
    if (!from->GetGameObject()->ActiveInHierarchy()) return 0;
    int count = CountActorsOn(from->GetGameObject());
    for (int i = 0; i < from->ChildCount(); ++i) count += CountActorsDownward(from->GetChild(i));
    return count;
}

// The pile size comes from the drag component's child list, with emptied entries skipped. An actor
// without a drag component counts as carrying nothing.
int CountBelow(Base2DActor* actor) {
    Base2DActor::Hoistel* draggable = actor->Draggable();
    if (!draggable) return 0;
    int count = 0;
    for (const auto& component : draggable->MyChildHoistelComponents())
        if (component) ++count;
    return count;
}

// Walks the first actor of each level below `actor` for one with room in its own stack.
Base2DActor* FindStackSpace(Base2DActor* actor, std::int32_t depth, std::int32_t maxDepth) {
    // The starting actor is not tested itself, as the caller has already found it full. With depth
    // 3 and maxDepth 5, two levels are tried: after the first full one depth is 4, after the
    // second it is 5 and the walk gives up.
    Base2DActor* current = actor;
    while (current) {
        Base2DActor* next = nullptr;
        if (Base2DActor::Hoistel* draggable = current->Draggable())
            for (const auto& component : draggable->MyChildHoistelComponents())
                if (component && component->Actor()) {
                    next = component->Actor();
                    break;
                }
        if (!next) return nullptr;
        // Room is judged by the lower actor's own limit, not by that of the actor the walk began
        // from.
        if (CountBelow(next) < next->MaxStackSize()) return next;
        current = next;
        ++depth;
        if (maxDepth > 0 && depth >= maxDepth) return nullptr;
    }
    return nullptr;
}

} // namespace

// Parent changes in this file's hold and drop steps go through here so that the shared cache
// number moves with them. It is left alone when the parent stays the same, so repeated calls do
// not invalidate anything.
void Base2DActor::Reparent(Engine::Transform* transform, Engine::Transform* parent) {
    if (!transform || transform->Parent() == parent) return;
    transform->SetParent(parent, true);
    ++Hoistel::CacheNumber;
}

// Holder references

Base2DActor::HolderLinks& Base2DActor::EditHolderLinks() {
    // The links are allocated on first write. Readers must therefore accept a null _holderLinks,
    // which stands for an actor with no holder.
    if (!_holderLinks) _holderLinks = std::make_unique<HolderLinks>();
    return *_holderLinks;
}

Draggable2DCharacter* Base2DActor::HoldingCharacter() const {
    return _holderLinks ? _holderLinks->_holdingCharacter.Get() : nullptr;
}

void Base2DActor::SetHoldingCharacter(Draggable2DCharacter* character) {
    // Setting the present holder again raises nothing. It also means that clearing an actor
    // without links stops here and does not allocate them.
    if (character == HoldingCharacter()) return;
    // Stored before the events go out, so a listener that asks HoldingCharacter() already gets the
    // new value. A null character is announced too, as the end of the hold.
    EditHolderLinks()._holdingCharacter = character;
    if (Engine::ObjectGameEvent* changed = GetExtras()._onHoldingCharacterChanged.Get())
        changed->Raise(static_cast<Engine::Object*>(character), this);
    if (const std::string& name = GetExtras()._graphHoldingCharacterChangedEventName; !name.empty())
        Engine::CustomEvent::Trigger(GetGameObject(), name, character);
}

Vehicle* Base2DActor::HoldingVehicle() const { return _holderLinks ? _holderLinks->_holdingVehicle.Get() : nullptr; }

void Base2DActor::SetHoldingVehicle(Vehicle* vehicle) {
    // Works like SetHoldingCharacter, with the same early exit and store-then-raise order, but has
    // no graph event to trigger.
    if (vehicle == HoldingVehicle()) return;
    EditHolderLinks()._holdingVehicle = vehicle;
    if (Engine::ObjectGameEvent* changed = GetExtras()._onHoldingVehicleChanged.Get())
        changed->Raise(static_cast<Engine::Object*>(vehicle), this);
}

IHoldObject* Base2DActor::HoldingObject() const {
    // The interface pointer is a plain one and cannot tell when its object goes, so it is handed
    // out only while the life reference beside it still holds. The two fields must be written
    // together.
    return _holderLinks && _holderLinks->_holdingStorageObjectLife ? _holderLinks->_holdingStorageObject : nullptr;
}

void Base2DActor::SetHoldingObject(IHoldObject* holder) {
    if (holder == HoldingObject()) return;
    // A holder that is not an engine object could not be seen going: it is not kept.
    HolderLinks& links = EditHolderLinks();
    // The cast of a null holder is null as well, so SetHoldingObject(nullptr) clears both fields
    // through the same two lines.
    links._holdingStorageObjectLife = dynamic_cast<Engine::Object*>(holder);
    links._holdingStorageObject = links._holdingStorageObjectLife ? holder : nullptr;
}

void Base2DActor::ForgetHeld(const Base2DActor* actor) {
    // Takes out all entries for this actor, however often it was added, and uses the pass to drop
    // entries whose actor no longer exists.
    std::erase_if(_heldActors, [actor](const Engine::Weak<Base2DActor>& held) { return !held || held.Get() == actor; });
}

// Queries

bool Base2DActor::ShouldHoldChildren() { return !BlockChildrenOverride && DropSnapCollider(); }

bool Base2DActor::CanHaveObjectPlacedOnToThis() {
    // Without a query, without a tag container in it, or with an empty container, the surface
    // accepts nothing; a missing setting is a refusal, not a free pass.
    const Tags::TagQuery* query = _tagQueryForObjectsToPlaceOnToThis.Get();
    const Tags::TagContainer* tags = query ? query->queryTags.Get() : nullptr;
    return tags && tags->TagCount() > 0;
}

bool Base2DActor::FilterForThisObjectToBePlacedOnThings(Hoistel* target) {
    // An actor in the hands of a character or on a vehicle may not be placed elsewhere until that
    // reference is cleared.
    if (HoldingCharacter() || HoldingVehicle() || !target) return false;
    const auto* actor = target->GetComponent<Actor>();
    if (!actor) return false;
    if (dynamic_cast<const Draggable2DCharacter*>(actor) || dynamic_cast<const Vehicle*>(actor) ||
        dynamic_cast<const Draggable2DAnimal*>(actor))
        return false;
    // A target inside this actor's own hierarchy is refused, since placing the actor there would
    // make it its own ancestor.
    return !target->GetTransform()->IsChildOf(GetTransform());
}

bool Base2DActor::FilterForObjectsToBePlacedOnToThis(Hoistel* candidate) {
    if (!candidate || !CanHaveObjectPlacedOnToThis()) return false;
    const Tags::TagQuery* query = _tagQueryForObjectsToPlaceOnToThis.Get();
    if (!query) return false;
    auto* actor = candidate->GetComponent<Base2DActor>();
    if (!actor) {
        Engine::Debug::LogError("[Base2DActor] Considered draggable " + candidate->GetGameObject()->GetName() +
                                " does not have a Base2DActor component");
        return false;
    }
    // The tags are taken from the candidate's Base2DActor, which is why a candidate without one is
    // reported and turned down above.
    return query->Match(actor->GetTagContainer());
}

// Both sides have a say: first the object's filter is asked about this surface, then this
// surface's filter about the object. A side without a filter agrees, but a surface without a snap
// collider refuses before either is asked.
bool Base2DActor::CanPlace(Base2DActor* objectToConsiderHolding) {
    if (!objectToConsiderHolding || !DropSnapCollider()) return false;
    Hoistel* mine = Draggable();
    Hoistel* theirs = objectToConsiderHolding->Draggable();
    if (theirs && theirs->filterFunctionForThisObjectToBePlacedOnThings &&
        !theirs->filterFunctionForThisObjectToBePlacedOnThings(mine))
        return false;
    if (mine && mine->filterFunctionForObjectsToBePlacedOnThis) return mine->filterFunctionForObjectsToBePlacedOnThis(theirs);
    return true;
}

// Height of the whole tower if this actor were put on the candidate: the actors above the
// candidate in the hierarchy, the candidate itself as the 1, and this actor with all it carries. A
// candidate lying on one actor, and this actor carrying two, give 1 + 3 + 1 = 5.
std::int32_t Base2DActor::StackDepthWith(Base2DActor* candidate) {
    const Engine::Transform* parent = candidate->GetTransform()->Parent();
    return (parent ? CountActorsUpward(parent) : 0) + CountActorsDownward(GetTransform()) + 1;
}

bool Base2DActor::HasRoomFor(Base2DActor* candidate) {
    // A stack size below 1 switches the limits off, the depth limit included.
    // GetImmediatePlacementOverlapActor spells out the same test because it needs the depth
    // afterwards, so the two must be changed together.
    if (candidate->_maxStackSize < 1) return true;
    const std::int32_t depth = candidate->_maxTotalStackDepth >= 1 ? StackDepthWith(candidate) : 0;
    return CountBelow(candidate) < candidate->_maxStackSize && depth < candidate->_maxTotalStackDepth;
}

// How far above this actor a surface's slot may lie and still catch it. A positive value on the
// surface wins over this actor's own configuration; with neither, the reach is 0 and the slot must
// not be higher than the actor.
float Base2DActor::ReachOf(const Base2DActor* surface) const {
    if (surface->_overrideMaximumUpwardsDropDistance > 0) return surface->_overrideMaximumUpwardsDropDistance;
    const Hoistel* own = _draggable.Get();
    const auto* config = own ? own->Config() : nullptr;
    return config ? config->MaxUpwardsDropDistance() : 0;
}

// Looks for a character, a vehicle or an actor in their pile to put this actor on. A null result
// covers both nothing found and an ordinary surface that is to take the actor by its fall.
Base2DActor* Base2DActor::GetImmediatePlacementOverlapActor() {
    Hoistel* own = Draggable();
    const auto* config = own ? own->Config() : nullptr;
    if (!config) return nullptr;
    Engine::ContactFilter2D filter;
    filter.SetLayerMask(config->PlacementMask());
    filter.useTriggers = true;
    // Brings moved transforms into the physics world first; otherwise the query would test
    // colliders where they were before the latest drag step.
    Engine::Physics2D::SyncTransforms();

    std::vector<Engine::Collider2D*>& colliders = ScratchColliders();
    // A probe collider replaces the overlap test with a downward cast, so surfaces below the actor
    // are found without touching it. With neither probe nor body the list stays empty and the
    // result is null.
    if (Engine::Collider2D* probe = GetExtras()._overridePlacementCollider.Get()) {
        std::vector<Engine::RaycastHit2D>& hits = ScratchHits();
        probe->Raycast(Engine::Vector2::Down(), filter, hits);
        for (std::size_t i = 0; i < hits.size() && i < kMaxPlacementRayHits; ++i) colliders.push_back(hits[i].collider);
    } else if (Engine::Rigidbody2D* body = Rigidbody()) {
        body->OverlapCollider(filter, colliders);
    }

    // The lowest surface first; equal tops keep the order the colliders came in, told apart by
    // their index (a small step added to the top is lost in a float's rounding far up).
    struct Candidate {
        // World height of the top of the snap collider; the sort puts small values first.
        float key;
        std::size_t index;
        Base2DActor* actor;
    };
    static std::vector<Candidate> candidates;
    candidates.clear();
    for (Engine::Collider2D* collider : colliders) {
        if (!collider) continue;
        Engine::Rigidbody2D* body = collider->AttachedRigidbody();
        // A collider that belongs to a rigidbody is resolved to the body's object, so colliders on
        // child objects lead to the actor that owns the body.
        auto* candidate = (body ? body->GetGameObject() : collider->GetGameObject())->GetComponent<Base2DActor>();
        if (!candidate || candidate->BlockChildrenOverride || !candidate->CanPlace(this)) continue;
        const Engine::Collider2D* snap = candidate->DropSnapCollider();
        const float top = snap ? snap->Bounds().Max().y : 0.0f;
        // A NaN key would break the strict ordering std::sort relies on, so a top that is not
        // finite is entered as 0. The size before the insertion is the entry's arrival index.
        candidates.push_back({std::isfinite(top) ? top : 0.0f, candidates.size(), candidate});
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.key != b.key ? a.key < b.key : a.index < b.index;
    });

    const float ownY = GetTransform()->Position().y;
    for (const Candidate& entry : candidates) {
        Base2DActor* candidate = entry.actor;
        if (CarriesDriversOrLoads(candidate)) {
            // No stack limit: the lowest such holder takes the actor without its depth being
            // worked out.
            if (candidate->_maxStackSize < 1) return candidate;
            const std::int32_t depth = candidate->_maxTotalStackDepth >= 1 ? StackDepthWith(candidate) : 0;
            if (CountBelow(candidate) < candidate->_maxStackSize && depth < candidate->_maxTotalStackDepth) return candidate;
            // At the depth limit a place further down the pile cannot help, since it would be
            // deeper still; the next surface is tried instead.
            if (depth >= candidate->_maxTotalStackDepth) continue;
            if (Base2DActor* space = FindStackSpace(candidate, depth, candidate->_maxTotalStackDepth)) return space;
            continue;
        }
        // Any other surface takes the actor by its fall, when its slot is within reach.
        const Engine::Vector2 slot = candidate->GetLocalPositionForChild(own);
        // The slot is local to the surface, so it is turned into a world height before being
        // compared with the actor's own.
        const float slotY = candidate->GetTransform()->TransformPoint({slot.x, slot.y, 0}).y;
        // With the actor at height 2 and a reach of 0.5, a slot at 2.4 qualifies and one at 2.6 is
        // passed over.
        if (slotY > ownY + ReachOf(candidate)) continue;
        // This ends the search: a character or vehicle higher up in the sorted list is not
        // considered once a lower ordinary surface is within reach.
        return nullptr;
    }
    return nullptr;
}

Base2DActor* Base2DActor::FindDeepestChildMatchingQuery(const Tags::TagQuery* tagQuery) {
    if (!tagQuery) return nullptr;
    // This actor is the fallback at depth 0, so a matching child, whose depth is at least 1,
    // replaces it.
    Base2DActor* best = tagQuery->Match(GetTagContainer()) ? this : nullptr;
    int bestDepth = 0;
    Hoistel* own = Draggable();
    if (!own) return best;
    for (const auto& component : own->MyChildHoistelComponents()) {
        Base2DActor* actor = component ? component->Actor() : nullptr;
        if (!actor) continue;
        // Its depth counts the actors it rides on, up to this one.
        int depth = 1;
        // If this actor carries A and A carries B, the walk from B meets A, raising the depth to
        // 2, and then stops at this actor. Links without an actor are stepped over uncounted.
        for (Hoistel* above = component->MyParentHoistelComponent(); above && above != own;
             above = above->MyParentHoistelComponent())
            if (above->Actor()) ++depth;
        // The strict comparison keeps the first match found among children of equal depth.
        if (depth > bestDepth && tagQuery->Match(actor->GetTagContainer())) {
            best = actor;
            bestDepth = depth;
        }
    }
    return best;
}

// Placement of a child

std::optional<Engine::Vector2> Base2DActor::FixedChildPosition(const Hoistel* childDraggable, bool forAChild) {
    // Answers the cases that need no closest-point search. An empty result guarantees that the
    // snap collider exists, and both callers dereference it on that promise; a new path returning
    // nullopt must keep it.
    const Engine::Collider2D* snap = DropSnapCollider();
    Engine::Transform* own = GetTransform();
    if (_alwaysCenterHeldItem) {
        if (!snap) return Engine::Vector2(0, 0);
        const Engine::Vector3 local = own->InverseTransformPoint(snap->GetTransform()->Position());
        return Engine::Vector2(local.x, local.y);
    }
    if (snap) return std::nullopt;
    const std::string asker =
        forAChild ? " by " + (childDraggable ? childDraggable->GetGameObject()->GetName() : std::string("none")) : "";
    Engine::Debug::LogWarning("[Base2DActor] A surface named " + GetGameObject()->GetName() +
                              " without a DropSnapCollider had local position for child requested" + asker +
                              ", but that cannot be calculated without an appropriate collider assigned.");
    const Engine::Vector2 centre = Center();
    const Engine::Vector3 local = own->InverseTransformPoint({centre.x, centre.y, 0});
    return Engine::Vector2(local.x, local.y);
}

Engine::Vector2 Base2DActor::GetLocalPositionForChild(Hoistel* childDraggable) {
    // A fixed place is returned as it is, without the height spacing below, so centred children
    // may share one position.
    if (const auto fixed = FixedChildPosition(childDraggable, true)) return *fixed;
    const Engine::Collider2D* snap = DropSnapCollider();
    Engine::Transform* own = GetTransform();
    const Engine::Vector2 desired = childDraggable ? childDraggable->DesiredPosition() : Center();
    Engine::Vector2 closest = snap->ClosestPoint(desired);
    const Engine::Bounds bounds = snap->Bounds();
    // Keeps the height within the collider's world bounds before the point is converted to local
    // space.
    closest.y = std::clamp(closest.y, bounds.Min().y, bounds.Max().y);
    const Engine::Vector3 local = own->InverseTransformPoint({closest.x, closest.y, 0});

    // Children on one level never share a height, which keeps their depths apart.
    const Engine::Transform* childTransform = childDraggable ? childDraggable->GetTransform() : nullptr;
    float y = local.y;
    for (int i = 0; i < own->ChildCount(); ++i) {
        const Engine::Transform* sibling = own->GetChild(i);
        if (sibling == childTransform) continue;
        if (std::abs(sibling->LocalPosition().y - y) <= 0.001f) {
            // Lowering the place may run into a sibling that was already passed, so the scan
            // starts over. With siblings at 1.00 and 0.99 and a wanted height of 1.00, it goes to
            // 0.99, then to 0.98, where it is free.
            y -= 0.01f;
            i = -1;
        }
    }
    return {local.x, y};
}

// Takes a world position and returns the nearest local point on the surface. Siblings are not
// looked at, so the result can coincide with a held child, unlike that of
// GetLocalPositionForChild.
Engine::Vector2 Base2DActor::GetLocalPositionByPosition(Engine::Vector2 position) {
    if (const auto fixed = FixedChildPosition(nullptr, false)) return *fixed;
    const Engine::Vector2 closest = DropSnapCollider()->ClosestPoint(position);
    const Engine::Vector3 local = GetTransform()->InverseTransformPoint({closest.x, closest.y, 0});
    return {local.x, local.y};
}

Engine::Vector3 Base2DActor::GetLocalRotationForChild(Hoistel* /*childDraggable*/) { return _dropRotationOffset; }

// Works out where and how the child should sit without placing it; ApplyHeldObjectParameters does
// that. The child must already be under its new parent, because the parent's rotation is part of
// the result.
void Base2DActor::GetHeldObjectParameters(Base2DActor* heldObject, Engine::Vector3& resultLocalPosition,
                                          Engine::Quaternion& resultGlobalRotation, bool adjustRotation) {
    Engine::Transform* held = heldObject->GetTransform();
    Engine::Vector3 angles;
    if (adjustRotation) {
        angles = GetLocalRotationForChild(heldObject->Draggable());
    } else {
        angles = held->LocalEulerAngles();
        // Brings the angles into the range from 0 up to 360: 450 becomes 90, and -90 becomes 270,
        // as fmod keeps the sign and the second step lifts it.
        for (float* angle : {&angles.x, &angles.y, &angles.z}) {
            *angle = std::fmod(*angle, 360.0f);
            if (*angle < 0) *angle += 360.0f;
        }
    }
    const Engine::Transform* parent = held->Parent();
    resultGlobalRotation =
        Engine::Quaternion::Euler(angles) * (parent ? parent->Rotation() : Engine::Quaternion::Identity());

    // Measured as it will sit: the collider's closest point depends on how the child is turned.
    const Engine::Quaternion previous = held->Rotation();
    held->SetRotation(resultGlobalRotation);
    Engine::Physics2D::SyncTransforms();
    const Engine::Vector2 local = GetLocalPositionForChild(heldObject->Draggable());
    resultLocalPosition = {local.x, local.y, 0};
    // The turn was for measuring alone, so the child gets its former rotation back and can still
    // ease towards the target.
    held->SetRotation(previous);
}

void Base2DActor::ApplyHeldObjectParameters(Base2DActor* actor, Engine::Vector3 resultLocalPosition,
                                            Engine::Quaternion resultGlobalRotation, bool adjustRotation,
                                            bool moveImmediately) {
    Hoistel* draggable = actor->Draggable();
    // Without a drag component nothing is applied, the rotation included.
    if (!draggable) return;
    Engine::Transform* parent = actor->GetTransform()->Parent();
    // The place arrives local to the parent, while the drag component works with world positions.
    // The parent read here is the child's current one, so reparenting has to come first.
    const Engine::Vector3 world = parent ? parent->TransformPoint(resultLocalPosition) : resultLocalPosition;
    draggable->SetDesiredPosition({world.x, world.y});
    draggable->RequiresDepthUpdate = true;
    draggable->MovingToSnapSurface = true;
    // Otherwise the child is left to move to the desired position by itself; here it is put there
    // at once.
    if (moveImmediately) draggable->ImmediatelyUpdatePosition(draggable->DesiredPosition());
    if (adjustRotation) {
        actor->SetTargetRotation(resultGlobalRotation);
        if (moveImmediately) actor->GetTransform()->SetRotation(resultGlobalRotation);
    }
    // The place the child returns to is its place on this holder.
    const Engine::Vector2 desired = draggable->DesiredPosition();
    draggable->UpdateCachedTransformHistory(parent, {desired.x, desired.y, 0});
}

// Holding

void Base2DActor::BeginHold(Base2DActor* toHold, bool adjustRotation, bool moveImmediately, bool /*muteSound*/) {
    // Holding itself would make the actor its own parent. A surface with blocked children or no
    // snap collider ignores the request, leaving the child's state untouched.
    if (!toHold || toHold == this || !ShouldHoldChildren()) return;
    Hoistel* childDraggable = toHold->Draggable();
    // Switched off so the child does not move by itself while it is being held; EndHold and
    // NotifyDroppedFromDraggable switch it on again.
    if (childDraggable) childDraggable->SetPositionUpdatesEnabled(false);

    // The stack as it was before this hold: a child already moved under this actor through its
    // drag component (the placed handler does so) is one of the pile and drops nobody.
    int below = 0;
    bool alreadyBelow = false;
    if (Hoistel* own = Draggable())
        for (const auto& component : own->MyChildHoistelComponents())
            if (component) {
                ++below;
                alreadyBelow = alreadyBelow || component.Get() == childDraggable;
            }

    // Must come before the placement below, which reads the child's parent for both position and
    // rotation.
    Reparent(toHold->GetTransform(), GetTransform());
    _heldActors.emplace_back(toHold);
    toHold->SetHoldingObject(this);
    // With a limit of 3 and three children before this hold, 3 + 1 exceeds 3 and the oldest goes.
    // A child counted in the pile already does not enlarge it, so it pushes nobody out.
    if (_maxStackSize > 0 && !alreadyBelow && below >= 1 && below + 1 > _maxStackSize) DropOldestChild();

    if (adjustRotation) toHold->SetTargetRotation(Engine::Quaternion::Euler(_dropRotationOffset));
    // A stationary child keeps the position it has; it gets the parent, the list entry and the
    // target rotation, but is not moved to a slot.
    if (!childDraggable || !childDraggable->isStationery) {
        if (adjustRotation) Engine::Physics2D::SyncTransforms();
        Engine::Vector3 position;
        Engine::Quaternion rotation;
        GetHeldObjectParameters(toHold, position, rotation, adjustRotation);
        ApplyHeldObjectParameters(toHold, position, rotation, adjustRotation, moveImmediately);
    }
    // Raised last, so listeners find the new child listed and placed and any surplus child already
    // dropped.
    RaiseHeldActorsChanged();
}

void Base2DActor::EndHold(Base2DActor* toDrop) {
    if (!toDrop) return;
    // The references are cleared before the reparenting and the events, so code reacting to those
    // no longer finds the actor among the held ones.
    ForgetHeld(toDrop);
    toDrop->SetHoldingObject(nullptr);
    Hoistel* dropped = toDrop->Draggable();
    if (dropped) dropped->SetPositionUpdatesEnabled(true);
    // An actor that was moved to another parent before the hold ended stays there. One still
    // beneath this holder goes to the holder's current area, or to no parent if there is none.
    if (dropped && toDrop->GetTransform()->IsChildOf(GetTransform())) {
        Area* area = CurrentArea();
        dropped->SetParent(area ? area->GetTransform() : nullptr);
    }
    // Needs a drag component on both sides; the general change notice that follows goes out
    // regardless.
    if (Hoistel* own = Draggable(); own && dropped) own->e_OnEndHold().Invoke(dropped);
    RaiseHeldActorsChanged();
}

void Base2DActor::DropOldestChild() {
    Hoistel* own = Draggable();
    if (!own) return;
    // Age is read from list order: the first entry that still exists counts as the oldest.
    Hoistel* oldest = nullptr;
    for (const auto& component : own->MyChildHoistelComponents())
        if (component) {
            oldest = component.Get();
            break;
        }
    if (!oldest) return;
    if (Base2DActor* actor = oldest->Actor())
        actor->NotifyDroppedFromDraggable(this);
    else
        Engine::Debug::LogError("[Base2DActor]  A surface named " + GetGameObject()->GetName() +
                                " cannot drop stacked object " + oldest->GetGameObject()->GetName() +
                                "; it does not have a Base2DActor type to handle dropping when maxStackSize is reached");
}

// Notifications

void Base2DActor::NotifyPlacedOnCharacter(Draggable2DCharacter* character) {
    // Running tweens are stopped first, as one that is still animating the scale could overwrite
    // the value set below.
    CancelAllTweens();
    SetHoldingCharacter(character);
    // A null character clears the reference but leaves the scale as it is.
    if (character) GetTransform()->SetLocalScale(GetExtras()._characterHeldScale);
    UpdateShadow();
}

void Base2DActor::NotifyPlacedOnVehicle(Vehicle* vehicle) {
    CancelAllTweens();
    SetHoldingVehicle(vehicle);
    if (vehicle) GetTransform()->SetLocalScale({1, 1, 1});
}

namespace {

// What a character or a vehicle does to an actor it lets go: it lands under the holder's
// parent at the holder's height, facing right again.
void ReleaseBelow(Base2DActor& actor, Engine::Transform* holder) {
    Engine::Transform* transform = actor.GetTransform();
    // Reparented before anything else is read, because the history entry below stores the new
    // parent. Without a holder the actor keeps its parent and its own height.
    if (holder) Base2DActor::Reparent(transform, holder->Parent());
    const Engine::Vector3 at = transform->Position();
    const float y = holder ? holder->Position().y : at.y;
    if (Base2DActor::Hoistel* draggable = actor.Draggable()) {
        // An actor at (4.3, 2.5) let go by a holder at (4, 1) is sent to (4.3, 1): its own x, the
        // holder's height.
        draggable->SetDesiredPosition({at.x, y});
        draggable->MovingToSnapSurface = true;
        draggable->UpdateCachedTransformHistory(transform->Parent(), {at.x, y, 0});
    }
    actor.SetTargetRotation(Engine::Quaternion::Euler(actor._defaultRotationWhenReset));
    Engine::Vector3 scale = transform->LocalScale();
    // A mirrored actor has a negative x scale; taking the absolute value turns it round and keeps
    // its size.
    scale.x = std::abs(scale.x);
    transform->SetLocalScale(scale);
}

} // namespace

void Base2DActor::NotifyDroppedFromCharacter(Draggable2DCharacter* character) {
    Engine::Debug::Log(GetGameObject()->GetName() + " dropped from character");
    // Cleared before the fall is tried, because FilterForThisObjectToBePlacedOnThings refuses all
    // targets while a holding character is set.
    SetHoldingCharacter(nullptr);
    ReleaseBelow(*this, character ? character->GetTransform() : nullptr);
    TryStartFall(false);
}

void Base2DActor::NotifyDroppedFromVehicle(Vehicle* vehicle) {
    Engine::Debug::Log(GetGameObject()->GetName() + " dropped from vehicle");
    SetHoldingVehicle(nullptr);
    ReleaseBelow(*this, vehicle ? vehicle->GetTransform() : nullptr);
    TryStartFall(false);
}

// Pushes the actor out of a pile: it becomes a sibling of the holder and is sent slightly to the
// side. The history keeps the spot at the holder's height, while the movement aims at a different
// point.
void Base2DActor::NotifyDroppedFromDraggable(Base2DActor* holder) {
    Engine::Transform* transform = GetTransform();
    Engine::Transform* holderTransform = holder ? holder->GetTransform() : nullptr;
    if (holderTransform) Reparent(transform, holderTransform->Parent());
    Hoistel* draggable = Draggable();
    const Engine::Vector3 at = transform->Position();
    const float y = holderTransform ? holderTransform->Position().y : at.y;
    if (draggable) {
        draggable->SetDesiredPosition({at.x, y});
        draggable->MovingToSnapSurface = true;
        draggable->UpdateCachedTransformHistory(transform->Parent(), {at.x, y, 0});
    }
    SetTargetRotation(Engine::Quaternion::Euler(_defaultRotationWhenReset));
    // The offset starts from the actor's own position, not the holder's height. At (2, 3) on a
    // holder at height 1, the history gets (2, 1) and the actor heads for (2.5, 2.9).
    const Engine::Vector3 target = at + Engine::Vector3(0.5f, -0.1f, 0);
    if (draggable) {
        // Replaces the desired position set a few lines above; the history entry made from that
        // one stays.
        draggable->SetDesiredPosition({target.x, target.y});
        draggable->SetPositionUpdatesEnabled(true);
    }
    const Engine::Vector3 from = draggable ? draggable->WorldPosition() : at;
    Engine::Debug::Log(Engine::format("[Base2DActor] Dropped from draggable for {}, moving from ({:.2f}, {:.2f}, {:.2f}) "
                                      "to ({:.2f}, {:.2f}, {:.2f})",
                                      GetGameObject()->GetName(), from.x, from.y, from.z, target.x, target.y, target.z));
    // Still named as the holder's child, so this is refused until the actor is grabbed again.
    TryStartFall(false);
}

} // namespace Veltra
