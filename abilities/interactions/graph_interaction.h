#pragma once

#include "abilities/interactions/actor_interaction.h"

#include <string>

namespace Veltra {

// Hands its work to the visual-script graph on its object: fires `_graphInteractionEventName`
// with the target actor and itself, and runs until the graph calls FinishGraphInteraction.
// A graph that never calls it keeps the interaction (and whoever waits on it) waiting.
class GraphInteraction : public ActorInteraction {
public:
    // Set in the editor; empty: the interaction ends at once.
    std::string _graphInteractionEventName;

    void FinishGraphInteraction() { _isFinished = true; }
    bool IsFinished() const { return _isFinished; }

protected:
    Engine::Routine InteractionRoutine(Engine::Weak<Actor> actor) override;

private:
    static Engine::Routine GraphRoutine(Engine::Weak<GraphInteraction> self, Engine::Weak<Actor> actor);

    bool _isFinished = false;
};

} // namespace Veltra
