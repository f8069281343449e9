/*
 * Compares the actors detected in this tick with those of the tick before and raises events for
 * the difference. Enabling registers the sensor with the update loop, or leaves that to a routine
 * begun in OnStart if the loop is not ready at the first enable. The loop then calls ManualUpdate,
 * which has UpdateSensor fill the front list while the back list keeps the earlier result.
 * Detecting kinds override UpdateSensor and build on QueryCentre and AppendActorsOf.
 */
#include "abilities/interactions/actor_interaction_sensor.h"

#include "actors/actor.h"
#include "core/caches/qfn_component_cache.h"
#include "core/timing/ovistat.h"
#include "core/update/update_controller.h"
#include "engine/async/routine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

#include <algorithm>

namespace Veltra {

using Quillfen::Ovistat;
using Update::UpdateController;

namespace {

constexpr std::size_t kInitialListCapacity = 10;

// None before the loop is made, and once it has gone at the end of the run.
UpdateController* UpdateLoop() { return UpdateController::Exists() ? UpdateController::Instance() : nullptr; }

// Compares plain pointers, so a null `actor` matches an entry whose actor has gone. Callers that
// may hold such an entry test it first.
bool Contains(const std::vector<Engine::Weak<Actor>>& list, const Actor* actor) {
    return std::any_of(list.begin(), list.end(), [actor](const Engine::Weak<Actor>& entry) { return entry.Get() == actor; });
}

} // namespace

ActorInteractionSensor::ActorInteractionSensor() {
    _frontList.reserve(kInitialListCapacity);
    _backList.reserve(kInitialListCapacity);
}

// Lifecycle

void ActorInteractionSensor::OnEnable() {
    // Registers at once when the loop is ready. Otherwise the first enable only leaves a mark,
    // which the routine started by OnStart acts on.
    if (UpdateLoopReady())
        Register();
    else if (!_hasRunOnEnable)
        _needsStartRegistration = true;
    _hasRunOnEnable = true;
}

void ActorInteractionSensor::OnStart() { Engine::StartRoutine(this, RegisterWhenReady(this)); }

void ActorInteractionSensor::OnDisable() {
    // The loop may already be gone when the run ends; then there is nothing to be removed from.
    if (UpdateController* loop = UpdateLoop()) loop->RemoveUpdate(this);
    // Silently: a sensor enabled again reports everything then present as arrived.
    _frontList.clear();
    _backList.clear();
}

Engine::Routine ActorInteractionSensor::RegisterWhenReady(Engine::Weak<ActorInteractionSensor> self) {
    const Quillfen::OvistatContext context = Ovistat::OpenNewTimerContext("ActorInteractionSensor_Start");
    // `self` is tested again after each frame's wait, because the sensor can be destroyed
    // meanwhile. Without a pending registration the loop is not entered.
    while (self && self->_needsStartRegistration) {
        if (UpdateLoopReady()) {
            self->Register();
            self->_needsStartRegistration = false;
            break;
        }
        co_await Engine::NextFrame();
    }
    Ovistat::CloseTimerContext(context);
}

bool ActorInteractionSensor::UpdateLoopReady() {
    const UpdateController* loop = UpdateLoop();
    return loop && loop->Inititalized();
}

void ActorInteractionSensor::Register() {
    if (UpdateController* loop = UpdateLoop()) loop->AddUpdate(this, Update::UpdateType::Batched, 0);
}

// Ticking

void ActorInteractionSensor::ManualUpdate() {
    // Last tick's result becomes the back list, and the older one is emptied for reuse. Example:
    // with A and B in back and B and C found now, C is raised as added, A as removed, and the
    // updated event follows once.
    std::swap(_frontList, _backList);
    _frontList.clear();
    UpdateSensor(_frontList);

    bool changed = false;
    for (const Engine::Weak<Actor>& actor : _frontList) {
        if (Contains(_backList, actor.Get())) continue;
        changed = true;
        if (Engine::ObjectGameEvent* added = _onSensorActorAdded.Get())
            added->Raise(static_cast<Engine::Object*>(actor.Get()), this);
    }
    for (const Engine::Weak<Actor>& actor : _backList) {
        // A destroyed actor has gone too, though there is nothing left to name.
        if (actor && Contains(_frontList, actor.Get())) continue;
        // Set for a destroyed actor too: it gets no removed event, but the updated event still
        // reports the change.
        changed = true;
        if (Engine::ObjectGameEvent* removed = _onSensorActorRemoved.Get(); removed && actor)
            removed->Raise(static_cast<Engine::Object*>(actor.Get()), this);
    }
    if (changed)
        if (Engine::VoidGameEvent* updated = _onSensorUpdated.Get()) updated->Raise(this);
}

void ActorInteractionSensor::UpdateSensor(std::vector<Engine::Weak<Actor>>& /*detected*/) {}

// Helpers of the detecting kinds

Engine::Vector3 ActorInteractionSensor::QueryCentre(const Engine::Vector3& offset) const {
    const Engine::Transform* transform = GetTransform();
    // The object's scale plays no part. Example: a sensor at (5, 0, 0) turned 180 degrees about Y
    // puts offset (1, 0, 0) at (4, 0, 0).
    return transform->Position() + transform->Rotation() * offset;
}

void ActorInteractionSensor::AppendActorsOf(const std::vector<Engine::Collider*>& colliders, std::size_t limit,
                                            QFNComponentCache<Actor>& cache, std::vector<Engine::Weak<Actor>>& detected) {
    // The limit counts colliders, not actors: with a limit of 4, three colliders of one body and
    // one of another give two actors.
    const std::size_t count = std::min(colliders.size(), limit);
    for (std::size_t i = 0; i < count; ++i) {
        const Engine::Collider* collider = colliders[i];
        if (!collider) continue;
        const auto* body = collider->GetComponentInParent<Engine::Rigidbody>();
        Actor* actor = cache.GetComponent(body ? body->GetGameObject() : collider->GetGameObject());
        // A body with several colliders leads to the same actor each time, so it is listed once.
        if (actor && !Contains(detected, actor)) detected.emplace_back(actor);
    }
}

} // namespace Veltra
