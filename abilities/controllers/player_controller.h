#pragma once

#include "abilities/controllers/controller.h"
#include "engine/assets/value_reference.h"

namespace Engine {
class InputPlayer;
}

namespace Veltra {

// The controller of a person at the device, reading one player of the input actions.
class PlayerController : public Controller {
public:
    // The id of the state the machine starts in.
    Engine::StringReference _defaultStateID;
    // Which player of the input actions this controller reads.
    int _playerIndex = 0;

    std::string DefaultStateID() const override { return _defaultStateID.Value(); }

    // Binds the controller to its player: the one at `_playerIndex`, or the system player when
    // there is no such player. Does nothing while the input actions are not ready.
    virtual void InitializeInput();
    // Binds first when not bound yet; none while the input actions are not ready.
    Engine::InputPlayer* InputPlayer();

private:
    // Owned by the input actions of the runtime, which outlive every scene.
    Engine::InputPlayer* _inputPlayer = nullptr;
};

} // namespace Veltra
