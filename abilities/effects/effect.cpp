/*
 * Finds the effects on one object that match a key or a data asset and plays them, at once or
 * after a delay. Each trigger first copies the matches' candidates into weak references, because
 * playing one effect may destroy others or start another trigger. Playing performs the single
 * action the data names and then the sounds. The two event components at the end lead into the
 * same keyed trigger, one when called and the other by listening for state changes.
 */
#include "abilities/effects/effect.h"

#include "actors/actor.h"
#include "actors/states/actor_state_machine.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween.h"
#include "flow/sound/sound_manager.h"

#include <memory>
#include <vector>

namespace Veltra {

namespace {

// One buffer per trigger depth, kept for the run: a trigger inside a played effect fills its
// own, so the outer one is never disturbed.
struct TriggerBuffer {
    // Raw pointers filled by the component query; they are moved into the weak list and cleared
    // before any effect plays.
    std::vector<Effect*> found;
    std::vector<Engine::Weak<Effect>> effects;
};
struct TriggerBuffers final : Engine::RuntimeService {
    // Held by pointer so that a nested trigger can grow this list without moving the buffer an
    // outer trigger is still looping over.
    std::vector<std::unique_ptr<TriggerBuffer>> byDepth;
    // How many triggers are playing now, which is also the index of the next free buffer.
    std::size_t depth = 0;
};

template <typename Matches> void Trigger(Engine::GameObject* sceneObject, Engine::Component* caller, Matches matches) {
    if (!sceneObject || sceneObject->IsDestroyed()) return;
    TriggerBuffers& buffers = Engine::Runtime::Service<TriggerBuffers>();
    // One push is enough, as depth rises by one at a time. The outer trigger uses buffer 0 and
    // sets depth to 1; a trigger inside it then uses buffer 1.
    if (buffers.byDepth.size() <= buffers.depth) buffers.byDepth.push_back(std::make_unique<TriggerBuffer>());
    TriggerBuffer& buffer = *buffers.byDepth[buffers.depth];
    std::vector<Engine::Weak<Effect>>& effects = buffer.effects;
    buffer.found.clear();
    effects.clear();
    sceneObject->GetComponents(buffer.found);
    for (Effect* effect : buffer.found) effects.emplace_back(effect);
    buffer.found.clear();
    // Raised before the first effect plays, so a nested trigger cannot clear this list during the
    // loop.
    ++buffers.depth;
    // An effect may destroy the ones after it.
    for (const Engine::Weak<Effect>& weak : effects)
        if (Effect* effect = weak.Get(); effect && matches(*effect)) effect->Play(caller);
    --buffers.depth;
    effects.clear();
}

} // namespace

void Effect::TriggerEffects(Engine::GameObject* sceneObject, std::string_view key, Engine::Component* caller) {
    Trigger(sceneObject, caller, [key](const Effect& effect) { return effect.Key() == key; });
}

void Effect::TriggerEffect(Engine::GameObject* sceneObject, const EffectData* data, Engine::Component* caller) {
    // Without this, null would match every effect that has no data.
    if (!data) return;
    // Compares addresses: another asset with equal values does not match.
    Trigger(sceneObject, caller, [data](const Effect& effect) { return effect._data.Get() == data; });
}

void Effect::Play(Engine::Component* caller) {
    const EffectData* data = _data.Get();
    if (data && data->delay > 0) {
        // The runner decides what can cut the delay short. A caller that is null or already
        // destroyed is replaced by the effect itself.
        Engine::Component* runner = caller && !caller->IsDestroyed() ? caller : this;
        Engine::StartRoutine(runner, PlayAfter(this, data->delay));
        return;
    }
    PlayImpl();
}

Engine::Routine Effect::PlayAfter(Engine::Weak<Effect> self, float seconds) {
    co_await Engine::WaitSeconds(seconds);
    // The effect may have been destroyed during the wait when the routine runs on another
    // component. The data is read again here, so only the delay is fixed at the start.
    if (self) self->PlayImpl();
}

void Effect::PlayImpl() {
    const EffectData* data = _data.Get();
    if (!data) return;
    Engine::GameObject* target = _effectTarget.Get();
    switch (data->effectType) {
    case EffectDataType::Spawn: {
        Engine::Transform* origin = _root ? _root.Get() : GetTransform();
        // Without a set parent the new object goes beside the effect's own object, under the same
        // parent.
        Engine::Transform* parent = _effectParent ? _effectParent.Get() : GetTransform()->Parent();
        Engine::GameObject* made =
            Engine::Instantiate(data->spawnedEffectTemplate.Get(), origin->Position(), origin->Rotation(), parent);
        if (made && data->autoDestroy) {
            if (data->destroyDelay > 0)
                Engine::Object::Destroy(made, data->destroyDelay);
            else
                Engine::Object::Destroy(made);
        }
        break;
    }
    case EffectDataType::ParticleSystem:
        if (auto* particles = target ? target->GetComponent<Engine::ParticleSystem>() : nullptr) {
            // Stop comes first in both cases, so a trigger during a running burst restarts it
            // unless the data asks for a stop only.
            particles->Stop();
            if (!data->stopParticleSystem) particles->Play();
        }
        break;
    case EffectDataType::Shake:
        if (target) {
            Engine::Transform* shaken = target->GetTransform();
            // Strength scales the direction as it stands, without normalizing: (0, 2, 0) with
            // strength 3 shakes by (0, 6, 0).
            const Engine::Vector3 direction = data->worldSpaceDir ? shaken->TransformDirection(data->shakeDir) : data->shakeDir;
            Engine::Tween::ShakePosition(shaken, data->shakeTime, direction * data->shakeStrength);
        }
        break;
    case EffectDataType::SetActive:
        if (target) target->SetActive(data->setAsActive);
        break;
    }
    // Reached for every effect type, even when the target is missing; only missing data skips the
    // sounds.
    if (SoundSet* sounds = _sounds.Get()) SoundManager::PlaySound(sounds);
}

// Event targets

void PlayEffectEvent::SendEvent() { Effect::TriggerEffects(GetGameObject(), effectKey.Value(), nullptr); }

void PlayEffectEvent::SendEventFromSource(Engine::Object* source) {
    // An unset filter lets every source through.
    if (filteredSource && filteredSource.Get() != source) return;
    SendEvent();
}

void StateChangePlayEffect::OnCreate() {
    _actor = GetComponent<Actor>();
    if (Engine::ObjectGameEvent* event = stateChanged.Get()) {
        // The listener holds a weak reference, so a call after this component is gone does
        // nothing.
        Engine::Weak<StateChangePlayEffect> self = this;
        _token = event->AddListener([self](Engine::Object* const& source, Engine::Object*) {
            if (self) self->OnStateChanged(source);
        });
        // Remembers the event the token belongs to, so removal goes to the right one even if the
        // public field is changed later.
        _subscribed = event;
    }
}

void StateChangePlayEffect::OnDestroy() {
    if (Engine::ObjectGameEvent* event = _subscribed.Get()) event->RemoveListener(_token);
    _subscribed = nullptr;
}

void StateChangePlayEffect::OnStateChanged(Engine::Object* source) {
    const Actor* actor = _actor.Get();
    if (!source || !actor || !actor->StateMachine()) return;
    // The event can carry other machines as source, so only this actor's own machine may play the
    // effects.
    if (source != static_cast<const Engine::Object*>(actor->StateMachine())) return;
    Effect::TriggerEffects(GetGameObject(), effectKey.Value(), nullptr);
}

} // namespace Veltra
