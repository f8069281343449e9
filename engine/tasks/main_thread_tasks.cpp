/*
 * Queues work and runs it on the runtime's end-of-frame stage. Run wraps the work in a shared
 * state, hands one reference to the scheduler and returns another as the Task, so the caller sees
 * the outcome the scheduler writes. A state leaves Pending once: by success, by an exception, or
 * when the scheduler is destroyed with the work still queued.
 */
#include "engine/tasks/main_thread_tasks.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/tasks/task_state.h"

#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

namespace {

class TaskScheduler final : public RuntimeService, public EngineSystem {
public:
    // After the routines (1000) and scene loads (2000), so that their end-of-frame work can
    // still schedule tasks for this frame.
    static constexpr int kOrder = 3000;

    // The runtime is remembered so that the destructor unregisters from the same one it registered
    // with.
    TaskScheduler() : _runtime(&Runtime::Current()) { _runtime->AddSystem(this); }
    ~TaskScheduler() override {
        _runtime->RemoveSystem(this);
        if (!_queued.empty())
            Debug::LogWarning(format("[MainThreadTasks] {} tasks never ran: the runtime ended", _queued.size()));
        // Task handles may outlive the scheduler, so waiting states are marked faulted rather than
        // left pending for good. Dropping the work also releases what it captured.
        for (auto& state : _queued) {
            state->status = internal::TaskState::Faulted;
            state->error = "[MainThreadTasks] the runtime ended before the task ran";
            state->work = nullptr;
        }
    }

    int Order() const override { return kOrder; }

    void RunStage(FrameStage stage) override {
        if (stage != FrameStage::EndOfFrame) return;
        // A system added during a stage can make the core call this one twice.
        const std::int64_t frame = Time::FrameCount();
        // Without this, a second call in the same frame would run the tasks that the first batch
        // had just scheduled for the next frame.
        if (frame == _lastFrame) return;
        _lastFrame = frame;
        // The running list is empty here, so the swap leaves an empty queue. Tasks added while the
        // batch runs go into that queue, which keeps the loop's list unchanged and defers them to
        // the next frame.
        _running.swap(_queued);
        for (auto& state : _running) Execute(*state);
        _running.clear();
    }

    void Add(std::shared_ptr<internal::TaskState> state) { _queued.push_back(std::move(state)); }
    int Pending() const { return static_cast<int>(_queued.size()); }

private:
    static void Execute(internal::TaskState& state) {
        // Moved into a local so that the captures are freed when this returns, even if Task
        // handles keep the state alive.
        std::function<void()> work = std::move(state.work);
        try {
            work();
            // Reached only if the work returned; a throw skips it and goes to a handler, so one
            // failing task does not stop the rest of the batch.
            state.status = internal::TaskState::Succeeded;
        } catch (const std::exception& e) {
            Fault(state, e.what());
        } catch (...) {
            Fault(state, "unknown exception");
        }
    }

    static void Fault(internal::TaskState& state, const char* what) {
        state.status = internal::TaskState::Faulted;
        state.error = what;
        Debug::LogError(format("[MainThreadTasks] task faulted: {}", what));
    }

    Runtime* _runtime;
    std::vector<std::shared_ptr<internal::TaskState>> _queued;
    std::vector<std::shared_ptr<internal::TaskState>> _running;
    std::int64_t _lastFrame = -1;
};

} // namespace

Task MainThreadTasks::Run(std::function<void()> work) {
    // An empty function would throw when called, so it is refused now, and the caller gets a task
    // that has already faulted.
    if (!work) {
        Debug::LogError("[MainThreadTasks] a task needs work to do");
        return Task::FromError("[MainThreadTasks] no work given");
    }
    if (!Runtime::TryCurrent()) {
        Debug::LogError("[MainThreadTasks] no engine runtime to run the task on");
        return Task::FromError("[MainThreadTasks] no runtime");
    }
    auto state = std::make_shared<internal::TaskState>();
    state->work = std::move(work);
    Runtime::Service<TaskScheduler>().Add(state);
    return Task(std::move(state));
}

// Zero when there is no scheduler. Tasks in the batch now running have left the queue and are not
// counted.
int MainThreadTasks::PendingCount() {
    auto* scheduler = Runtime::TryService<TaskScheduler>();
    return scheduler ? scheduler->Pending() : 0;
}

} // namespace Engine
