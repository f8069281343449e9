#pragma once

#include "engine/tasks/task.h"

#include <functional>

namespace Engine {

// The main thread's task scheduler. Work handed to it runs between frames, at the end of the
// frame it was scheduled in (after the routines waiting for the end of the frame); work that
// a task schedules runs at the end of the next frame. A task that throws is logged and faults
// alone. Tasks still waiting when the runtime ends fault without running.
class MainThreadTasks {
public:
    static Task Run(std::function<void()> work);
    // Tasks scheduled and not yet run.
    static int PendingCount();
};

} // namespace Engine
