// How a Base2DActor looks while it is moved around: the depth of held children, sorting
// layers, the turn and scale animations, its renderers and bounds, and movement tweens.
#include "actors/base_2d_actor.h"

#include "abilities/effects/effect.h"
#include "actors/characters/draggable_2d_character.h"
#include "actors/drag/hoistel.h"
#include "actors/presentation/draggable_actor_shadow_component.h"
#include "core/time/time_utils.h"
#include "engine/assets/animation_curve.h"
#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/particle_system_renderer.h"
#include "engine/render/renderer.h"
#include "flow/settings/game_settings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Veltra {

namespace {

// Null means there are no settings; the sorting layer then falls back to 0 and the animations wait
// with their flags unchanged.
const GameSettings* Settings() { return GameSettings::Exists() ? GameSettings::Instance() : nullptr; }

} // namespace

// Depth and layers

float Base2DActor::GetLocalZPositionForChild(Hoistel* childDraggable) {
    // Gives a held child its depth from the height of its slot on the drop surface. With the
    // fallback offsets and a surface whose free-object depth grows by 0.5 from bottom to top, a
    // slot on the bottom edge gets -0.01 - 0.5 = -0.51, one halfway up -0.0055 - 0.25 = -0.2555
    // and one on the top edge -0.001.
    const Engine::Collider2D* snap = DropSnapCollider();
    if (!snap) return 0;
    const Engine::Vector2 slot = GetLocalPositionForChild(childDraggable);
    const float y = GetTransform()->TransformPoint({slot.x, slot.y, 0}).y;
    const Engine::Bounds bounds = snap->Bounds();
    const float lo = bounds.Min().y, hi = bounds.Max().y, cx = bounds.center.x;
    // The depth span of the surface by the free-object rule.
    const float zlo = Hoistel::GetZPosition({cx, lo});
    const float zhi = Hoistel::GetZPosition({cx, hi});
    // A slot outside the collider counts as lying on the nearer edge. A surface of no height
    // counts as its bottom edge, which also avoids a division by zero.
    const float t = lo == hi ? 0.0f : Engine::Mathf::Clamp01((y - lo) / (hi - lo));
    Hoistel* own = Draggable();
    // This actor's drag component decides even if it has no config; the child's is asked only when
    // this actor has no drag component.
    const auto* config = own ? own->Config() : (childDraggable ? childDraggable->Config() : nullptr);
    const float front = config ? config->ChildElementInFrontZDiff() : -0.01f;
    const float back = config ? config->ChildElementInBackZDiff() : -0.001f;
    return front + t * (back - front) - (zhi - zlo) * (1 - t);
}

std::int32_t Base2DActor::GetSortingLayer() {
    const GameSettings* settings = Settings();
    if (!settings) return 0;
    // While a character holds this actor, the character's drag state picks the layer and the
    // actor's own grab or selection is not looked at.
    if (Draggable2DCharacter* character = HoldingCharacter()) {
        Hoistel* carrier = character->Draggable();
        if (carrier && carrier->Grabbed()) return settings->grabbedLayer;
        return carrier && carrier->IsInSelection() ? settings->selectionLayer : settings->defaultLayer;
    }
    Hoistel* own = Draggable();
    if (own && own->Grabbed()) return settings->grabbedLayer;
    if (own && own->IsInSelection()) return settings->selectionLayer;
    return settings->defaultLayer;
}

void Base2DActor::UpdateSortingLayers(std::optional<std::int32_t> setSortingLayer, bool recurse) {
    if (!GameSettings::Exists()) return;
    // The layer is worked out once and handed down, so carried actors do not consult their own
    // state. They are called without recursion and do not go through lists of their own.
    const std::int32_t layer = setSortingLayer ? *setSortingLayer : GetSortingLayer();
    for (const auto& renderer : Renderers()) {
        if (!renderer) {
            Engine::Debug::LogError(
                "[Base2DActor] Renderer in Renderers oddly destroyed, unable to process particular element " +
                GetGameObject()->GetName());
            continue;
        }
        renderer->SetSortingLayerID(layer);
    }
    if (recurse)
        if (Hoistel* own = Draggable()) {
            // A carried stack shares its carrier's layer.
            const std::vector<Engine::Weak<Hoistel>> below = own->MyChildHoistelComponents();
            for (const auto& component : below)
                if (Base2DActor* actor = component ? component->Actor() : nullptr) actor->UpdateSortingLayers(layer, false);
        }
    UpdateShadow();
}

