/*
 * Registers counting members with the update controller and steps the runtime to see who is ticked
 * in which frame. Members of the Always kind run each frame, while the batches take turns, one
 * batch a frame. Initialize comes before AddUpdate throughout, because the batch count decides
 * which batch indexes are accepted.
 */
#include "core/update/update_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

using namespace Engine;
using namespace Veltra::Update;

struct Ticker : IManualUpdate {
    int ticks = 0;
    bool fail = false;
    void ManualUpdate() override {
        // Counted before the throw, so a failing call still shows in ticks.
        ++ticks;
        if (fail) throw std::runtime_error("sensor broke");
    }
};

class UpdateControllerTest : public ::testing::Test {
protected:
    // Members are built from top to bottom, so the runtime exists by the time the controller is
    // fetched.
    Runtime runtime;
    LogCapture log;
    UpdateController* controller = UpdateController::Instance();
};

TEST_F(UpdateControllerTest, InitializeFixesTheBatchCountOnce) {
    struct Case {
        int argument, batches;
    };
    for (Case c : {Case{0, 1}, Case{1, 1}, Case{-3, 1}, Case{3, 3}}) {
        // A new Runtime brings an uninitialized controller; with a shared one, the first case
        // would fix the count for all the others.
        Runtime fresh;
        auto* own = UpdateController::Instance();
        own->Initialize(c.argument);
        own->Initialize(5);
        EXPECT_EQ(own->BatchCount(), c.batches) << c.argument;
        EXPECT_TRUE(own->Inititalized());
    }
}

TEST_F(UpdateControllerTest, BatchesRotateAndAlwaysMembersTickEveryFrame) {
    controller->Initialize(3);
    Ticker always, batch2, both;
    // Index 7 is out of range for three batches, but it is not checked for an Always member.
    controller->AddUpdate(&always, UpdateType::Always, 7);
    controller->AddUpdate(&batch2, UpdateType::Batched, 2);
    // Registered in both ways: 9 ticks as an Always member and 3 with batch 2 make the 12 below.
    controller->AddUpdate(&both, UpdateType::Always, 0);
    controller->AddUpdate(&both, UpdateType::Batched, 2);
    controller->AddUpdate(&batch2, UpdateType::Batched, 2); // already there
    std::vector<int> batchTicks;
    for (int frame = 1; frame <= 9; ++frame) {
        runtime.Step();
        batchTicks.push_back(batch2.ticks);
    }
    EXPECT_EQ(always.ticks, 9);
    // Batch 2 is third in the rotation, so it runs in frames 3, 6 and 9. Steps of one show that
    // the second add was ignored.
    EXPECT_EQ(batchTicks, (std::vector<int>{0, 0, 1, 1, 1, 2, 2, 2, 3}));
    EXPECT_EQ(both.ticks, 12);

    // One call takes the member out of both groups; left in either, it would tick during the next
    // three frames.
    controller->RemoveUpdate(&both);
    runtime.StepFrames(3);
    EXPECT_EQ(both.ticks, 12);
}

TEST_F(UpdateControllerTest, BatchIndexErrorsAddNothing) {
    controller->Initialize(2);
    Ticker ticker;
    struct Case {
        int batch;
        const char* message;
    };
    for (Case c : {Case{-1, "Argument must be >= 0"}, Case{2, "Argument must be < batchCount"}}) {
        try {
            controller->AddUpdate(&ticker, UpdateType::Batched, c.batch);
            ADD_FAILURE() << "no error for batch " << c.batch;
        } catch (const ArgumentOutOfRangeError& e) {
            EXPECT_STREQ(e.what(), c.message);
            EXPECT_EQ(e.ParamName(), "batch");
        }
    }
    // Four frames run both batches twice, so a member added despite the error would have ticked.
    runtime.StepFrames(4);
    EXPECT_EQ(ticker.ticks, 0);
}

TEST_F(UpdateControllerTest, FailingMemberHoldsItsBatch) {
    controller->Initialize(2);
    Ticker broken, after, other;
    // The failing member is added first. Its exception is logged and ends the batch, and the
    // rotation does not move on, so neither the next member nor batch 1 gets a turn.
    broken.fail = true;
    controller->AddUpdate(&broken, UpdateType::Batched, 0);
    controller->AddUpdate(&after, UpdateType::Batched, 0);
    controller->AddUpdate(&other, UpdateType::Batched, 1);
    runtime.StepFrames(4);
    EXPECT_EQ(broken.ticks, 4); // batch 0 again and again
    EXPECT_EQ(after.ticks, 0);
    EXPECT_EQ(other.ticks, 0);
    EXPECT_EQ(log.Count("sensor broke"), 4);
}

// Always made at one address, as an allocator may place an object made right after another
// is freed.
struct Sensor : Component, IManualUpdate {
    // Hands out the same storage each time, so one Sensor at most may be alive.
    static void* operator new(std::size_t) { return storage; }
    static void operator delete(void*) {}
    void ManualUpdate() override { ++ticks; }
    int ticks = 0;
    alignas(std::max_align_t) static inline unsigned char storage[1024];
};
// The operator new above ignores the requested size, so the fit is checked here.
static_assert(sizeof(Sensor) <= sizeof(Sensor::storage));

TEST_F(UpdateControllerTest, AComponentMadeWhereADestroyedMemberLayIsANewMember) {
    controller->Initialize(1);
    // Without a step in between, the controller has had no frame in which to notice the destroyed
    // member before its address is added again.
    for (bool tickedBetween : {false, true}) {
        auto* first = GameObject::Create("sensor")->AddComponent<Sensor>();
        controller->AddUpdate(first, UpdateType::Always, 0);
        runtime.Step();
        EXPECT_EQ(first->ticks, 1);
        Object::DestroyImmediate(first->GetGameObject()); // never removed from the controller
        if (tickedBetween) runtime.Step();
        auto* second = GameObject::Create("sensor")->AddComponent<Sensor>();
        ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
        controller->AddUpdate(second, UpdateType::Always, 0);
        runtime.StepFrames(2);
        // Exactly two: zero would mean the new component was taken for a duplicate, four that it
        // was listed twice.
        EXPECT_EQ(second->ticks, 2) << "ticked between: " << tickedBetween;
        Object::DestroyImmediate(second->GetGameObject());
    }
}

} // namespace
