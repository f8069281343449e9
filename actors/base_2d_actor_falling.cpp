// Falling of Base2DActor: a released actor drops straight down onto the nearest surface below
// that takes it, or onto the ground; with nothing below it slides back where it came from.
#include "actors/base_2d_actor.h"

#include "abilities/effects/effect.h"
#include "actors/drag/hoistel.h"
#include "core/timing/ovistat.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "flow/areas/play_area.h"
#include "flow/settings/game_settings.h"
#include "ui/selection/object_selection.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace Veltra {

using Quillfen::Ovistat;

namespace {

// Cuts only the hits of the override placement collider, before they are sorted; the body's cast
// and the ray from a given point keep all of theirs.
constexpr std::size_t kMaxPlacementRayHits = 100;

// The engine's approximate comparison of two floats.
bool Approximately(float a, float b) {
    // The tolerance is a millionth of the larger magnitude, so about 0.00001 at a height of 10.
    // The tiny floor keeps two zeros equal, as 0 < 0 would be false.
    const float larger = std::max(std::abs(a), std::abs(b));
    return std::abs(b - a) < std::max(1e-6f * larger, std::numeric_limits<float>::denorm_min() * 8);
}

// A body speaks for all its colliders: one on a child object is judged by the layer of the body's
// object, not by its own.
Engine::GameObject* HitObject(const Engine::RaycastHit2D& hit) {
    return hit.rigidbody ? hit.rigidbody->GetGameObject() : hit.collider->GetGameObject();
}

// The top of `collider` straight above (x, y) when that point lies inside it: a thing let go
// below the ground's top rests on the top, where a cast or ray starting inside reports where it
// starts.
std::optional<float> TopAbove(const Engine::Collider2D* collider, float x, float y) {
    if (!collider || !collider->OverlapPoint({x, y})) return std::nullopt;
    // Starts one unit above the bounds, so the ray begins outside the collider, and ends at the
    // point itself. With bounds up to 2 and y at -1 it starts at 3 and runs 4 units down.
    const float from = collider->Bounds().Max().y + 1.0f;
    Engine::ContactFilter2D filter;
    filter.SetLayerMask(1 << collider->GetGameObject()->GetLayer());
    static std::vector<Engine::RaycastHit2D> hits;
    hits.clear();
    Engine::Physics2D::Raycast({x, from}, Engine::Vector2::Down(), filter, hits, from - y);
    // The filter knows only layers, so other colliders of the same layer may be hit first; they
    // are passed over.
    for (const Engine::RaycastHit2D& hit : hits)
        if (hit.collider == collider) return hit.point.y;
    return std::nullopt;
}

Engine::Vector3 CurrentPointer() {
    const Engine::Vector3 mouse = Engine::Input::MousePosition();
    return {mouse.x, mouse.y, 0};
}

} // namespace

bool Base2DActor::ShouldStartFallingToGround() {
    if (!_fallToGround) return false;
    Hoistel* draggable = Draggable();
    // While a finger, a selection or a stationary setting decides the actor's place, a fall would
    // pull it away from there.
    if (!draggable || draggable->isStationery || draggable->IsInSelection() || draggable->Grabbed()) return false;
    if (HoldingObject()) return false;
    Area* area = CurrentArea();
    // Having no current area permits the fall; an area that is not a PlayArea refuses it.
    if (!area) return true;
    // Menus let nothing fall.
    const auto* play = dynamic_cast<const PlayArea*>(area);
    return play && play->ActorsCanFall();
}

// An override that returns false makes GetNearestSurfaceBelow pass over this actor and try the
// next hit, so things fall past it.
bool Base2DActor::CanFallOnTo() { return true; }

void Base2DActor::OnStartFall() { onStartedFalling.Invoke(); }

// Land also comes here when the actor aimed at was destroyed during the fall, since its weak link
// then reads as none.
void Base2DActor::OnEndFall() { onFinishedFalling.Invoke(); }