// Animations

void Base2DActor::SetTargetRotation(const Engine::Quaternion& rotation) {
    // Records the goal only; AnimateRotation does the turning in steps. A forced z rotation takes
    // precedence over this goal for as long as it is set.
    _cachedTargetRotation = rotation;
    _shouldBeAdjustingRotation = true;
}

void Base2DActor::AnimateRotation() {
    const GameSettings* settings = Settings();
    if (!settings) return;
    const Engine::Quaternion target =
        _forcedZRotation ? Engine::Quaternion::Euler(0, 0, *_forcedZRotation) : _cachedTargetRotation;
    const float step = settings->rotationAnimationSpeed * TimeUtils::GetDeltaTime(TimeScaleType::Player);
    Engine::Transform* transform = GetTransform();
    const Engine::Quaternion current = transform->Rotation();
    // A quaternion and its negative are the same rotation, so the sign is dropped. The cap at 1
    // keeps a rounding error from making acos return NaN.
    const float d = std::min(std::abs(Engine::Quaternion::Dot(current, target)), 1.0f);
    // The dot product gives half the angle: 0.7071 means 90 degrees, and a step of 9 then yields a
    // Slerp fraction of 0.1. Gaps under about 0.16 degrees count as arrived, which also keeps that
    // division away from zero.
    const float angle = d > 0.999999f ? 0.0f : 2.0f * std::acos(d) * Engine::Mathf::Rad2Deg;
    // Reaching the target sets it exactly, so the comparison below ends the animation.
    const Engine::Quaternion next =
        angle == 0 || step >= angle ? target : Engine::Quaternion::Slerp(current, target, step / angle);
    transform->SetRotation(next);
    UpdateShadow();
    if (next.x == target.x && next.y == target.y && next.z == target.z && next.w == target.w)
        _shouldBeAdjustingRotation = false;
}

void Base2DActor::ManageScaleTransformations() {
    const GameSettings* settings = Settings();
    if (!settings) return;
    Hoistel* own = Draggable();
    const float factor = (own && own->Grabbed() ? settings->scaleFactor : 1.0f) * _objectScaleFactor;
    Engine::Transform* transform = GetTransform();
    const Engine::Vector3 scale = transform->LocalScale();
    // A mirrored actor stays mirrored.
    Engine::Vector3 target(scale.x >= 0 ? factor : -factor, factor, factor);
    // The world size does not depend on what carries the actor. An ancestor of no size in an
    // axis cannot be made up for: that axis is left as it is.
    for (const Engine::Transform* ancestor = transform->Parent(); ancestor; ancestor = ancestor->Parent()) {
        // Each ancestor is divided out in turn: a factor of 1.2 under ancestors scaled 2 and 0.5
        // becomes 0.6, then 1.2 again. The sign of a carrier's scale is ignored, so a mirrored
        // carrier still mirrors what it carries.
        const Engine::Vector3 carried = ancestor->LocalScale();
        if (std::abs(carried.x) > std::numeric_limits<float>::epsilon()) target.x /= std::abs(carried.x);
        if (std::abs(carried.y) > std::numeric_limits<float>::epsilon()) target.y /= std::abs(carried.y);
    }
    // Depth is not compensated for ancestors: under a parent it goes to a plain 1, and the factor
    // applies to it only without one.
    if (transform->Parent()) target.z = 1;
    const Engine::Vector3 next = Engine::Vector3::MoveTowards(
        scale, target, settings->scaleAnimationSpeed * TimeUtils::GetDeltaTime(TimeScaleType::Player));
    transform->SetLocalScale(next);
    shouldBeAdjustingScale = !(next == target);
}

// Renderers and bounds

