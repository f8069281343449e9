#pragma once

#include "actors/states/actor_state_machine.h"
#include "core/state_machines/typed_state.h"
#include "flow/save/i_storage_object.h"

namespace Veltra {

class Actor;

// The base of every state of an actor's machine. Saving and loading do nothing unless a state
// that keeps data overrides both; the actor's storage gives each state its own chunk.
// Concrete states derive through Engine::AssetType<Derived, ActorState>.
class ActorState : public Engine::AssetType<ActorState, StateMachines::TypedState<ActorStateMachine>>,
                   public IStorageObject {
public:
    // The actor of the state's machine; none without a machine of this type or its actor.
    Veltra::Actor* Actor() const;

    // Resolved at once; the chunk is left as it is.
    Engine::Promise<void> Save(std::shared_ptr<StorageChunk> parentChunk, Engine::Component* caller,
                               Quillfen::OvistatContext parentContext) override;
    Engine::Promise<void> Load(std::shared_ptr<StorageChunk> parentChunk, Engine::Component* caller,
                               Quillfen::OvistatContext parentContext) override;
};

} // namespace Veltra
