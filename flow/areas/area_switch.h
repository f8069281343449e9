#pragma once

// What the components that leave an area share.

#include "engine/async/async_operation.h"
#include "engine/async/routine.h"
#include "engine/core/component.h"

#include <memory>
#include <string>

namespace Veltra::Loading {
class BaseAreaLoadingCommand;
}

namespace Veltra::internal {

// Whether the loading controller exists and runs a load.
bool LoadInProgress();
// Saves through the SaveGame on `owner`'s object and waits until that settles, however it
// settles; without one, logs `owner` (its class in brackets, as `prefix`) needing one and ends.
Engine::Routine SaveBeforeLeaving(Engine::Weak<Engine::Component> owner, std::string prefix);
// Stores the command as the hub scene's pending command and loads "BootstrapScene".
Engine::AsyncOperation HandOver(std::shared_ptr<Loading::BaseAreaLoadingCommand> command);

} // namespace Veltra::internal
