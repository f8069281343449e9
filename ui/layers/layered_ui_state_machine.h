#pragma once

#include "core/state_machines/state_machine.h"

namespace Veltra::UI {

class LayeredUI;

// A state machine that runs for one layer of the stack.
class LayeredUIStateMachine : public Engine::AssetType<LayeredUIStateMachine, StateMachines::StateMachine> {
public:
    // None when unset or when the layer is gone.
    LayeredUI* UI() const { return _ui.Get(); }
    void SetUI(LayeredUI* ui) { _ui = ui; }

private:
    Engine::Weak<LayeredUI> _ui;
};

} // namespace Veltra::UI
