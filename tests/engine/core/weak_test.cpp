#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

using namespace Engine;

namespace {

class Sayer {
public:
    virtual ~Sayer() = default;
    virtual int Says() const { return 1; }
};
class Quiet : public Component {};
// An interface after the component: the weak reference still gets back the whole object.
class Parrot : public Quiet, public Sayer {
public:
    int Says() const override { return 7; }
};
// An interface before the component: its Object base does not start it.
class Backwards : public Sayer, public Component {};

class WeakTest : public ::testing::Test {
protected:
    Runtime runtime;
    LogCapture log;
};

TEST_F(WeakTest, ConversionsKeepTheTargetUntilItIsDestroyed) {
    auto* object = GameObject::Create("perch");
    auto* parrot = object->AddComponent<Parrot>();
    Weak<Parrot> weak = parrot;
    const Weak<Quiet> asBase = weak;
    const Weak<Component> asComponent = asBase;
    Weak<Object> asObject = parrot;
    EXPECT_EQ(weak.Get(), parrot);
    EXPECT_EQ(weak->Says(), 7);
    EXPECT_EQ(asBase, static_cast<Quiet*>(parrot));
    EXPECT_EQ(asComponent.Get(), parrot);
    EXPECT_EQ(asObject.Get(), static_cast<Object*>(parrot));
    EXPECT_EQ(Weak<Parrot>(parrot), weak);
    EXPECT_FALSE(weak == nullptr);

    std::vector<Weak<Object>> held(40, asObject); // grows and copies while the object lives
    held.emplace_back(object);
    Weak<Parrot> moved = std::move(weak);
    EXPECT_EQ(moved.Get(), parrot);

    Object::DestroyImmediate(object);
    for (const auto& each : held) EXPECT_TRUE(each.IsNone());
    EXPECT_FALSE(moved);
    EXPECT_FALSE(asComponent);
    EXPECT_EQ(moved, Weak<Parrot>());
    EXPECT_EQ(asObject, nullptr);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(WeakTest, ATypeNotStartingWithItsObjectBaseIsRefusedAloud) {
    auto* backwards = GameObject::Create("odd")->AddComponent<Backwards>();
    const Weak<Backwards> weak = backwards;
    EXPECT_TRUE(weak.IsNone());
    EXPECT_TRUE(log.Contains("[Weak]", LogLevel::Error));
    // Through its Object base it is an ordinary target.
    const Weak<Component> asComponent = static_cast<Component*>(backwards);
    EXPECT_EQ(asComponent.Get(), backwards);
}

// References copied and dropped on other threads while the object goes on this one: the
// lifeline is counted atomically and freed once, by whichever holder is last.
TEST_F(WeakTest, ReferencesDroppedOnOtherThreadsOutliveTheObject) {
    auto* object = GameObject::Create("shared");
    std::vector<std::thread> threads;
    {
        const Weak<GameObject> weak = object;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([weak] {
                for (int i = 0; i < 20000; ++i) {
                    Weak<GameObject> copy = weak;
                    copy.Reset();
                }
            });
    }
    Object::DestroyImmediate(object);
    for (auto& thread : threads) thread.join();
}

} // namespace