// Finds the surface, reparents the actor to it, then tweens down and leaves the rest to Land. A
// false result does not mean nothing changed: when no surface was found, the actor may already be
// on its way back through ReturnWithoutSurface.
bool Base2DActor::TryStartFall(bool forceGround) {
    if (!ShouldStartFallingToGround()) return false;
    // A release asks twice (its own step and the reset it raises): the fall already on its way
    // is the one.
    if (_fallRunning) return true;
    // Closed by hand on both ways out below; a new return after this line has to close it too.
    const Quillfen::OvistatContext context = Ovistat::OpenNewTimerContext("Base2DActor_TryStartFall");
    Hoistel* draggable = Draggable();
    const GroundwardsPoint below = GetNearestSurfaceBelow(forceGround, false);
    if (!below.IsHit) {
        ReturnWithoutSurface();
        Ovistat::CloseTimerContext(context);
        return false;
    }

    Engine::Transform* hitTransform = below.HitTransform.Get();
    Base2DActor* landing = hitTransform ? hitTransform->GetComponent<Base2DActor>() : nullptr;
    Engine::Transform* parent = draggable->Parent();
    Engine::Debug::Log("[Base2DActor] Changing actor " + GetGameObject()->GetName() + " parent from " +
                       (parent ? parent->GetGameObject()->GetName() : std::string()) + " to " +
                       (hitTransform ? hitTransform->GetGameObject()->GetName() : std::string()) +
                       " as part of TryStartFall");
    draggable->SetParent(hitTransform);

    Engine::Vector2 target = below.AdjustedHitPoint;
    // On an actor the goal is its child slot, not the point that was hit. The slot is local to the
    // surface, so it goes through the surface's transform: slot (0, 1) on an unscaled, unrotated
    // actor at (4, 2) becomes (4, 3).
    if (landing) {
        const Engine::Vector2 local = landing->GetLocalPositionByPosition(target);
        const Engine::Vector3 world = landing->GetTransform()->TransformPoint({local.x, local.y, 0});
        target = {world.x, world.y};
        Reparent(GetTransform(), landing->GetTransform());
    }
    // The drag component gets the same goal as the tween below, so the two agree on where the
    // actor ends.
    draggable->SetDesiredPosition(target);

    const GameSettings* settings = GameSettings::Exists() ? GameSettings::Instance() : nullptr;
    // Static, so the reference given to the tween stays valid after this function returns.
    static const Engine::AnimationCurve kNoCurve;
    // Without settings this is free fall, t = sqrt(2d / g): at a gravity of 10, a drop of 5 units
    // takes one second. The absolute value keeps the root defined for a negative distance.
    const float time = settings ? settings->FallTime(below.AdjustedHitDistance)
                                : std::sqrt(2 * std::abs(below.AdjustedHitDistance) / GameSettings::kDefaultFallingGravity);
    Engine::Promise<void> fall = TweenToPosition(target, settings ? settings->fallingSpeedCurve : kNoCurve, time);
    // From here a repeated call that passes the first check returns true and leaves this fall
    // alone; Land clears the flag.
    _fallRunning = true;
    OnStartFall();
    // Both links are weak because either actor can be destroyed before the tween arrives. A
    // cancelled tween rejects its promise, so Land runs on arrival only.
    Engine::Weak<Base2DActor> self = this;
    Engine::Weak<Base2DActor> landingActor = landing;
    fall.Then([self, landingActor] {
        if (self) self->Land(landingActor);
    });
    Ovistat::CloseTimerContext(context);
    return true;
}

void Base2DActor::Land(Engine::Weak<Base2DActor> landingActor) {
    // Cleared before effects and events run, so a handler of theirs that asks for a new fall is
    // not told that the old one still runs.
    _fallRunning = false;
    Effect::TriggerEffects(GetGameObject(), "fall_shake", nullptr);
    if (SoundSet* sounds = placedSounds.Get()) SoundManager::PlaySound(sounds);
    Hoistel* draggable = Draggable();
    if (!draggable) return;
    const Engine::Vector3 at = GetTransform()->Position();
    if (Base2DActor* landing = landingActor.Get()) {
        Hoistel* surface = landing->Draggable();
        // The surface may refuse, for instance if it filled up during the fall. The actor then
        // stays parented to it, and the spot is noted in the history without a hold.
        if (surface && surface->TryPlace(CurrentPointer(), draggable, false)) return;
        draggable->UpdateCachedTransformHistory(landing->GetTransform(), at);
        return;
    }
    OnEndFall();
    draggable->UpdateCachedTransformHistory(nullptr, at);
}

