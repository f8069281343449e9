/*
 * Registers itself with the interactions on its own object at creation and withdraws at
 * destruction; in between, UpdateState turns the flags it is given into sprite visibility and
 * colour.
 */
#include "abilities/interactions/sprite_actor_interaction_indicator.h"

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"

#include <cstdint>

namespace Veltra {

void SpriteActorInteractionIndicator::OnCreate() {
    if (_findSpritesOnAwake) {
        std::vector<Engine::SpriteRenderer*> found;
        GetGameObject()->GetComponentsInChildren(found);
        _sprites.assign(found.begin(), found.end());
    }
    std::vector<ActorInteraction*> interactions;
    GetComponents(interactions);
    for (ActorInteraction* interaction : interactions) {
        // The interaction now refers to this indicator, so it is remembered for OnDestroy to undo
        // the registration.
        interaction->AddIndicator(this);
        _registeredWith.emplace_back(interaction);
    }
}

void SpriteActorInteractionIndicator::OnDestroy() {
    for (const Engine::Weak<ActorInteraction>& interaction : _registeredWith)
        if (interaction) interaction->RemoveIndicator(this);
    _registeredWith.clear();
}

void SpriteActorInteractionIndicator::UpdateState(ActorInteractionIndicatorFlags flags) {
    const auto bits = static_cast<std::int32_t>(flags);
    if (bits == 0) {
        for (const Engine::Weak<Engine::SpriteRenderer>& sprite : _sprites)
            if (sprite) sprite->SetEnabled(false);
        return;
    }
    for (const SpriteStateData& state : _stateData) {
        // Sharing one bit is enough and list order decides: flags 6 against entries 1, 2 and 4
        // pick the entry with 2. An entry with no bits set is never chosen.
        if ((static_cast<std::int32_t>(state.flags) & bits) == 0) continue;
        for (const Engine::Weak<Engine::SpriteRenderer>& sprite : _sprites)
            if (sprite) {
                sprite->SetEnabled(true);
                sprite->SetColor(state.color);
            }
        return;
    }
}

} // namespace Veltra
