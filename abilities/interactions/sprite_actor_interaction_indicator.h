#pragma once

// Shows the indicator flags of the interactions on its object by switching and tinting sprites:
// no flag hides them; otherwise the first state entry that shares a flag shows them in its colour.

#include "abilities/interactions/actor_interaction.h"
#include "engine/core/component.h"
#include "engine/math/color.h"

#include <vector>

namespace Engine {
class SpriteRenderer;
}

namespace Veltra {

class SpriteActorInteractionIndicator : public Engine::Component, public IActorInteractionIndicator {
public:
    struct SpriteStateData {
        ActorInteractionIndicatorFlags flags = ActorInteractionIndicatorFlags::Hidden;
        Engine::Color color{1, 1, 1, 1};
    };

    std::vector<Engine::Weak<Engine::SpriteRenderer>> _sprites;
    // At creation: the sprites of the object and its active descendants replace _sprites.
    bool _findSpritesOnAwake = true;
    std::vector<SpriteStateData> _stateData;

    // Flags that no entry shares leave the sprites as they are.
    void UpdateState(ActorInteractionIndicatorFlags flags) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    // The interactions it registered with; they do not own it.
    std::vector<Engine::Weak<ActorInteraction>> _registeredWith;
};

} // namespace Veltra
