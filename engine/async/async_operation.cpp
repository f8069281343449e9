/*
 * Keeps the shared state behind operation handles and moves it once from pending to done. Finish
 * and Fail both go through Complete, which stores the outcome and then runs the completed
 * callbacks. A routine that awaits an operation is parked as a poll on the done flag, so it goes
 * on at a later polling stage, not from inside Complete.
 */
#include "engine/async/async_operation.h"

#include "engine/core/format.h"
#include "engine/core/log.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace Engine {

namespace internal {

struct AsyncOperationState {
    bool done = false;
    bool failed = false;
    bool allowSceneActivation = true;
    float progress = 0;
    std::string error;
    CallbackList<AsyncOperation> completed;
};

namespace {
bool IsOperationDone(const void* state) { return static_cast<const AsyncOperationState*>(state)->done; }
} // namespace

bool OperationWait::await_ready() const { return _state->done; }

void OperationWait::await_suspend(RoutineFrame frame) const {
    // The poll gets a bare pointer; the OperationWait in the suspended routine's frame holds the
    // shared state that keeps it valid.
    Suspend(frame.promise(), WaitKind::Poll, 0, &IsOperationDone, _state.get());
}

} // namespace internal

AsyncOperation::AsyncOperation() : _state(std::make_shared<internal::AsyncOperationState>()) {}

bool AsyncOperation::IsDone() const { return _state->done; }
float AsyncOperation::Progress() const { return _state->progress; }
bool AsyncOperation::Failed() const { return _state->failed; }
const std::string& AsyncOperation::Error() const { return _state->error; }
bool AsyncOperation::AllowSceneActivation() const { return _state->allowSceneActivation; }
void AsyncOperation::SetAllowSceneActivation(bool allow) { _state->allowSceneActivation = allow; }
CallbackList<AsyncOperation>& AsyncOperation::Completed() const { return _state->completed; }

void AsyncOperation::ReportProgress(float progress) const {
    // NaN is turned away here because clamp would let it through.
    if (_state->done || std::isnan(progress)) return;
    _state->progress = std::clamp(progress, 0.0f, 1.0f);
}

void AsyncOperation::Finish() const { Complete(false, {}); }

void AsyncOperation::Fail(std::string error) const { Complete(true, std::move(error)); }

void AsyncOperation::Complete(bool failed, std::string error) const {
    if (_state->done) {
        Debug::LogWarning("[AsyncOperation] already done; ignoring a second finish");
        return;
    }
    // The fields are set before the callbacks run, so that they read a finished operation, and a
    // Finish or Fail from within one meets the check above.
    _state->done = true;
    _state->failed = failed;
    _state->error = std::move(error);
    _state->progress = 1;
    try {
        _state->completed.Invoke(*this);
    } catch (const std::exception& e) {
        Debug::LogError(format("[AsyncOperation] exception in a Completed callback: {}", e.what()));
    } catch (...) {
        Debug::LogError("[AsyncOperation] exception in a Completed callback");
    }
    // Callbacks often hold the operation; dropping them frees it.
    _state->completed.Clear();
}

} // namespace Engine
