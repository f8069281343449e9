#pragma once

// Keyed effects: small reactions (a puff spawned at a point, a particle burst, a shake,
// something switched on or off, a sound) authored as Effect components on an actor's object,
// each with a key and an EffectData asset saying what to do. Callers never name an effect:
//
//     Effect::TriggerEffects(actor->GetGameObject(), "fall_shake", nullptr);
//
// A trigger looks at that object only (not its children), in component order. A played effect
// may trigger effects again during the trigger: each depth has its own buffer, kept for the run,
// so a trigger allocates nothing once the buffers have grown.

#include "engine/assets/asset.h"
#include "engine/assets/game_event.h"
#include "engine/assets/value_reference.h"
#include "engine/async/routine.h"
#include "engine/core/component.h"
#include "engine/math/vector3.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {
class ObjectTemplate;
}

namespace Veltra {

class Actor;
class SoundSet;

enum class EffectDataType : std::int32_t { Spawn = 0, ParticleSystem = 1, Shake = 2, SetActive = 3 };

class EffectData : public Engine::AssetType<EffectData> {
public:
    EffectDataType effectType = EffectDataType::Spawn;
    // Seconds of scaled game time before playing.
    float delay = 0;
    // Spawn: what is instantiated, and whether (and after how many seconds) it is destroyed.
    Engine::Weak<Engine::ObjectTemplate> spawnedEffectTemplate;
    bool autoDestroy = true;
    float destroyDelay = 0;
    // ParticleSystem: stop only, without restarting.
    bool stopParticleSystem = false;
    // Shake: direction (rotated by the target's transform when worldSpaceDir), length, seconds.
    Engine::Vector3 shakeDir{0, 1, 0};
    float shakeStrength = 1;
    float shakeTime = 0.5f;
    bool worldSpaceDir = true;
    // SetActive: the state to set.
    bool setAsActive = true;
};

class Effect : public Engine::Component {
public:
    // Set in the editor.
    Engine::Weak<EffectData> _data;
    Engine::StringReference _key;
    Engine::Weak<Engine::Transform> _root;
    Engine::Weak<Engine::Transform> _effectParent;
    Engine::Weak<Engine::GameObject> _effectTarget;
    Engine::Weak<SoundSet> _sounds;

    EffectData* Data() const { return _data.Get(); }
    std::string Key() const { return _key.Value(); }
    Engine::Transform* Root() const { return _root.Get(); }

    // Plays every effect on `sceneObject` whose key is `key`; delayed work runs on `caller`
    // when one is given and alive. No match plays nothing.
    static void TriggerEffects(Engine::GameObject* sceneObject, std::string_view key, Engine::Component* caller);
    // The same for the effects whose data is that very asset.
    static void TriggerEffect(Engine::GameObject* sceneObject, const EffectData* data, Engine::Component* caller);

    // At once, or after the data's delay on `caller` (else on the effect, dying with it).
    void Play(Engine::Component* caller);

protected:
    // What the data says, then the sounds.
    virtual void PlayImpl();

private:
    static Engine::Routine PlayAfter(Engine::Weak<Effect> self, float seconds);
};

// Plays the keyed effects of its own object when a game event reaches it (wired in scenes).
class PlayEffectEvent : public Engine::Component {
public:
    Engine::StringReference effectKey;
    // When set, only events from this very object play.
    Engine::Weak<Engine::Object> filteredSource;

    void SendEvent();
    void SendEventFromSource(Engine::Object* source);
};

// Plays the keyed effects of its own object when its actor's state machine enters a state.
class StateChangePlayEffect : public Engine::Component {
public:
    Engine::Weak<Engine::ObjectGameEvent> stateChanged;
    Engine::StringReference effectKey;

    void OnStateChanged(Engine::Object* source);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Engine::Weak<Actor> _actor;
    Engine::ObjectGameEvent::Token _token{};
    Engine::Weak<Engine::ObjectGameEvent> _subscribed;
};

} // namespace Veltra
