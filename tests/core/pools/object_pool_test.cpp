/*
 * Exercises object reuse through get and release, both on a pool held by the fixture and on the
 * shared list pool. The counts and the pointers handed out show whether an object was made or
 * reused. Wrong releases are judged by the log, since they must leave the stored objects as they
 * were.
 */
#include "core/pools/list_pool.h"
#include "core/pools/object_pool.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Veltra::Utilities::ListPool;
using Veltra::Utilities::ObjectPool;

struct Bucket {
    int water = 0;
};

class ObjectPoolTest : public ::testing::Test {
protected:
    Engine::LogCapture log;
    int gets = 0;
    // The first hook runs on new and reused objects alike, so one creation and one reuse give gets
    // = 2; the second resets an object as it is released.
    ObjectPool<Bucket> pool{[this](Bucket&) { ++gets; }, [](Bucket& bucket) { bucket.water = 0; }};
};

TEST_F(ObjectPoolTest, ReleasedObjectsAreHandedOutAgain) {
    Bucket* bucket = pool.Get();
    EXPECT_EQ(pool.countAll(), 1);
    EXPECT_EQ(pool.countActive(), 1);
    EXPECT_EQ(pool.countInactive(), 0);
    bucket->water = 5;
    pool.Release(bucket);
    EXPECT_EQ(pool.countActive(), 0);
    EXPECT_EQ(pool.countInactive(), 1);
    EXPECT_EQ(bucket->water, 0);

    EXPECT_EQ(pool.Get(), bucket);
    EXPECT_EQ(pool.countAll(), 1);
    EXPECT_EQ(gets, 2);
}

TEST_F(ObjectPoolTest, AnObjectReleasedTwiceIsKeptOnce) {
    const char* message = "Internal error. Trying to release object that is already released to pool.";
    Bucket* first = pool.Get();
    Bucket* second = pool.Get();
    pool.Release(first);
    pool.Release(first); // on top of the stack
    EXPECT_EQ(log.Count(message), 1);
    EXPECT_EQ(pool.countInactive(), 1);

    pool.Release(second);
    pool.Release(first); // below the top
    EXPECT_EQ(log.Count(message), 2);
    EXPECT_EQ(pool.countInactive(), 2);

    // Two callers never share one object.
    Bucket* a = pool.Get();
    Bucket* b = pool.Get();
    // Two objects are stored, so the third Get has to make one and countAll rises to 3.
    Bucket* c = pool.Get();
    EXPECT_NE(a, b);
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_EQ(pool.countAll(), 3);
}

TEST_F(ObjectPoolTest, ObjectsThePoolDidNotMakeAreRefused) {
    Bucket stranger;
    pool.Release(&stranger);
    pool.Release(nullptr);
    // The foreign object and the null are each logged, and neither is stored.
    EXPECT_EQ(log.Count("[ObjectPool]"), 2);
    EXPECT_EQ(pool.countInactive(), 0);
    EXPECT_NE(pool.Get(), &stranger);
}

TEST(ListPoolTest, ReleasedListsComeBackEmpty) {
    std::vector<int>* list = ListPool<int>::Get();
    list->assign({1, 2, 3});
    ListPool<int>::Release(list);
    EXPECT_TRUE(list->empty());
    EXPECT_EQ(ListPool<int>::Get(), list);
    ListPool<int>::Release(list);
}

} // namespace