// Starts no tween: it gives the drag component a goal, a parent and the flag for a return from an
// invalid position. It needs a drag component, which TryStartFall has checked for.
void Base2DActor::ReturnWithoutSurface() {
    Hoistel* draggable = Draggable();
    const auto& history = draggable->TransformHistory();
    Engine::Transform* backTo = history.empty() ? nullptr : history.back().Parent();
    // A last place without a parent, or with an inactive one, is no place to return to; the
    // nearest ground is taken instead.
    if (backTo && backTo->GetGameObject()->ActiveInHierarchy()) {
        const Engine::Vector3 from = history.back().WorldPosition();
        draggable->SetDesiredPosition({from.x, from.y});
        draggable->MovingToResetFromInvalidPosition = true;
        draggable->SetParent(backTo);
        // Out of the character tray and over nothing: the tray takes it back.
        if (backTo->GetGameObject()->GetName() == "CharacterParent")
            if (auto* tray = Engine::FindObjectOfType<UI::CharacterSelection>()) tray->AddActorIntoTray(this);
    } else {
        Engine::Debug::LogWarning("[Base2DActor] This object " + GetGameObject()->GetName() +
                                  " ran TryStartFall, did not find a surface below, and has no TransformHistory to "
                                  "recover its position from.");
        const Engine::Vector3 at = GetTransform()->Position();
        Engine::Vector2 ground;
        Engine::Transform* groundTransform = nullptr;
        // Without any ground the actor stays where it is, with goal, parent and history untouched.
        if (!NearestGround({at.x, at.y}, ground, groundTransform)) return;
        draggable->SetDesiredPosition(ground);
        draggable->MovingToResetFromInvalidPosition = true;
        draggable->SetParent(groundTransform);
    }
    // Notes the goal rather than the present position, as the actor has yet to move there: at (3,
    // 5) with the ground's nearest point at (3, 0), the history gets (3, 0).
    const Engine::Vector2 desired = draggable->DesiredPosition();
    draggable->UpdateCachedTransformHistory(draggable->Parent(), {desired.x, desired.y, 0});
}

bool Base2DActor::NearestGround(Engine::Vector2 from, Engine::Vector2& point, Engine::Transform*& transform) const {
    // Being const, this reads the cached link and cannot look the component up, so Draggable()
    // must have run before; otherwise the result is false.
    const Hoistel* own = _draggable.Get();
    const auto* config = own ? own->Config() : nullptr;
    if (!config) return false;
    // Every collider of the ground layers, the nearest taken; ties go to the one made first.
    float nearest = Engine::Mathf::Infinity;
    for (Engine::Collider2D* collider : Engine::FindObjectsOfType<Engine::Collider2D>()) {
        if (!collider->IsActiveAndEnabled() || !collider->HasShape() || collider->IsTrigger()) continue;
        if (!Engine::LayerMask::Contains(config->GroundMask(), collider->GetGameObject()->GetLayer())) continue;
        const Engine::Vector2 closest = collider->ClosestPoint(from);
        // Distance counts in every direction, unlike a fall: from (0, 5), a point at (4, 5) is 4
        // away and beats one straight below at (0, 0), which is 5 away.
        const float distance = Engine::Vector2::Distance(from, closest);
        if (distance < nearest) {
            nearest = distance;
            point = closest;
            transform = collider->GetTransform();
        }
    }
    // Still infinite means no collider qualified, and then neither output was written.
    return nearest < Engine::Mathf::Infinity;
}

