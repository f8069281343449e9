/*
 * Brackets one Spawn call between StartInteraction and EndInteraction, finishing without a wait.
 */
#include "items/machines/fixed_spawner_interaction.h"

#include "items/machines/fixed_spawner.h"

namespace Veltra {

bool FixedSpawnerInteraction::CanInteract(Actor* actor) { return dynamic_cast<FixedSpawner*>(actor) != nullptr; }

Engine::Routine FixedSpawnerInteraction::InteractionRoutine(Engine::Weak<Actor> actor) { return Run(this, actor); }

Engine::Routine FixedSpawnerInteraction::Run(Engine::Weak<FixedSpawnerInteraction> self, Engine::Weak<Actor> actor) {
    if (!self) co_return;
    self->StartInteraction(actor.Get());
    if (auto* spawner = dynamic_cast<FixedSpawner*>(actor.Get())) spawner->Spawn();
    // Spawn runs event listeners, which may destroy the interaction or the target, so both weak
    // references are read again.
    if (self) self->EndInteraction(actor.Get());
    co_return;
}

} // namespace Veltra
