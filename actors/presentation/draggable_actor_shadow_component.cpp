#include "actors/presentation/draggable_actor_shadow_component.h"

#include "actors/base_2d_actor.h"
#include "actors/characters/draggable_2d_character.h"
#include "actors/drag/hoistel.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/render/particle_system_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_group.h"
#include "engine/render/sorting_layer.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"

#include <cmath>
#include <limits>
#include <utility>

namespace Veltra {

namespace {

constexpr const char* kDefaultLayer = "Default";
constexpr const char* kGroundShadowLayer = "Ground Shadow";
constexpr const char* kSelectionLayer = "Selection";

// A layer the content did not register leaves the renderer where it is, without a warning at
// every move.
void PutOnLayer(Engine::SpriteRenderer* renderer, const char* layer) {
    const int id = Engine::SortingLayer::NameToID(layer);
    if (renderer && id >= 0) renderer->SetSortingLayerID(id);
}

void PutOnLayer(Engine::SortingGroup* group, const char* layer) {
    const int id = Engine::SortingLayer::NameToID(layer);
    if (group && id >= 0) group->SetSortingLayerID(id);
}

// Whether any of the actor's own renderers draws a body now: dust or sparkles alone, as around
// a ripe plant that shows nothing else, cast no shadow (and give the actor no width).
bool ShowsAnything(Base2DActor& actor) {
    for (const auto& renderer : actor.Renderers())
        if (renderer && renderer->IsEnabled() && renderer->GetGameObject()->ActiveInHierarchy() &&
            !dynamic_cast<const Engine::ParticleSystemRenderer*>(renderer.Get()))
            return true;
    return false;
}

// `value` / `by`, or `value` when `by` has no size: a scale of 0 cannot be made up for.
float DividedByScale(float value, float by) {
    return std::abs(by) > std::numeric_limits<float>::epsilon() ? value / by : value;
}

} // namespace

// Lifecycle

// A restored actor asks for its shadow five or six times in its first frame, each a cast
// down through whatever lies below: it is laid once, in the late calls, after every move of
// the frame.
void DraggableActorShadowComponent::OnEnable() { QueueManageShadow(); }

void DraggableActorShadowComponent::OnStart() { QueueManageShadow(); }

void DraggableActorShadowComponent::OnLateUpdate() {
    const Hoistel* carried = _attachedHoistel.Get();
    const bool moved = PositionerMoved();
    if (std::exchange(_managePending, false) || moved || (carried && carried->Grabbed())) ManageShadow();
}

bool DraggableActorShadowComponent::PositionerMoved() {
    if (!initialized || couldNotInitialize) return false;
    Engine::Transform* positioner = thisCachedTransform.Get();
    if (!positioner) return false;
    // Asked twice a frame for every actor, resting or not.
    if (_poseSeen && positioner->PoseVersion() == _seenPoseVersion) return false;
    const Engine::Quaternion rotation = positioner->Rotation();
    const Engine::Vector3 position = positioner->Position();
    const Engine::Vector3 scale = positioner->LossyScale();
    const bool turned = std::abs(Engine::Quaternion::Dot(rotation, previousRotation)) <= 0.999999f;
    const bool moved = (position - previousPosition).SqrMagnitude() >= 1e-10f;
    const bool resized = (scale - _previousScale).SqrMagnitude() >= 1e-10f;
    _seenPoseVersion = positioner->PoseVersion();
    _poseSeen = true;
    if (!turned && !moved && !resized) return false;
    previousRotation = rotation;
    previousPosition = position;
    _previousScale = scale;
    return true;
}

void DraggableActorShadowComponent::OnDestroy() {
    Hoistel* draggable = _subscribedTo.Get();
    if (!draggable) return;
    draggable->e_SelectionChanged().Remove(_selectionChangedToken);
}

// Operations

DraggableActorShadowComponent* DraggableActorShadowComponent::Build(Engine::Transform* actor, Engine::Sprite* picture,
                                                                     int order, float authoredWidth) {
    Engine::GameObject* positioner = Engine::GameObject::Create("Shadow", actor);
    Engine::GameObject* drawn = Engine::GameObject::Create("ShadowPicture", positioner->GetTransform());
    drawn->SetTag(ShadowTag);
    auto* renderer = drawn->AddComponent<Engine::SpriteRenderer>();
    renderer->SetSprite(picture);
    renderer->SetSortingOrder(order);
    auto* shadow = positioner->AddComponent<DraggableActorShadowComponent>();
    shadow->_shadowRenderer = renderer;
    shadow->_defaultOrientationWidth = authoredWidth / 2;
    return shadow;
}

Engine::Transform* DraggableActorShadowComponent::MakeMask() {
    Engine::SpriteRenderer* renderer = _shadowRenderer.Get();
    if (!renderer) return nullptr;
    Engine::GameObject* mask = Engine::GameObject::Create("ShadowMask", GetTransform());
    mask->SetTag(Base2DActor::ActorIgnoresRendererTagString);
    // At rest the mask has no pose of its own, so the picture keeps its place under it.
    renderer->GetTransform()->SetParent(mask->GetTransform(), false);
    _maskTransform = mask->GetTransform();
    _spriteMask = mask->AddComponent<Engine::SpriteMask>();
    return mask->GetTransform();
}

void DraggableActorShadowComponent::Initialize() {
    if (initialized && !couldNotInitialize) return;
    Hoistel* draggable = GetComponentInParent<Hoistel>(true);
    Base2DActor* actor = GetComponentInParent<Base2DActor>(true);
    if (!draggable || !actor) {
        Engine::Debug::LogWarning("[DraggableActorShadowComponent] Found no attached hoistel, nor attached base2dactor, "
                                  "to this shadow component. (" +
                                  GetGameObject()->GetName() + ")");
        couldNotInitialize = true;
        return;
    }
    _attachedHoistel = draggable;
    _attachedBase2DActor = actor;
    Engine::Transform* positioner = GetTransform();
    thisCachedTransform = positioner;
    Subscribe(draggable);
    previousRotation = positioner->Rotation();
    previousPosition = positioner->Position();
    if (Engine::SpriteRenderer* renderer = _shadowRenderer.Get()) _shadowRendererTransform = renderer->GetTransform();
    initialized = true;
    couldNotInitialize = false;
}

void DraggableActorShadowComponent::UpdateBaseShadowLength() {
    Initialize();
    Base2DActor* actor = _attachedBase2DActor.Get();
    if (couldNotInitialize || !actor) {
        Engine::Debug::LogError("[DraggableActorShadowComponent] Could not initialize, so could not set width.");
        return;
    }
    float left = 0, right = 0;
    actor->GetLeftAndRightBounds(left, right);
    if (left > right) return; // no renderer has width: the bounds' warning said so
    _defaultOrientationWidth = std::abs(right - left) / 2;
    Engine::Debug::Log(Engine::format("[DraggableActorShadowComponent] Set shadow to {} default width.",
                                   _defaultOrientationWidth));
}

void DraggableActorShadowComponent::ManageShadow() {
    if (!GetGameObject()->ActiveInHierarchy()) return;
    Initialize();
    Hoistel* draggable = _attachedHoistel.Get();
    Base2DActor* actor = _attachedBase2DActor.Get();
    Engine::SpriteRenderer* renderer = _shadowRenderer.Get();
    Engine::Transform* shadow = _shadowRendererTransform.Get();
    if (couldNotInitialize || !draggable || !actor || !draggable->HasDesiredPosition()) return;
    if (!renderer || !shadow) return;

    Engine::Transform* positioner = GetTransform();
    positioner->SetRotation(Engine::Quaternion::Identity());
    const Engine::Vector3 offset = positioner->LocalPosition();

    if (draggable->IsInSelection()) {
        renderer->GetGameObject()->SetActive(true);
        shadow->SetLocalScale({1, 1, 1});
        PutOnLayer(renderer, kSelectionLayer);
        PutOnLayer(_sortingGroup.Get(), kSelectionLayer);
        HandleSpriteMasking();
        return;
    }

    // A hidden actor (one that travels as its picture over the inventory button) casts none.
    if (!ShowsAnything(*actor)) {
        Hide();
        return;
    }

    float left = 0, right = 0;
    actor->GetLeftAndRightBounds(left, right);
    // Without a renderer of any width the actor's own place stands for its middle.
    const bool hasBounds = left <= right;
    const float centreX = hasBounds ? (left + right) / 2 : actor->GetTransform()->Position().x;
    Base2DActor* groundActor = actor;
    if (Draggable2DCharacter* character = actor->HoldingCharacter()) groundActor = character;

    PutOnLayer(_sortingGroup.Get(), kDefaultLayer);
    const bool onlyGround = draggable->Grabbed() || draggable->MyParentHoistelComponent() != nullptr;
    PutOnLayer(renderer, onlyGround ? kGroundShadowLayer : kDefaultLayer);

    Base2DActor* interceptor = nullptr;
    for (Hoistel* holder = draggable->MyParentHoistelComponent(); holder; holder = holder->MyParentHoistelComponent()) {
        Base2DActor* holderActor = holder->Actor();
        if (!holderActor) continue;
        if (holderActor->DisruptsShadowsOfHeldComponents) {
            Hide();
            return;
        }
        // Only a holder with a surface to rest on can take the shadow; the others (a vehicle, a
        // field) leave it to the ground.
        if (!interceptor && holderActor->InterceptsShadowsOfHeldComponents && holderActor->DropSnapCollider())
            interceptor = holderActor;
    }

    const GroundwardsPoint below = groundActor->GetNearestSurfaceBelow(onlyGround, true, std::nullopt, interceptor);
    if (!below.IsHit || below.AdjustedHitDistance > _maximumDistanceForShadowDisappearing) {
        Hide();
        return;
    }

    HandleSpriteMasking();
    const float size = draggable->Grabbed() ? _grabbedShadowModifier : 1.0f;
    // A default width of 0 would make every shadow endless: the authored size stands then.
    const float width = !hasBounds || right == left || !(_defaultOrientationWidth > 0)
                            ? 1.0f
                            : std::abs(right - left) / 2 / _defaultOrientationWidth;
    Engine::Transform* mask = _maskTransform.Get();
    const Engine::Vector3 maskScale = mask ? mask->LocalScale() : Engine::Vector3(1, 1, 1);

    renderer->GetGameObject()->SetActive(true);
    const float distance = below.AdjustedHitDistance;
    const float fade = distance > 0 && _maximumDistanceForShadowDisappearing > 0
                           ? 1 - Engine::Mathf::Clamp01(distance / _maximumDistanceForShadowDisappearing)
                           : 1.0f;
    const float flat = width * size * fade;
    shadow->SetLocalScale({DividedByScale(flat, maskScale.x), DividedByScale(flat, maskScale.y), width * size});
    const float y = distance > 0 ? below.AdjustedHitPoint.y : groundActor->GetTransform()->Position().y;
    shadow->SetPosition({centreX + offset.x, y + offset.y, 0});

    const Engine::Vector3 at = shadow->Position();
    Engine::Vector3 local = shadow->LocalPosition();
    local.z = Hoistel::GetTargetLocalZValue(draggable, Engine::Vector2(at.x, at.y), false);
    shadow->SetLocalPosition(local);
}

// Helpers

void DraggableActorShadowComponent::HandleSpriteMasking() {
    Hoistel* draggable = _attachedHoistel.Get();
    Base2DActor* actor = _attachedBase2DActor.Get();
    Engine::SpriteRenderer* renderer = _shadowRenderer.Get();
    Engine::SpriteMask* spriteMask = _spriteMask.Get();
    Engine::Transform* mask = _maskTransform.Get();
    if (!draggable || !actor || !renderer) return;

    const bool suppressed = draggable->Grabbed() || draggable->IsInSelection() || actor->HoldingVehicle();
    // The direct holder clips only when nothing holds it; else the first intercepting actor above
    // it does, or the last one of the chain.
    Hoistel* surface = draggable->MyParentHoistelComponent();
    if (surface)
        while (Hoistel* up = surface->MyParentHoistelComponent()) {
            surface = up;
            if (Base2DActor* upActor = up->Actor(); upActor && upActor->InterceptsShadowsOfHeldComponents) break;
        }
    Base2DActor* surfaceActor = surface ? surface->Actor() : nullptr;
    auto* surfaceSprite =
        !suppressed && surfaceActor ? dynamic_cast<Engine::SpriteRenderer*>(surfaceActor->GetShadowMaskRenderer()) : nullptr;

    // Moving the mask leaves the shadow where it lies (in the tray it stays there).
    Engine::Transform* shadow = _shadowRendererTransform.Get();
    const Engine::Vector3 lying = shadow ? shadow->Position() : Engine::Vector3(0, 0, 0);
    // Most shadows never lie on another actor: the mask is made the first time one does.
    if (surfaceSprite && !mask && (mask = MakeMask())) spriteMask = _spriteMask.Get();
    if (surfaceSprite && mask && spriteMask) {
        Engine::Transform* clip = surfaceSprite->GetTransform();
        mask->SetPositionAndRotation(clip->Position(), clip->Rotation());
        const Engine::Transform* carrier = GetTransform()->Parent();
        const Engine::Vector3 carried = carrier ? carrier->LossyScale() : Engine::Vector3(1, 1, 1);
        const Engine::Vector3 clipScale = clip->LossyScale();
        mask->SetLocalScale({DividedByScale(clipScale.x, carried.x), DividedByScale(clipScale.y, carried.y), 1});
        spriteMask->SetSprite(surfaceSprite->GetSprite());
        spriteMask->SetEnabled(true);
        renderer->SetMaskInteraction(Engine::SpriteMaskInteraction::VisibleInsideMask);
    } else {
        renderer->SetMaskInteraction(Engine::SpriteMaskInteraction::None);
        if (spriteMask) {
            spriteMask->SetSprite(nullptr);
            spriteMask->SetEnabled(false);
        }
        if (mask) {
            mask->SetLocalPosition({0, 0, 0});
            mask->SetRotation(Engine::Quaternion::Identity());
            mask->SetLocalScale({1, 1, 1});
        }
    }
    if (shadow) shadow->SetPosition(lying);
}

void DraggableActorShadowComponent::Hide() {
    if (Engine::SpriteRenderer* renderer = _shadowRenderer.Get()) renderer->GetGameObject()->SetActive(false);
}

void DraggableActorShadowComponent::Subscribe(Hoistel* draggable) {
    const Engine::Weak<DraggableActorShadowComponent> self = this;
    // Moves, grabs and every frame while carried are seen in the late calls.
    _subscribedTo = draggable;
    // Into or out of the tray its shadow changes kind, moved or not.
    _selectionChangedToken = draggable->e_SelectionChanged().Add([self] {
        if (self) self->ManageShadow();
    });
}

} // namespace Veltra