// Gathers everything below with one physics query, sorts it by drop height, and returns the first
// hit that may take this actor. A hit that fails a test is skipped, not final, so the actor can
// fall past a full crate to the ground. No drag configuration, no hits or no fitting hit gives a
// miss.
GroundwardsPoint Base2DActor::GetNearestSurfaceBelow(bool forceOnlyGround, bool forceUnderCharacter,
                                                     std::optional<Engine::Vector2> forcedStartPosition,
                                                     Base2DActor* allowedShadowIntercepter) {
    const Quillfen::OvistatContext context = Ovistat::OpenNewTimerContext("Base2DActor_GetNearestSurfaceBelow");
    // Closes the timer on each of the many returns below.
    struct Close {
        Quillfen::OvistatContext context;
        ~Close() { Ovistat::CloseTimerContext(context); }
    } close{context};

    Hoistel* own = Draggable();
    const auto* config = own ? own->Config() : nullptr;
    if (!config) return GroundwardsPoint::Miss();
    const int groundMask = config->GroundMask();
    const int placementMask = config->PlacementMask();
    Engine::ContactFilter2D filter;
    // With an allowed interceptor the actor layers are queried even when only ground is wanted, or
    // it could never be hit; the loop then drops the other actors.
    filter.SetLayerMask(forceOnlyGround && !allowedShadowIntercepter ? groundMask : groundMask | placementMask);
    // Objects moved since the last physics step would otherwise be hit at their old places.
    Engine::Physics2D::SyncTransforms();

    // Kept between calls to save allocations. The virtual methods called in the loop below must
    // not lead back here, as that would clear the list being walked.
    static std::vector<Engine::RaycastHit2D> hits;
    hits.clear();
    Engine::Rigidbody2D* ownBody = Rigidbody();
    // A given point wins over the override collider, and that over the body. Only the body's cast
    // is limited to MaxDistance. With none of the three the list stays empty, which is a miss.
    if (forcedStartPosition) {
        Engine::Physics2D::Raycast(*forcedStartPosition, Engine::Vector2::Down(), filter, hits);
    } else if (Engine::Collider2D* probe = GetExtras()._overridePlacementCollider.Get()) {
        probe->Raycast(Engine::Vector2::Down(), filter, hits);
        if (hits.size() > kMaxPlacementRayHits) hits.resize(kMaxPlacementRayHits);
    } else if (ownBody) {
        ownBody->Cast(Engine::Vector2::Down(), filter, hits, config->MaxDistance());
    }
    if (hits.empty()) return GroundwardsPoint::Miss();

    Engine::Transform* ownTransform = GetTransform();
    const float ownY = ownTransform->Position().y;
    const bool interceptorFirst = !forceOnlyGround && allowedShadowIntercepter;
    // What the order reads of each hit, read once: a crowd of actors gives a hundred hits, and
    // the sort compares each with many.
    struct Order {
        float height;
        float z;
        bool interceptor;
        bool ground;
        std::uint32_t index;
    };
    static std::vector<Order> order;
    order.clear();
    for (std::size_t i = 0; i < hits.size(); ++i) {
        const Engine::RaycastHit2D& hit = hits[i];
        Order key;
        // Hits at or above the actor's position all count as height 0, leaving the later rules to
        // order them: at y 5, a hit at 3 gives 2, while hits at 5.2 and 6 both give 0.
        key.height = std::max(0.0f, ownY - hit.point.y);
        key.z = (hit.rigidbody ? hit.rigidbody->GetTransform() : hit.transform)->Position().z;
        key.interceptor = interceptorFirst && hit.rigidbody &&
                          hit.rigidbody->GetGameObject() == allowedShadowIntercepter->GetGameObject();
        key.ground = Engine::LayerMask::Contains(groundMask, hit.collider->GetGameObject()->GetLayer());
        key.index = static_cast<std::uint32_t>(i);
        order.push_back(key);
    }
    // The interceptor goes first whatever its height, then the smallest drop. At equal height an
    // actor beats the ground, so a thing lands on a flat actor lying flush with it; last, the
    // smaller z wins.
    auto goesBefore = [](const Order& a, const Order& b) {
        if (a.interceptor != b.interceptor) return a.interceptor;
        if (!Approximately(a.height, b.height)) return a.height < b.height;
        if (a.ground != b.ground) return !a.ground;
        return !Approximately(a.z, b.z) && a.z < b.z;
    };
    // A stable sort: a crowd gives a few hundred hits. The approximate comparison is no strict
    // order where values chain within its tolerance, so nothing may rely on one: a merge only
    // ever compares within its ranges, whatever the comparison says.
    std::stable_sort(order.begin(), order.end(), goesBefore);
    static std::vector<Engine::RaycastHit2D> sorted;
    sorted.clear();
    for (const Order& key : order) sorted.push_back(hits[key.index]);
    hits.swap(sorted);

    for (const Engine::RaycastHit2D& hit : hits) {
        Engine::Rigidbody2D* body = hit.rigidbody;
        if (body ? body == ownBody : !ownBody) continue;
        // TryStartFall parents the actor to what is returned here, so something it carries itself
        // must not be chosen.
        if (hit.transform->IsChildOf(ownTransform)) continue;
        const int layer = HitObject(hit)->GetLayer();
        if (body && Engine::LayerMask::Contains(placementMask, layer)) {
            auto* surfaceDraggable = body->GetComponent<Hoistel>();
            if (!surfaceDraggable) {
                Engine::Debug::LogError("[Base2DActor] Actor named " + GetGameObject()->GetName() +
                                        " collision detected, but colliding point did not have a Hoistel component "
                                        "attached to it; " +
                                        hit.collider->GetGameObject()->GetName());
                continue;
            }
            // When only ground is wanted, the allowed interceptor is the one actor that still
            // passes.
            if (forceOnlyGround && (!allowedShadowIntercepter || surfaceDraggable->Actor() != allowedShadowIntercepter))
                continue;
            Base2DActor* surface = surfaceDraggable->Actor();
            if (!surface) {
                Engine::Debug::LogError("[Base2DActor] Actor named " + GetGameObject()->GetName() +
                                        " tried to get downwards point, but the Draggable component " +
                                        surfaceDraggable->GetGameObject()->GetName() +
                                        " does not have a Base2DActor component");
                continue;
            }
            // A surface that holds nothing would refuse the landing and keep the actor on it unheld.
            if (surface != allowedShadowIntercepter &&
                (surface->BlockChildrenOverride || !(surface->CanFallOnTo() && surface->CanPlace(this))))
                continue;
            // Height is judged by where the actor would sit, not by the point hit. At y 2 with a
            // reach of 0.5, a slot at 2.4 is taken and one at 2.6 is skipped. The interceptor is
            // spared the checks above, but not this one or the stack limit.
            const Engine::Vector2 slot = surface->GetLocalPositionForChild(own);
            const float slotY = surface->GetTransform()->TransformPoint({slot.x, slot.y, 0}).y;
            if (slotY > ownY + ReachOf(surface)) continue;
            if (!HasRoomFor(surface)) continue;
            return GroundwardsPoint::Hit(ownTransform, hit, forceUnderCharacter);
        }
        if (!Engine::LayerMask::Contains(groundMask, layer)) continue;
        // A given start point takes its ray's hit as it is, without the corrections for buried or
        // wide actors.
        if (forcedStartPosition) return GroundwardsPoint::Hit(ownTransform, hit, true);
        // A wide actor rests on the lower of its two edges.
        const float ownX = ownTransform->Position().x;
        // An actor at y -1 inside ground whose top is at 0 gets its contact at 0, straight above
        // its own x.
        const std::optional<float> buriedAt = TopAbove(hit.collider, ownX, ownY);
        Engine::Vector2 contact = buriedAt ? Engine::Vector2(ownX, *buriedAt) : hit.point;
        bool buried = buriedAt.has_value();
        float left = 0, right = 0;
        GetLeftAndRightBounds(left, right);
        // Left beyond right means no renderer counted, so there is no width to correct for.
        if (left <= right) {
            Engine::ContactFilter2D ground;
            ground.SetLayerMask(groundMask);
            static std::vector<Engine::RaycastHit2D> edge;
            // The edge's contact height: the ground's top where the ray starts inside it.
            auto edgeHeight = [&](float x, float& y) {
                edge.clear();
                Engine::Physics2D::Raycast({x, ownY}, Engine::Vector2::Down(), ground, edge, config->MaxDistance());
                if (edge.empty()) return false;
                const std::optional<float> top = TopAbove(edge.front().collider, x, ownY);
                y = top ? *top : edge.front().point.y;
                // One edge inside the ground is enough to count as buried, even when the actor's
                // centre is not.
                buried = buried || top.has_value();
                return true;
            };
            float leftY = 0, rightY = 0;
            // Needs ground under both edges: with 1 on the left and 0.4 on the right the contact
            // is 0.4, but with one edge over a gap the contact found before stands.
            if (edgeHeight(left, leftY) && edgeHeight(right, rightY)) contact.y = std::min(leftY, rightY);
        }
        // Below the ground's top the point may lie above the actor: it rises onto the top.
        return GroundwardsPoint::Hit(ownTransform, hit, contact, !buried);
    }
    Engine::Debug::LogWarning("[Base2DActor] Actor named " + GetGameObject()->GetName() +
                              " GetDistanceFromGround determined that there is a collider in range, but nothing "
                              "qualified after filtering; is something in the wrong layer or missing a Hoistel?");
    return GroundwardsPoint::Miss();
}

// Lets the promise go and leaves _fallRunning alone, so Land with its effect, sound and history
// entry does not follow; the caller has to settle the actor's parent and holder itself.
void Base2DActor::NotifyAnimatedDrop(Engine::Vector2 targetPos) {
    const GameSettings* settings = GameSettings::Exists() ? GameSettings::Instance() : nullptr;
    static const Engine::AnimationCurve kNoCurve;
    TweenToPosition(targetPos, settings ? settings->fallingSpeedCurve : kNoCurve,
                    settings ? settings->characterDropTime : 0.3f);
}

} // namespace Veltra
