#pragma once

// The state a touch hands a modal interaction to: switches dragging off for the whole world
// (the shared drag configuration's switch), runs the blackboard's interaction, and once its
// running flag falls switches dragging on and returns to the default state. Dragging is also
// switched on when the routine is torn down first (its controller destroyed), so that it never
// stays off.

#include "abilities/controllers/player_controller_state.h"
#include "engine/assets/value_reference.h"
#include "engine/async/routine.h"

namespace Studio::Brackwell::Hoistel::Data {
class HoistelConfig;
}

namespace Veltra {

class Actor;
class ActorInteraction;

class ModalInteractionPlayerControllerState
    : public Engine::AssetType<ModalInteractionPlayerControllerState, PlayerControllerState> {
public:
    using HoistelConfig = Studio::Brackwell::Hoistel::Data::HoistelConfig;

    // Set in the editor.
    Engine::StringReference _defaultStateID;
    Engine::Weak<HoistelConfig> _dragConfig;

    void Enter() override;

    // Run on the controller.
    static Engine::Routine RunInteractionRoutine(Engine::Weak<ModalInteractionPlayerControllerState> self,
                                                 Engine::Weak<ActorInteraction> interaction, Engine::Weak<Actor> target);
};

} // namespace Veltra