void Base2DActor::SetRenderers() {
    std::vector<Engine::Renderer*> found;
    GetGameObject()->GetComponentsInChildren(found, true);
    Engine::Transform* own = GetTransform();
    // Going backwards keeps an erase from shifting entries that are still to be visited.
    for (std::size_t i = found.size(); i-- > 0;) {
        Engine::Renderer* renderer = found[i];
        Engine::GameObject* object = renderer->GetGameObject();
        bool keep = true;
        if (object->CompareTag(ActorIgnoresRendererTagString)) {
            keep = false;
        } else if (object->CompareTag("Shadow")) {
            keep = false;
            // The shadow stays out of the list, but its component is remembered here, so this
            // search also sets the shadow reference.
            _shadow = renderer->GetComponentInParent<DraggableActorShadowComponent>(true);
        } else if (renderer->GetTransform() != own && renderer->GetComponentInParent<Base2DActor>(true) != this) {
            // It belongs to a carried actor.
            keep = false;
        }
        if (!keep) found.erase(found.begin() + static_cast<std::ptrdiff_t>(i));
    }
    _renderers.assign(found.begin(), found.end());
}

const std::vector<Engine::Weak<Engine::Renderer>>& Base2DActor::Renderers() {
    // An empty list is searched for again on each call. Entries are weak and turn null when a
    // renderer is destroyed, hence the null tests in the loops. The member itself is returned, so
    // calling SetRenderers while looping over it would invalidate the loop.
    if (_renderers.empty()) SetRenderers();
    return _renderers;
}

void Base2DActor::ResetRenderersRecursive() {
    SetRenderers();
    if (Hoistel* own = Draggable()) {
        // Carried actors rebuild their own lists, because SetRenderers leaves out renderers whose
        // nearest actor is a different one.
        const std::vector<Engine::Weak<Hoistel>> below = own->MyChildHoistelComponents();
        for (const auto& component : below)
            if (Base2DActor* actor = component ? component->Actor() : nullptr) actor->SetRenderers();
    }
}

void Base2DActor::DisableRenderers() {
    for (const auto& renderer : Renderers()) {
        if (!renderer) continue;
        // The state is stored before switching off, so that a renderer that was already off is not
        // turned on by ReEnableRenderers. An entry whose renderer was destroyed yields null and
        // cannot match a live one.
        auto stored = std::find_if(_rendererActiveStateMap.begin(), _rendererActiveStateMap.end(),
                                   [&renderer](const auto& entry) { return entry.first.Get() == renderer.Get(); });
        if (stored != _rendererActiveStateMap.end())
            stored->second = renderer->IsEnabled();
        else
            _rendererActiveStateMap.emplace_back(renderer, renderer->IsEnabled());
        renderer->SetEnabled(false);
    }
    UpdateShadow();
}

void Base2DActor::ReEnableRenderers() {
    for (const auto& renderer : Renderers()) {
        if (!renderer) continue;
        auto stored = std::find_if(_rendererActiveStateMap.begin(), _rendererActiveStateMap.end(),
                                   [&renderer](const auto& entry) { return entry.first.Get() == renderer.Get(); });
        // A renderer that joined the list after DisableRenderers has no stored state and is left
        // as it is.
        if (stored == _rendererActiveStateMap.end()) {
            Engine::Debug::LogWarning("[Base2DActor] [ReEnableRenderers] Renderer " + renderer->GetGameObject()->GetName() +
                                      " was not in the _rendererActiveStateMap. It will not be re-enabled.");
            continue;
        }
        renderer->SetEnabled(stored->second);
    }
    UpdateShadow();
}

Engine::Renderer* Base2DActor::GetShadowMaskRenderer() {
    if (Engine::Renderer* overridden = GetExtras()._shadowMaskOverrideRender.Get()) return overridden;
    const auto& renderers = Renderers();
    return renderers.empty() ? nullptr : renderers.front().Get();
}

