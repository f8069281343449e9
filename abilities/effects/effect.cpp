#include "abilities/effects/effect.h"

#include <vector>

namespace Veltra {

void Effect::TriggerEffects(Engine::GameObject* sceneObject, std::string_view key, Engine::Component* caller) {
    if (!sceneObject || sceneObject->IsDestroyed()) return;
    std::vector<Effect*> found;
    sceneObject->GetComponents(found);
    // An effect may destroy the ones after it.
    std::vector<Engine::Weak<Effect>> effects(found.begin(), found.end());
    for (const auto& weak : effects)
        if (Effect* effect = weak.Get(); effect && effect->Key() == key) effect->Play(caller);
}

void Effect::Play(Engine::Component* /*caller*/) { PlayImpl(); }

} // namespace Veltra
