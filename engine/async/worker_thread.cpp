#include "engine/async/worker_thread.h"

#include "engine/core/runtime.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace Engine {

struct WorkerJob::State {
    std::function<void()> work;
    mutable std::mutex mutex;
    mutable std::condition_variable finished;
    bool done = false;
};

bool WorkerJob::IsDone() const {
    const std::lock_guard lock(_state->mutex);
    return _state->done;
}

void WorkerJob::Wait() const {
    std::unique_lock lock(_state->mutex);
    _state->finished.wait(lock, [this] { return _state->done; });
}

namespace {

// The thread and its queue; made on the first post, joined when the run ends, after the queue
// has run dry.
class Worker final : public RuntimeService {
public:
    Worker() : _thread([this] { Run(); }) {}
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;
    ~Worker() override {
        {
            const std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _wake.notify_one();
        _thread.join();
    }

    void Push(std::shared_ptr<WorkerJob::State> job) {
        {
            const std::lock_guard lock(_mutex);
            _queue.push_back(std::move(job));
        }
        _wake.notify_one();
    }

private:
    void Run() {
        for (;;) {
            std::shared_ptr<WorkerJob::State> job;
            {
                std::unique_lock lock(_mutex);
                _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
                if (_queue.empty()) return;
                job = std::move(_queue.front());
                _queue.pop_front();
            }
            try {
                job->work();
            } catch (...) {
                // The job reports its own failures; a stray exception must not end the thread.
            }
            job->work = nullptr;
            {
                const std::lock_guard lock(job->mutex);
                job->done = true;
            }
            job->finished.notify_all();
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::shared_ptr<WorkerJob::State>> _queue;
    bool _stopping = false;
    // Last: it starts once the rest is built.
    std::thread _thread;
};

} // namespace

std::shared_ptr<WorkerJob> WorkerThread::Post(std::function<void()> work) {
    auto job = std::make_shared<WorkerJob>();
    job->_state = std::make_shared<WorkerJob::State>();
    job->_state->work = std::move(work);
    Runtime::Service<Worker>().Push(job->_state);
    return job;
}

} // namespace Engine
