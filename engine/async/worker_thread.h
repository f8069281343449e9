#pragma once

// One thread per engine run for work that must not hold up a frame (encoding and writing a
// file). Jobs run one at a time in the order posted; a job touches only what it owns or what
// its poster keeps still until it reports. The main thread learns the outcome by polling the
// job's own flag (a routine's WaitUntil) or by waiting for it.
//
//     auto job = Engine::WorkerThread::Post([bytes = std::move(bytes)] { ... write them ... });
//     auto written = Engine::WaitUntil([job] { return job->IsDone(); });
//     co_await written;
//
// The run's end waits for every posted job to finish, so that nothing posted is lost.

#include <functional>
#include <memory>

namespace Engine {

class WorkerJob {
public:
    // Whether the job has run; once true, what it wrote is visible to the caller.
    bool IsDone() const;
    // Blocks the calling thread until the job has run.
    void Wait() const;

    // Shared with the worker thread.
    struct State;

private:
    friend class WorkerThread;
    std::shared_ptr<State> _state;
};

class WorkerThread {
public:
    // Runs `work` on the run's worker thread after every job posted before it. A job that throws
    // is ended as if it had returned; catch inside it to report a failure.
    static std::shared_ptr<WorkerJob> Post(std::function<void()> work);
};

} // namespace Engine
