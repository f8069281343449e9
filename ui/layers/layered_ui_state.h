#pragma once

#include "core/state_machines/typed_state.h"
#include "ui/layers/layered_ui_state_machine.h"

namespace Veltra::UI {

// A state of a layer's machine, reaching the machine's layer.
class LayeredUIState : public Engine::AssetType<LayeredUIState, StateMachines::TypedState<LayeredUIStateMachine>> {
public:
    // None without a machine of this type or its layer.
    LayeredUI* UI() const {
        const LayeredUIStateMachine* machine = Parent();
        return machine ? machine->UI() : nullptr;
    }
};

} // namespace Veltra::UI
