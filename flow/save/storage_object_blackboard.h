#pragma once

#include "core/state_machines/blackboard.h"
#include "flow/save/i_storage_object.h"

namespace Veltra {

// A blackboard that takes part in saving its actor. Concrete ones derive through
// Engine::AssetType<Derived, StorageObjectBlackboard> so that they clone as themselves.
class StorageObjectBlackboard : public StateMachines::Blackboard, public IStorageObject {};

} // namespace Veltra
