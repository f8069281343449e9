/*
 * Exercises promises without a runtime: settling one runs its continuations inside the Resolve or
 * Reject call, so results can be checked on the next line. Then, Catch and Finally return promises
 * of their own, and values, errors and progress travel along these chains. Where order matters,
 * lambdas record what ran in a local list that is compared whole, so a missing or extra call shows
 * too.
 */
#include "engine/async/promise.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Engine;

namespace {

using Events = std::vector<std::string>;

TEST(PromiseTest, ContinuationsRunInOrderAddedAndAtOnceAfterSettling) {
    Events events;
    Promise<int> promise;
    promise.Then([&](int v) { events.push_back("then " + std::to_string(v)); });
    promise.Finally([&] { events.push_back("finally"); });
    promise.Then([&](int) {
        // Added while the others run: after them, still in order.
        promise.Then([&](int) { events.push_back("added while settling"); });
        events.push_back("second then");
    });
    EXPECT_TRUE(events.empty());
    promise.Resolve(3);
    promise.Then([&](int v) { events.push_back("late " + std::to_string(v)); });
    EXPECT_EQ(events, (Events{"then 3", "finally", "second then", "added while settling", "late 3"}));
}

TEST(PromiseTest, SettlesOnlyOnce) {
    LogCapture log;
    Promise<int> promise;
    promise.Resolve(1);
    promise.Resolve(2);
    promise.Reject("late");
    EXPECT_TRUE(promise.IsResolved());
    EXPECT_EQ(promise.Value(), 1);
    // One warning for Resolve(2) and one for the late Reject; neither changes the stored 1.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 2);
}

TEST(PromiseTest, ThenMapsValuesAndChainsOnReturnedPromises) {
    Promise<int> start;
    Promise<std::string> later;
    Promise<std::string> chained = start.Then([](int v) { return v * 2; })
                                       .Then([&](int v) {
                                           EXPECT_EQ(v, 10);
                                           return later;
                                       })
                                       .Then([](const std::string& s) { return s + "!"; });
    Promise<void> done = chained.Then([](const std::string&) {});
    // Runs the first two steps only: 5 becomes 10, and the chain then waits on later. Resolving
    // that with moo runs the third step and gives moo!.
    start.Resolve(5);
    EXPECT_TRUE(chained.IsPending()); // waits for the promise the continuation gave back
    later.Resolve("moo");
    EXPECT_EQ(chained.Value(), "moo!");
    EXPECT_TRUE(done.IsResolved());
}

TEST(PromiseTest, RejectionSkipsContinuationsUntilCatch) {
    Events events;
    Promise<void> start;
    Promise<void> handled = start.Then([&] { events.push_back("skipped"); })
                                .Then([&] { return 1; })
                                .Catch([&](const std::string& error) { events.push_back("caught " + error); });
    // The rejection passes both Then steps unrun and ends at Catch. As Catch handled it without
    // throwing, the promise it returned resolves.
    start.Reject("no hay");
    EXPECT_EQ(events, (Events{"caught no hay"}));
    EXPECT_TRUE(handled.IsResolved());
}

TEST(PromiseTest, ThrowingContinuationRejectsWhatItReturns) {
    Promise<int> start;
    auto thrown = start.Then([](int) -> int { throw std::runtime_error("tractor stuck"); });
    auto fromCatch = thrown.Catch([](const std::string&) { throw std::runtime_error("still stuck"); });
    auto fromFinally = start.Finally([] { throw std::logic_error("gate open"); });
    // A Finally that doesn't throw hands on the outcome it saw, here the error. One that throws,
    // as above, gives a rejection even though start resolves.
    auto passedOn = thrown.Finally([] {});
    start.Resolve(1);
    EXPECT_EQ(thrown.Error(), "tractor stuck");
    EXPECT_EQ(fromCatch.Error(), "still stuck");
    EXPECT_EQ(fromFinally.Error(), "gate open");
    EXPECT_EQ(passedOn.Error(), "tractor stuck");

    Promise<int> fromException;
    try {
        throw std::runtime_error("from a catch block");
    } catch (...) {
        fromException.Reject(std::current_exception());
    }
    EXPECT_EQ(fromException.Error(), "from a catch block");
}

TEST(PromiseTest, ProgressIsForwardedAlongChains) {
    std::vector<float> seen;
    Promise<int> start;
    Promise<int> inner;
    auto chained = start.Then([&](int) { return inner; });
    chained.Progress([&](float p) { seen.push_back(p); });
    start.ReportProgress(0.5f);
    start.ReportProgress(0.25f); // lower than before: still reported
    start.ReportProgress(7.0f);  // clamped
    start.Resolve(1);
    start.ReportProgress(0.75f); // settled: ignored
    inner.ReportProgress(0.5f);  // the chained-on promise reports through as well
    inner.Resolve(2);
    chained.ReportProgress(0.1f);
    // The last 0.5 comes from inner; 0.75 and 0.1 are absent because start and chained had settled
    // by then.
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 0.25f, 1.0f, 0.5f}));
}

TEST(PromiseTest, AllGathersValuesInOrderOrTheFirstRejection) {
    std::vector<Promise<int>> parts(3);
    auto all = Promise<int>::All(parts);
    // Resolved out of order, yet each value keeps the place of its promise: 30 comes first and
    // ends up last.
    parts[2].Resolve(30);
    parts[0].Resolve(10);
    EXPECT_TRUE(all.IsPending());
    parts[1].Resolve(20);
    EXPECT_EQ(all.Value(), (std::vector<int>{10, 20, 30}));

    std::vector<Promise<void>> chores(3);
    auto allChores = Promise<void>::All(chores);
    // First means first in time, not in the list: number 1 rejects before number 0, so its error
    // is kept.
    chores[1].Reject("cow escaped");
    chores[0].Reject("second");
    chores[2].Resolve();
    EXPECT_EQ(allChores.Error(), "cow escaped");

    // An empty list leaves nothing to wait for, so the result is settled at once instead of
    // pending for ever.
    EXPECT_TRUE(Promise<int>::All({}).IsResolved());
}

TEST(PromiseTest, ReadingAMissingValueLogsAndGivesADefault) {
    LogCapture log;
    Promise<int> pending;
    // Reading an unsettled promise neither throws nor blocks; it gives 0 for an int and logs an
    // error.
    EXPECT_EQ(pending.Value(), 0);
    EXPECT_TRUE(log.Contains("[Promise] Value() read before", LogLevel::Error));
    EXPECT_TRUE(pending.Error().empty());
}

} // namespace
