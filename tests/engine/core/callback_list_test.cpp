#include "engine/core/callback_list.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

namespace {

TEST(CallbackListTest, RunsInOrderAndChangesDuringInvokeTakeEffectAsPromised) {
    CallbackList<int> list;
    std::string ran;
    CallbackList<int>::Token second = 0, third = 0;
    list.Add([&](int n) {
        ran += "a" + std::to_string(n);
        // Removed during the call: it no longer runs; added: it runs from the next call.
        list.Remove(third);
        list.Add([&](int m) { ran += "d" + std::to_string(m); });
    });
    second = list.Add([&](int n) {
        ran += "b" + std::to_string(n);
        list.Remove(second); // itself
    });
    third = list.Add([&](int n) { ran += "c" + std::to_string(n); });
    EXPECT_EQ(list.Count(), 3u);

    list.Invoke(1);
    EXPECT_EQ(ran, "a1b1");
    EXPECT_EQ(list.Count(), 2u); // the first and the one it added

    ran.clear();
    list.Invoke(2);
    EXPECT_EQ(ran, "a2d2");
}

TEST(CallbackListTest, NestedInvokesAndClearKeepEveryEntryUntilTheOuterCallEnds) {
    CallbackList<> list;
    int depth = 0, calls = 0;
    list.Add([&] {
        ++calls;
        if (depth++ == 0) list.Invoke();
    });
    list.Add([&] {
        ++calls;
        list.Clear();
    });
    list.Invoke();
    // The outer call's first, the inner call's first and second; the second cleared the list,
    // so the outer call skips it.
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(list.Empty());
    list.Invoke();
    EXPECT_EQ(calls, 3);
    // Tokens go on after a clear.
    EXPECT_GT(list.Add([] {}), 2u);
}

TEST(CallbackListTest, CopiesHoldTheirOwnEntriesAndMovesHandThemOver) {
    CallbackList<> original;
    int count = 0;
    const auto token = original.Add([&] { ++count; });
    original.Add([&] { count += 10; });

    CallbackList<> copy = original;
    copy.Remove(token); // the copy's entry keeps the original's token
    original.Invoke();
    copy.Invoke();
    EXPECT_EQ(count, 21);

    CallbackList<> moved = std::move(copy);
    moved.Invoke();
    EXPECT_EQ(count, 31);
    copy = moved;
    copy.Invoke();
    EXPECT_EQ(count, 41);
    EXPECT_EQ(original.Count(), 2u);
}

} // namespace
