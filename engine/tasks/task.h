#pragma once

#include <memory>
#include <string>

namespace Engine {

namespace internal {
struct TaskState;
}

// A handle to a piece of work scheduled on the main thread (MainThreadTasks::Run). Copies name
// the same task. A default handle is a task that has nothing to do and is complete.
class Task {
public:
    Task();

    // Ran to its end, threw, or was dropped with its runtime: it will never change again.
    bool IsCompleted() const;
    bool IsCompletedSuccessfully() const;
    bool IsFaulted() const;
    // Why it faulted; empty otherwise.
    const std::string& Error() const;

    // A task that has already faulted with `error` (for work that could not be scheduled).
    static Task FromError(std::string error);

    friend bool operator==(const Task& a, const Task& b) { return a._state == b._state; }

private:
    friend class MainThreadTasks;
    explicit Task(std::shared_ptr<internal::TaskState> state) : _state(std::move(state)) {}

    std::shared_ptr<internal::TaskState> _state;
};

} // namespace Engine
