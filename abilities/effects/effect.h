#pragma once

#include "engine/assets/value_reference.h"
#include "engine/core/component.h"

#include <string>
#include <string_view>

namespace Veltra {

// A small reaction (a puff, a shake, a sound) authored on an actor's object under a key.
// Callers never name an effect: they ask an object for the effects of a key.
class Effect : public Engine::Component {
public:
    Engine::StringReference _key;

    std::string Key() const { return _key.Value(); }

    // Plays every effect on `sceneObject` itself (not its children) whose key is `key`, in
    // component order; delayed work runs on `caller` when one is given. No match plays nothing.
    static void TriggerEffects(Engine::GameObject* sceneObject, std::string_view key, Engine::Component* caller);

    void Play(Engine::Component* caller);

protected:
    // What the effect does.
    virtual void PlayImpl() {}
};

} // namespace Veltra
