/*
 * Checks that work given to MainThreadTasks::Run waits in a queue, runs when the runtime steps a
 * frame and reports its outcome through the returned Task. The tests schedule lambdas, step the
 * runtime and then read the task's state, the pending count and the captured log. The lifetime
 * test makes its own runtime, because it has to end one while work is still queued.
 */
#include "engine/tasks/main_thread_tasks.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Engine;

namespace {

class MainThreadTasksTest : public ::testing::Test {
protected:
    // Declared before the runtime, so it is destroyed after it and can still receive what the
    // runtime logs while shutting down.
    LogCapture log;
    Runtime runtime;
};

TEST_F(MainThreadTasksTest, TasksRunAtTheEndOfTheFrameInTheOrderScheduled) {
    std::vector<int> ran;
    Task first = MainThreadTasks::Run([&] { ran.push_back(1); });
    Task second = MainThreadTasks::Run([&] { ran.push_back(2); });
    EXPECT_FALSE(first.IsCompleted());
    EXPECT_EQ(MainThreadTasks::PendingCount(), 2);

    runtime.Step();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_EQ(MainThreadTasks::PendingCount(), 0);
}

TEST_F(MainThreadTasksTest, ATaskThatThrowsFaultsOnlyItself) {
    bool afterRan = false;
    Task failing = MainThreadTasks::Run([] { throw std::runtime_error("bad bones"); });
    Task after = MainThreadTasks::Run([&] { afterRan = true; });

    runtime.Step();
    EXPECT_TRUE(failing.IsCompleted());
    EXPECT_TRUE(failing.IsFaulted());
    EXPECT_EQ(failing.Error(), "bad bones");
    EXPECT_TRUE(log.Contains("[MainThreadTasks] task faulted: bad bones", LogLevel::Error));
    EXPECT_TRUE(afterRan);
    EXPECT_TRUE(after.IsCompletedSuccessfully());
    EXPECT_FALSE(after.IsFaulted());
}

TEST_F(MainThreadTasksTest, WorkScheduledByATaskWaitsForTheNextFrame) {
    Task inner;
    bool innerRan = false;
    // The outer task queues the inner one in the middle of a pass; if that pass picked it up, a
    // task that reschedules itself could keep the frame from ending.
    MainThreadTasks::Run([&] { inner = MainThreadTasks::Run([&] { innerRan = true; }); });
    runtime.Step();
    EXPECT_FALSE(innerRan);
    EXPECT_FALSE(inner.IsCompleted());
    runtime.Step();
    EXPECT_TRUE(innerRan);
}

TEST_F(MainThreadTasksTest, NoWorkIsRefusedAsAFaultedTask) {
    Task none = MainThreadTasks::Run(nullptr);
    EXPECT_TRUE(none.IsFaulted());
    EXPECT_TRUE(log.Contains("[MainThreadTasks]", LogLevel::Error));
    // A default Task counts as a success, so refused work is told apart by its fault.
    EXPECT_TRUE(Task().IsCompletedSuccessfully());
}

TEST(MainThreadTasksLifetimeTest, TasksLeftWhenTheRuntimeEndsFaultWithoutRunning) {
    LogCapture log;
    Task left;
    bool ran = false;
    {
        Runtime runtime;
        left = MainThreadTasks::Run([&] { ran = true; });
    }
    EXPECT_FALSE(ran);
    EXPECT_TRUE(left.IsFaulted());
    EXPECT_TRUE(log.Contains("never ran", LogLevel::Warning));
}

} // namespace
