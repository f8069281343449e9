#pragma once

#include "abilities/interactions/actor_interaction.h"

namespace Veltra {

// Put on what touches or taps a fixed spawner: running it on the spawner hands out one copy.
// Only the target's kind decides; the interaction's own conditions are not asked.
class FixedSpawnerInteraction : public ActorInteraction {
public:
    bool CanInteract(Actor* actor) override;

protected:
    Engine::Routine InteractionRoutine(Engine::Weak<Actor> actor) override;

private:
    static Engine::Routine Run(Engine::Weak<FixedSpawnerInteraction> self, Engine::Weak<Actor> actor);
};

} // namespace Veltra