void Base2DActor::GetLeftAndRightBounds(float& left, float& right) {
    // The limits start crossed, so the first measured renderer replaces both, and left > right
    // afterwards tells the callers that nothing was measured. Renderers spanning -1 to 2 and 1 to
    // 4 give -1 and 4.
    left = std::numeric_limits<float>::max();
    right = -std::numeric_limits<float>::max();
    SetRenderers();
    for (const auto& renderer : _renderers) {
        if (!renderer || dynamic_cast<const Engine::ParticleSystemRenderer*>(renderer.Get())) continue;
        const Engine::GameObject* object = renderer->GetGameObject();
        // The object must be active, but the renderer's own enabled flag is not tested, so
        // DisableRenderers does not take a renderer out of the measurement.
        if (!object->ActiveInHierarchy() || object->CompareTag("IgnoreRendererForLeftAndRightBounds")) continue;
        const Engine::Bounds bounds = renderer->GetBounds();
        left = std::min(left, bounds.Min().x);
        right = std::max(right, bounds.Max().x);
    }
    if (left > right) Engine::Debug::LogWarning("[Base2DActor] No Renderers had width to sample from.");
}

float Base2DActor::GetVisualWidth() {
    if (Renderers().empty()) return 0;
    float left = 0, right = 0;
    GetLeftAndRightBounds(left, right);
    return left > right ? 0.0f : std::abs(right - left);
}

float Base2DActor::GetCurrentCenterOffset() {
    if (Renderers().empty()) return 0;
    float left = 0, right = 0;
    GetLeftAndRightBounds(left, right);
    // Bounds of -1 and 4 have their centre at 1.5, so an actor at x = 1 gets -0.5: the offset is
    // negative when the visuals lie to its right.
    return left > right ? 0.0f : GetTransform()->Position().x - (left + right) / 2;
}

// Movement tweens

Engine::Promise<void> Base2DActor::TweenToPosition(Engine::Vector2 targetPosition, float speed) {
    const Engine::Vector3 at = GetTransform()->Position();
    const float distance = Engine::Vector2::Distance({at.x, at.y}, targetPosition);
    // The negated comparison also catches NaN. Infinite speed turns the duration into 0, so the
    // move still goes through StartMovement; ordinarily a distance of 6 at speed 3 gives a
    // duration of 2.
    if (!(speed > 0) || !std::isfinite(speed)) {
        Engine::Debug::LogError("[Base2DActor] a movement speed of " + std::to_string(speed) + " is not possible; " +
                                GetGameObject()->GetName() + " moves there at once");
        speed = std::numeric_limits<float>::infinity();
    }
    return StartMovement(targetPosition, distance / speed, [](float value) { return Engine::Mathf::Clamp01(value); },
                         false, true);
}

Engine::Promise<void> Base2DActor::TweenToPosition(Engine::Vector2 targetPosition, const Engine::AnimationCurve& curve,
                                                   float time) {
    // A curve without keys is a straight line.
    std::function<float(float)> fraction = [](float value) { return Engine::Mathf::Clamp01(value); };
    // The curve is copied into the function, since the tween outlives this call and the caller's
    // reference may not. Clamping holds a curve that overshoots to 1.2 at the target.
    if (curve.Length() > 0)
        fraction = [curve](float value) { return Engine::Mathf::Clamp01(curve.Evaluate(value)); };
    return StartMovement(targetPosition, std::isfinite(time) ? std::max(time, 0.0f) : 0.0f, std::move(fraction), true,
                         false);
}

