#pragma once

#include "engine/async/routine.h"
#include "engine/core/callback_list.h"

#include <memory>
#include <string>

namespace Engine {

class AsyncOperation;
namespace internal {
struct AsyncOperationState;

class OperationWait {
public:
    explicit OperationWait(std::shared_ptr<AsyncOperationState> state) : _state(std::move(state)) {}
    bool await_ready() const;
    void await_suspend(RoutineFrame frame) const;
    void await_resume() const noexcept {}

private:
    std::shared_ptr<AsyncOperationState> _state;
};
} // namespace internal

// Work that the engine carries out over several frames (a scene load). A handle: copies name
// the same operation, which stays readable as long as someone holds it. A routine waits for
// one with `co_await operation`.
class AsyncOperation {
public:
    // A new operation, not done; the code that runs it reports progress and finishes it.
    AsyncOperation();

    bool IsDone() const;
    // 0..1; 1 once done.
    float Progress() const;
    // Done without having done its work; Error() says why.
    bool Failed() const;
    const std::string& Error() const;

    // A scene load held back (false) stops at progress 0.9 until this turns true. Default true.
    bool AllowSceneActivation() const;
    void SetAllowSceneActivation(bool allow);

    // Runs once, when the operation is done; one added later does not run.
    CallbackList<AsyncOperation>& Completed() const;

    // For the code that runs the operation.
    void ReportProgress(float progress) const;
    void Finish() const;
    void Fail(std::string error) const;

    internal::OperationWait operator co_await() const { return internal::OperationWait(_state); }

    friend bool operator==(const AsyncOperation& a, const AsyncOperation& b) { return a._state == b._state; }

private:
    void Complete(bool failed, std::string error) const;

    std::shared_ptr<internal::AsyncOperationState> _state;
};

} // namespace Engine
