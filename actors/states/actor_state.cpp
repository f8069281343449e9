/*
 * Supplies the defaults a concrete state falls back on: the actor is reached through the parent
 * machine, and the storage calls return an already resolved promise, so awaiting them holds nobody
 * up.
 */
#include "actors/states/actor_state.h"

namespace Veltra {

namespace {
Engine::Promise<void> Done() {
    Engine::Promise<void> done;
    done.Resolve();
    return done;
}
} // namespace

Actor* ActorState::Actor() const {
    const ActorStateMachine* machine = Parent();
    return machine ? machine->Actor() : nullptr;
}

Engine::Promise<void> ActorState::Save(std::shared_ptr<StorageChunk>, Engine::Component*, Quillfen::OvistatContext) {
    return Done();
}

Engine::Promise<void> ActorState::Load(std::shared_ptr<StorageChunk>, Engine::Component*, Quillfen::OvistatContext) {
    return Done();
}

} // namespace Veltra