// Both overloads end here. The tween value is already eased by InQuad when `fraction` receives it:
// at half the time it is 0.25, so a straight move from x = 0 to x = 8 is then at 2.
Engine::Promise<void> Base2DActor::StartMovement(Engine::Vector2 targetPosition, float duration,
                                                 std::function<float(float)> fraction, bool depthAtTarget,
                                                 bool landingEffects) {
    // One movement at a time: a new one stops the one before.
    CancelAllTweens();
    Engine::Promise<void> done;
    Hoistel* draggable = Draggable();
    if (!draggable) {
        done.Reject("[Base2DActor] " + GetGameObject()->GetName() + " cannot move without a drag component");
        return done;
    }
    const Engine::Vector3 at = GetTransform()->Position();
    const Engine::Vector2 start{at.x, at.y};
    const bool positionUpdatesWereOn = draggable->PositionUpdatesEnabled();
    // Each new movement and each cancellation of a running one raises the number, so a late
    // completion of an older tween no longer matches and leaves the current movement alone.
    const std::uint64_t movement = ++_movementNumber;
    Engine::Weak<Base2DActor> self = this;
    _movement = std::make_unique<Movement>(Movement{{}, done, targetPosition});
    _movement->tween = Engine::Tween::Float(0, 1, duration,
                                          [self, start, targetPosition, fraction, depthAtTarget](float value) {
                                              // The actor or its drag component may be gone by the
                                              // time a step runs, so both are looked up anew each
                                              // time.
                                              Base2DActor* actor = self.Get();
                                              Hoistel* moved = actor ? actor->Draggable() : nullptr;
                                              if (!moved) return;
                                              moved->SetPositionUpdatesEnabled(false);
                                              const Engine::Vector2 now = start + (targetPosition - start) * fraction(value);
                                              if (depthAtTarget)
                                                  moved->ImmediatelyUpdatePosition(now, targetPosition);
                                              else
                                                  moved->ImmediatelyUpdatePosition(now);
                                          })
                         .SetEase(Engine::Ease::InQuad)
                         .SetTarget(GetGameObject())
                         .OnComplete([self, movement, positionUpdatesWereOn, targetPosition, landingEffects] {
                             Base2DActor* actor = self.Get();
                             if (!actor || actor->_movementNumber != movement) return;
                             if (Hoistel* moved = actor->Draggable()) {
                                 moved->SetPositionUpdatesEnabled(positionUpdatesWereOn);
                                 // Sets the exact target, because a curve that ends at 0.9 would
                                 // otherwise leave the actor short of it.
                                 moved->ImmediatelyUpdatePosition(targetPosition);
                             }
                             if (landingEffects) {
                                 Effect::TriggerEffects(actor->GetGameObject(), "fall_shake", nullptr);
                                 if (SoundSet* sounds = actor->placedSounds.Get()) SoundManager::PlaySound(sounds);
                             }
                             // The promise is copied out and the movement cleared before
                             // resolving. A listener that starts another movement then neither
                             // cancels this finished one nor has its new one wiped by the reset.
                             const Engine::Promise<void> finished = actor->_movement->done;
                             actor->_movement.reset();
                             finished.Resolve();
                         });
    return done;
}

void Base2DActor::CancelAllTweens() {
    if (!_movement) return;
    // The tween stops and the number changes before the promise is rejected, and the rejection
    // comes last, so a listener already sees an actor without a movement. The actor stays where
    // the tween left it.
    _movement->tween.Kill();
    ++_movementNumber;
    _fallRunning = false;
    const Engine::Promise<void> cancelled = _movement->done;
    _movement.reset();
    cancelled.Reject("[Base2DActor] the movement of " + GetGameObject()->GetName() + " was cancelled");
}

// Tells where the actor belongs once motion settles. A grab is considered first, then a running
// tween, then a move to a snap surface or back from an invalid place, and last the nearest actor
// above. That holder's remaining shift is added: an actor at x = 5 whose holder is at 4 but rests
// at 0 rests at 1.
Engine::Vector3 Base2DActor::RestingPosition() {
    Engine::Transform* transform = GetTransform();
    const Engine::Vector3 at = transform->Position();
    if (Hoistel* draggable = Draggable()) {
        // A grab starts the history afresh at the place the finger took it from.
        if (draggable->Grabbed() && !draggable->TransformHistory().empty())
            return draggable->TransformHistory().front().WorldPosition();
        if (_movement) return {_movement->target.x, _movement->target.y, at.z};
        if (draggable->PositionUpdatesEnabled() &&
            (draggable->MovingToSnapSurface || draggable->MovingToResetFromInvalidPosition)) {
            const Engine::Vector2 desired = draggable->DesiredPosition();
            return {desired.x, desired.y, at.z};
        }
    }
    for (Engine::Transform* parent = transform->Parent(); parent; parent = parent->Parent())
        if (auto* holder = parent->GetComponent<Base2DActor>()) return at + (holder->RestingPosition() - parent->Position());
    return at;
}

} // namespace Veltra
