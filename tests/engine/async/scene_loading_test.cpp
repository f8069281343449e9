/*
 * Checks asynchronous scene loads and unloads frame by frame: progress, activation, order and
 * failure. Registering a scene stores a build callback under its name and index, and the callback
 * runs when the scene activates, so Barn stamps gEvents with the frame of the build. AwaitLoad
 * adds its stamp to the same list when the awaited operation is over, which lets one comparison
 * check both frames and order. The list is global and outlives each test, so SetUp has to empty
 * it.
 */
#include "engine/async/routine.h"
#include "engine/async/scene_loading.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

std::vector<std::string> gEvents;

class Barn : public Component {
protected:
    void OnCreate() override { gEvents.push_back("barn created@" + std::to_string(Time::FrameCount())); }
};

class Loader : public Component {};

Routine AwaitLoad(AsyncOperation operation) {
    // A failed operation ends the wait without throwing, so the outcome is asked for afterwards.
    co_await operation;
    gEvents.push_back(std::string(operation.Failed() ? "load failed@" : "routine goes on@") +
                      std::to_string(Time::FrameCount()));
}

class SceneLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        gEvents.clear();
        Scenes::Register({"Barn", 1, [](Scene) { GameObject::Create("barn")->AddComponent<Barn>(); }});
        loader = GameObject::Create("loader")->AddComponent<Loader>();
        // A load that replaces the open scene would otherwise destroy the loader too, and the
        // routine waiting on that load would be stopped before it could report.
        Object::DontDestroyOnLoad(loader->GetGameObject());
    }

    LogCapture log;
    Runtime runtime;
    Loader* loader = nullptr;
};

TEST_F(SceneLoadingTest, HeldBackActivationWaitsAtNinetyPercent) {
    AsyncOperation load = AsyncScenes::LoadAsync("Barn");
    load.SetAllowSceneActivation(false);
    int completed = 0;
    load.Completed().Add([&](AsyncOperation) { ++completed; });
    StartRoutine(loader, AwaitLoad(load));

    // Progress grows by 0.3 a frame up to 0.9 in frame 3. The two further frames at 0.9 show that
    // it is held there and not merely slow.
    for (float expected : {0.3f, 0.6f, 0.9f, 0.9f, 0.9f}) {
        runtime.Step();
        EXPECT_NEAR(load.Progress(), expected, 1e-6f);
    }
    EXPECT_FALSE(load.IsDone());
    EXPECT_FALSE(Scenes::GetByName("Barn").IsValid());
    EXPECT_TRUE(gEvents.empty());

    load.SetAllowSceneActivation(true);
    runtime.Step();
    EXPECT_TRUE(load.IsDone());
    EXPECT_FALSE(load.Failed());
    EXPECT_EQ(load.Progress(), 1.0f);
    EXPECT_EQ(Scenes::GetActive().Name(), "Barn");
    // The callback was added before the load finished and must be called once, not again in later
    // frames.
    EXPECT_EQ(completed, 1);
    // Built at the start of frame 6; the waiting routine goes on after that frame's hooks.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"barn created@6", "routine goes on@6"}));
}

TEST_F(SceneLoadingTest, LoadWithActivationAllowedFinishesInAFewFrames) {
    AsyncOperation load = AsyncScenes::LoadAsync("Barn", LoadSceneMode::Additive);
    // At 0.3 a frame the load reaches 0.9 in frame 3 and, with nothing holding it back, activates
    // in that same frame. Two frames are therefore too few and three enough.
    runtime.StepFrames(2);
    EXPECT_FALSE(load.IsDone());
    runtime.Step();
    EXPECT_TRUE(load.IsDone());
    EXPECT_EQ(Scenes::Count(), 2);
}

TEST_F(SceneLoadingTest, LoadsActivateInTheOrderAskedOnePerFrame) {
    Scenes::Register({"Field", 2, [](Scene) {}});
    AsyncOperation barn = AsyncScenes::LoadAsync("Barn", LoadSceneMode::Additive);
    AsyncOperation field = AsyncScenes::LoadAsync("Field", LoadSceneMode::Additive);
    barn.SetAllowSceneActivation(false);
    // Five frames are more than the three a load needs, so the field is kept waiting by the barn
    // and not by its own progress.
    runtime.StepFrames(5);
    EXPECT_FALSE(field.IsDone()); // held back behind the barn
    barn.SetAllowSceneActivation(true);
    runtime.Step();
    EXPECT_TRUE(barn.IsDone());
    EXPECT_FALSE(field.IsDone());
    runtime.Step();
    EXPECT_TRUE(field.IsDone());
    // Index 0 is the scene that was open from the start, so the additive loads begin at 1.
    EXPECT_EQ(Scenes::GetAt(1).Name(), "Barn");
    EXPECT_EQ(Scenes::GetAt(2).Name(), "Field");
}

