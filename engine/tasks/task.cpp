/*
 * Answers questions about a task by reading the state it shares with its copies and the scheduler,
 * so a handle taken earlier sees the outcome once it is written.
 */
#include "engine/tasks/task.h"

#include "engine/tasks/task_state.h"

namespace Engine {

// A default handle gets its own state, so the getters need no null check; two default handles
// therefore compare unequal.
Task::Task() : _state(std::make_shared<internal::TaskState>()) { _state->status = internal::TaskState::Succeeded; }

bool Task::IsCompleted() const { return _state->status != internal::TaskState::Pending; }

bool Task::IsCompletedSuccessfully() const { return _state->status == internal::TaskState::Succeeded; }

bool Task::IsFaulted() const { return _state->status == internal::TaskState::Faulted; }

const std::string& Task::Error() const { return _state->error; }

Task Task::FromError(std::string error) {
    auto state = std::make_shared<internal::TaskState>();
    state->status = internal::TaskState::Faulted;
    state->error = std::move(error);
    return Task(std::move(state));
}

} // namespace Engine
