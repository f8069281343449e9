/*
 * Copies a transition through the shared helper; StateMachine::Clone then redirects its ends.
 */
#include "core/state_machines/state_transition.h"

#include "core/state_machines/machine_internal.h"

namespace Veltra::StateMachines {

StateTransition* StateTransition::Clone() const { return internal::CopyAsset(this, "StateTransition"); }

} // namespace Veltra::StateMachines