TEST_F(SceneLoadingTest, UnknownSceneFailsAtOnce) {
    AsyncOperation load = AsyncScenes::LoadAsync("Pigsty");
    EXPECT_TRUE(load.IsDone());
    EXPECT_TRUE(load.Failed());
    EXPECT_TRUE(log.Contains("Scene 'Pigsty' couldn't be loaded", LogLevel::Error));
    // A routine waiting for it does not hang.
    StartRoutine(loader, AwaitLoad(load));
    // No step has run: the operation was already over when awaited, so the routine passed through
    // its wait inside StartRoutine at frame 0.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"load failed@0"}));
}

TEST_F(SceneLoadingTest, UnloadIsDoneOnceTheSceneIsGone) {
    AsyncOperation load = AsyncScenes::LoadAsync("Barn", LoadSceneMode::Additive);
    runtime.StepFrames(3);
    ASSERT_TRUE(load.IsDone());
    Scene barn = Scenes::GetByName("Barn");
    AsyncOperation unload = AsyncScenes::UnloadAsync(barn);
    EXPECT_FALSE(unload.IsDone());
    runtime.Step();
    EXPECT_TRUE(unload.IsDone());
    // A Scene is a handle, so this copy notices that the scene is gone. Using it for another
    // unload gives a failed operation.
    EXPECT_FALSE(barn.IsValid());

    AsyncOperation again = AsyncScenes::UnloadAsync(barn);
    EXPECT_TRUE(again.Failed());
}

} // namespace

namespace {

TEST_F(SceneLoadingTest, EmptySceneMadeAtRunTimeIsOpenAtOnce) {
    Scene made = Scenes::CreateScene("Holder");
    EXPECT_TRUE(made.IsLoaded());
    EXPECT_EQ(Scenes::Count(), 2);
    EXPECT_EQ(made.RootCount(), 0);
    // Making a scene opens it beside the current one without making it active.
    EXPECT_NE(Scenes::GetActive(), made);
    EXPECT_FALSE(Scenes::CreateScene("Holder").IsValid());
    EXPECT_FALSE(Scenes::CreateScene("").IsValid());
    // The two refused creations above log one error each.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 2);

    AsyncOperation unload = AsyncScenes::UnloadAsync("Holder");
    EXPECT_FALSE(unload.IsDone());
    runtime.Step();
    EXPECT_TRUE(unload.IsDone());
    EXPECT_FALSE(made.IsValid());
    EXPECT_TRUE(AsyncScenes::UnloadAsync("Holder").Failed());
}

TEST_F(SceneLoadingTest, LoadsAskedForCountAsLoadingUntilBuilt) {
    // -1 is also what BuildIndexOf gives for an unregistered name such as "Pigsty", so that value
    // alone does not tell whether a scene is registered.
    Scenes::Register({"Field", -1, [](Scene) {}});
    EXPECT_EQ(Scenes::BuildIndexOf("Barn"), 1);
    EXPECT_EQ(Scenes::BuildIndexOf("Field"), -1);
    EXPECT_EQ(Scenes::BuildIndexOf("Pigsty"), -1);

    Scenes::Load("Field", LoadSceneMode::Additive);
    AsyncOperation barn = AsyncScenes::LoadAsync("Barn", LoadSceneMode::Additive);
    EXPECT_TRUE(AsyncScenes::IsLoading("Field"));
    EXPECT_TRUE(AsyncScenes::IsLoading("Barn"));
    // The plain Load is built in the very next frame, while the asynchronous one needs three, so
    // the two stop counting as loading at different times.
    runtime.Step();
    EXPECT_FALSE(AsyncScenes::IsLoading("Field"));
    EXPECT_TRUE(AsyncScenes::IsLoading("Barn"));
    runtime.StepFrames(2);
    EXPECT_TRUE(barn.IsDone());
    EXPECT_FALSE(AsyncScenes::IsLoading("Barn"));
}

} // namespace
