#pragma once

// Engine-internal: what a Task handle shares with the scheduler.

#include <functional>
#include <string>

namespace Engine::internal {

struct TaskState {
    enum Status { Pending, Succeeded, Faulted };
    Status status = Pending;
    std::string error;
    std::function<void()> work;
};

} // namespace Engine::internal
