/*
 * Takes the loading controller through whole loads with a command whose promise the test settles
 * by hand, so a load lasts as long as the test needs. A request takes effect over the frames
 * stepped afterwards, and the command's counters show which of its steps have run. Both tests look
 * closely at how a load ends: after a rejection, and while a blocker holds it open.
 */
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "flow/loading/loading_controller.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using namespace Veltra::Loading;

// A command whose load the test settles by hand.
class ManualCommand : public LoadingCommand {
public:
    // Load hands out a copy; settling this one settles that copy too, since they share their
    // state.
    Promise<void> promise;
    int begins = 0, ends = 0, loads = 0;
    Promise<void> Load(Component*) override {
        ++loads;
        return promise;
    }
    void LoadProcessBegin() override { ++begins; }
    void LoadProcessEnd() override { ++ends; }
};

class LoadingControllerTest : public ::testing::Test {
protected:
    Runtime runtime;
    LogCapture log;
    LoadingController* controller = LoadingController::Instance();
};

TEST_F(LoadingControllerTest, OneCommandAtATimeAndARejectedOneStillEnds) {
    auto first = std::make_shared<ManualCommand>();
    auto second = std::make_shared<ManualCommand>();
    int finished = 0;
    first->LoadFinishedCallback.Add([&](Object* sender, void*) {
        EXPECT_EQ(sender, controller);
        ++finished;
    });
    controller->Load(first);
    controller->Load(second); // the same frame: the flag is not set yet
    EXPECT_EQ(log.Count("[LoadingController] Already loading!"), 1);
    runtime.StepFrames(5);
    EXPECT_TRUE(controller->IsLoading());
    EXPECT_EQ(first->loads, 1);
    EXPECT_EQ(second->loads, 0);
    // The load is under way by now, so the refusal is checked in both situations: request waiting
    // and load running.
    controller->Load(second);
    EXPECT_EQ(log.Count("[LoadingController] Already loading!"), 2);

    first->promise.Reject("the barn door is stuck");
    runtime.StepFrames(3);
    EXPECT_TRUE(log.Contains("the barn door is stuck", LogLevel::Error));
    EXPECT_FALSE(controller->IsLoading());
    EXPECT_EQ(controller->CurrentCommand(), nullptr);
    EXPECT_EQ(first->begins, 1);
    EXPECT_EQ(first->ends, 1);
    EXPECT_EQ(finished, 1);
    // More frames after the end show that the callback does not fire a second time.
    runtime.StepFrames(3);
    EXPECT_EQ(finished, 1);
}

TEST_F(LoadingControllerTest, BlockerHoldsTheEndUntilCleared) {
    auto command = std::make_shared<ManualCommand>();
    controller->Load(command);
    runtime.StepFrames(3);
    // Set before the promise resolves, so the command's work is done but the load may not end.
    controller->additionalSceneLoadingBlocker = true;
    command->promise.Resolve();
    runtime.StepFrames(5);
    EXPECT_TRUE(controller->IsLoading());
    EXPECT_EQ(command->ends, 0);
    controller->additionalSceneLoadingBlocker = false;
    runtime.Step();
    EXPECT_FALSE(controller->IsLoading());
    EXPECT_EQ(command->ends, 1);
}

} // namespace
