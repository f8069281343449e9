#pragma once

#include "flow/loading/loading_command.h"

namespace Farmyard::Testing {

// A loading command whose load the test settles by hand: the loading controller stays loading
// until `promise` settles.
class ManualCommand : public Veltra::Loading::LoadingCommand {
public:
    Engine::Promise<void> promise;
    Engine::Promise<void> Load(Engine::Component*) override { return promise; }
};

} // namespace Farmyard::Testing
