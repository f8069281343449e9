/*
 * Copies a blackboard through the helper shared by the state machine assets.
 */
#include "core/state_machines/blackboard.h"

#include "core/state_machines/machine_internal.h"

namespace Veltra::StateMachines {

// None when a subclass would not copy as its own type.
Blackboard* Blackboard::Clone() const { return internal::CopyAsset(this, "Blackboard"); }

} // namespace Veltra::StateMachines
