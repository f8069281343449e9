/*
 * Swings a door panel between two directions by feeding a shader its direction, offset and squish,
 * and swaps between a closed and an open picture on the way. The owner's state machine leads:
 * ToggleOpen accepts a call only when that machine is already in the state the door should move
 * to, then starts Animate, which moves t towards targetT and redraws through UpdateDoor. Materials
 * are shared by sprite through a cache, so values that differ between doors go into the renderer's
 * property block.
 */
#include "abilities/props/smooth_door_animator.h"

#include "actors/actor.h"
#include "actors/states/actor_state_machine.h"
#include "core/state_machines/state.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/vector4.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <unordered_map>

using namespace Engine;

namespace Veltra {

namespace {

// The doors' materials by sprite, for one engine run; emptied, and the materials destroyed,
// at every change of the active scene.
struct DoorMaterialCache : RuntimeService {
    // Keyed by the sprite's instance ID. The references are weak, so an entry can outlive its
    // material and must be checked before use.
    std::unordered_map<std::int64_t, Weak<Material>> bySprite;
    bool listening = false;

    void Clear() {
        for (auto& [sprite, material] : bySprite)
            if (material) Object::Destroy(material.Get());
        bySprite.clear();
    }
};

DoorMaterialCache& Cache() {
    auto& cache = Runtime::Service<DoorMaterialCache>();
    // The flag keeps repeated lookups from adding the scene listener more than once.
    if (!cache.listening) {
        cache.listening = true;
        Scenes::ActiveSceneChanged().Add([](Scene, Scene) { Runtime::Service<DoorMaterialCache>().Clear(); });
    }
    return cache;
}

// Null unless the source is a state machine belonging to this door's own actor, so calls from
// other actors' machines are ignored.
const ActorStateMachine* MachineOf(const Object* source, const Actor* owner) {
    const auto* machine = dynamic_cast<const ActorStateMachine*>(source);
    return machine && owner && machine->Actor() == owner ? machine : nullptr;
}

bool InState(const ActorStateMachine& machine, const std::string& id) {
    const StateMachines::State* current = machine.CurrentState();
    return current && current->ID() == id;
}

// The rotation that looks along a panel direction, turning about z.
Quaternion Facing(const Vector3& direction) { return Quaternion::LookRotation(direction, {0, 0, -1}); }

} // namespace

void SmoothDoorAnimator::OnStart() {
    // Closing returns the door to this depth, so it has to be read before the first toggle changes
    // z.
    originalZ = GetTransform()->Position().z;
    _renderer = GetGameObject()->GetComponent<Renderer>();
    if (Renderer* renderer = _renderer.Get()) {
        // The panel is drawn wherever it swings, past the picture's own box.
        renderer->ResetBounds();
        Bounds drawn;
        drawn.SetMinMax(renderBoundsMin, renderBoundsMax);
        renderer->SetLocalBoundsOverride(drawn);
    }
    openMaterial = MaterialFor(doorMat.Get(), openSprite.Get());
    closedMaterial = closedSprite.Get() == openSprite.Get() ? openMaterial.Get() : MaterialFor(doorMat.Get(), closedSprite.Get());
    doorQuatA = Facing(doorDirA);
    doorQuatB = Facing(doorDirB);
    doorLenA = doorDirA.Magnitude();
    doorLenB = doorDirB.Magnitude();
    UpdateDoor();
}

void SmoothDoorAnimator::ToggleOpen(Object* source) {
    const ActorStateMachine* machine = MachineOf(source, actorParent.Get());
    if (!machine) return;
    float targetZ = 0;
    // A repeated call for the state the door already follows matches neither branch and returns
    // without events or a restart.
    if (open && InState(*machine, closedState)) {
        onStartClosing.Invoke();
        open = false;
        targetZ = originalZ;
    } else if (!open && InState(*machine, openState)) {
        onStartOpening.Invoke();
        open = true;
        targetZ = openZ;
    } else {
        return;
    }
    const Vector3 at = GetTransform()->Position();
    GetTransform()->SetPosition({at.x, at.y, targetZ});
    // t is left as it is, so a reversed door continues from its current pose: stopped at 0.4
    // seconds of opening, it takes about 0.4 seconds to close.
    targetT = open ? openDuration : 0;
    StopRoutine(animation);
    animation = StartRoutine(this, Animate(this));
}

void SmoothDoorAnimator::ToggleOpen(Object* source, Object* /*value*/) { ToggleOpen(source); }
void SmoothDoorAnimator::ToggleOpen(Object* source, int /*value*/) { ToggleOpen(source); }
void SmoothDoorAnimator::ToggleOpen(Object* source, float /*value*/) { ToggleOpen(source); }

// Changes only the state and does not move the panel; that happens when ToggleOpen is called with
// the machine in the closed state.
void SmoothDoorAnimator::CloseDoor() {
    Actor* owner = actorParent.Get();
    ActorStateMachine* machine = owner ? owner->StateMachine() : nullptr;
    if (!machine || machine->Actor() != owner || !open || !InState(*machine, openState)) return;
    machine->ChangeState(std::string_view(closedState));
}

Material* SmoothDoorAnimator::MaterialFor(const Material* doorMaterial, Sprite* sprite) {
    if (!doorMaterial || !sprite) return nullptr;
    DoorMaterialCache& cache = Cache();
    // An entry whose material has been destroyed counts as missing and is overwritten below.
    if (auto found = cache.bySprite.find(sprite->GetInstanceID()); found != cache.bySprite.end() && found->second)
        return found->second.Get();
    Material* material = Assets::Clone(doorMaterial);
    if (!material) return nullptr;
    Texture2D* texture = sprite->GetTexture();
    material->SetTexture(MainTexProperty, texture);
    if (texture && texture->Width() > 0 && texture->Height() > 0) {
        const float width = static_cast<float>(texture->Width()), height = static_cast<float>(texture->Height());
        const Rect& rect = sprite->GetRect();
        // Size, then offset, as shares of the texture: a 256 by 128 rect at (512, 0) in a 1024
        // square texture gives (0.25, 0.125, 0.5, 0).
        material->SetVector(TexAtlasCoordsProperty,
                            {rect.width / width, rect.height / height, rect.x / width, rect.y / height});
    }
    cache.bySprite[sprite->GetInstanceID()] = material;
    return material;
}

// The door may be destroyed during any wait, so self is tested again after each one before it is
// used.
Routine SmoothDoorAnimator::Animate(Weak<SmoothDoorAnimator> self) {
    co_await NextFrame();
    if (!self) co_return;
    if (self->open) {
        while (self && self->t < self->targetT) {
            self->t += Time::DeltaTime();
            co_await NextFrame();
            if (self) self->UpdateDoor();
        }
    } else {
        while (self && self->t > self->targetT) {
            self->t -= Time::DeltaTime();
            co_await NextFrame();
            if (self) self->UpdateDoor();
        }
    }
    if (!self) co_return;
    co_await NextFrame();
    if (!self) co_return;
    // The last step can overshoot by part of a frame; setting t exactly makes the next toggle
    // start from a true end position.
    self->t = self->targetT;
    self->UpdateDoor();
    self->animation = {};
}

void SmoothDoorAnimator::UpdateDoor() {
    const float a = openDuration > 0 ? t / openDuration : 1;
    const float x = std::clamp(a, 0.0f, 1.0f);
    // Smoothstep, which starts and stops gently: x 0.25 gives about 0.16, 0.5 gives 0.5 and 1
    // gives 1.
    const float s = 3 * x * x - 2 * x * x * x;
    Vector3 h;
    if (linearTransition) {
        h = doorDirA + (doorDirB - doorDirA) * s;
    } else {
        const Quaternion r = Quaternion::Slerp(doorQuatA, doorQuatB, s);
        // u climbs to 1 at openSpritePoint and falls back to 0 at the end, so the panel is boosted
        // most at that point and not at all when fully open. With the point at 0.5 and a boost of
        // 0.2, s 0.25 gives u 0.5, a bump of about 0.71 and a length factor of about 1.14. A point
        // of 0 starts at the full boost instead of dividing by zero.
        const float u = s <= openSpritePoint ? (openSpritePoint > 0 ? s / openSpritePoint : 1)
                                             : 1 - (s - openSpritePoint) / (1 - openSpritePoint);
        const float bump = std::sin(std::numbers::pi_v<float> / 2 * u);
        const float length = (1 + bump * midLengthBoost) * (doorLenA + s * (doorLenB - doorLenA));
        h = (r * Vector3(0, 0, 1)) * length;
    }
    const bool openSide = a >= openSpritePoint;

    // A door whose materials went with a scene change gets fresh copies.
    if (!openMaterial) openMaterial = MaterialFor(doorMat.Get(), openSprite.Get());
    if (!closedMaterial) closedMaterial = MaterialFor(doorMat.Get(), closedSprite.Get());
    Renderer* renderer = _renderer.Get();
    if (!renderer) return;
    // Reading the block first keeps properties that other code has set on this renderer, since
    // writing it back replaces the whole block.
    renderer->GetPropertyBlock(_block);
    if (Material* side = openSide ? openMaterial.Get() : closedMaterial.Get()) renderer->SetSharedMaterial(side);
    _block.SetFloat(FlipXProperty, (openSide ? flipOpenSprite : flipClosedSprite) ? 1.0f : 0.0f);
    _block.SetVector(HoriDirProperty, Vector4(h, 0));
    // Either slides with the swing or jumps when the picture changes: for an offset of 2, s 0.25
    // gives 0.5 when interpolated, otherwise 0 on the closed side and 2 on the open one.
    const Vector3 offset = interpolateOffset ? doorOffsetB * s : (openSide ? doorOffsetB : Vector3(0, 0, 0));
    _block.SetVector(OffsetProperty, Vector4(offset, 0));
    _block.SetFloat(PerspectiveSquishProperty, perspectiveSquishA + s * (perspectiveSquishB - perspectiveSquishA));
    renderer->SetPropertyBlock(_block);
}

} // namespace Veltra
