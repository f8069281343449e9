/*
 * Holds the part of a promise that doesn't depend on its value type: status, error, continuations
 * and progress callbacks. The typed promise asks CanSettle, stores its value and then calls
 * Settle, so continuations find the value in place. Callbacks may add others, settle the promise
 * or report progress again while a list is walked, which is why both walks go by index and cleanup
 * waits for the outermost report.
 */
#include "engine/async/promise.h"

#include "engine/core/format.h"
#include "engine/core/log.h"

#include <algorithm>
#include <cmath>

namespace Engine::internal {

bool PromiseCore::CanSettle(const char* operation) const {
    if (_status == Status::Pending) return true;
    Debug::LogWarning(format("[Promise] {} ignored: the promise was {} already", operation,
                             _status == Status::Resolved ? "resolved" : "rejected"));
    return false;
}

void PromiseCore::Settle(Status status, std::string error) {
    _status = status;
    _error = std::move(error);
    // A callback that settles the promise during a report is still running; ReportProgress drops
    // the list once it has returned.
    if (_reporting == 0) _progress.clear();
    // Continuations added while these run go to the back, so the order added holds.
    _settling = true;
    for (std::size_t i = 0; i < _settled.size(); ++i) {
        // Moved out first, as a continuation that adds another can make the vector reallocate
        // under it.
        auto callback = std::move(_settled[i]);
        Run(callback);
    }
    _settled.clear();
    _settling = false;
}

void PromiseCore::RejectLogged(const std::string& message) {
    if (_status != Status::Pending) return;
    Debug::LogWarning(message);
    Settle(Status::Rejected, message);
}

void PromiseCore::OnSettled(std::function<void(PromiseCore&)> callback) {
    if (!callback) return;
    // After settling but before the list is done, a new one still queues; run at once, it would
    // overtake those left.
    if (_status == Status::Pending || _settling)
        _settled.push_back(std::move(callback));
    else
        Run(callback);
}

void PromiseCore::OnProgress(std::function<void(float)> callback) {
    if (callback && _status == Status::Pending) _progress.push_back(std::make_unique<std::function<void(float)>>(std::move(callback)));
}

void PromiseCore::ReportProgress(float progress) {
    if (_status != Status::Pending) return;
    if (std::isnan(progress)) {
        Debug::LogWarning("[Promise] a progress of NaN was ignored");
        return;
    }
    progress = std::clamp(progress, 0.0f, 1.0f);
    ++_reporting;
    for (std::size_t i = 0; i < _progress.size() && _status == Status::Pending; ++i) {
        try {
            std::function<void(float)>& report = *_progress[i];
            report(progress);
        } catch (const std::exception& e) {
            Debug::LogError(format("[Promise] exception in a progress callback: {}", e.what()));
        } catch (...) {
            Debug::LogError("[Promise] exception in a progress callback");
        }
    }
    // With a report nested in another, the count goes 2, 1, 0, and just the outer one clears.
    if (--_reporting == 0 && _status != Status::Pending) _progress.clear();
}

void PromiseCore::Run(std::function<void(PromiseCore&)>& callback) {
    // Continuations catch what their handlers throw; this only keeps a stray one from escaping.
    try {
        callback(*this);
    } catch (const std::exception& e) {
        Debug::LogError(format("[Promise] exception in a continuation: {}", e.what()));
    } catch (...) {
        Debug::LogError("[Promise] exception in a continuation");
    }
}

void ReportMissingValue(const PromiseCore& core) {
    Debug::LogError(core.IsPending() ? "[Promise] Value() read before the promise resolved"
                                     : "[Promise] Value() read from a rejected promise");
}

} // namespace Engine::internal
