/*
 * Follows scene setups through loading and unloading frame by frame, both with the immediate calls
 * and with the asynchronous operation. A test issues a request, reads the open scenes at once,
 * then steps the runtime and reads them again, so the number of frames each stage takes is part of
 * the expectation. A fresh runtime starts with one open scene, "Untitled", which is why it appears
 * in so many lists. The report texts are matched literally, so rewording a log message breaks
 * these tests.
 */
#include "tools/scenes/scene_management.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Engine::LoadSceneMode;
using Engine::Scenes;
using Veltra::SceneManagement::RuntimeSceneSetup;
using Veltra::SceneManagement::SceneManagement;

namespace {

std::vector<std::string> OpenScenes() {
    std::vector<std::string> names;
    for (int i = 0; i < Scenes::Count(); ++i) names.push_back(Scenes::GetAt(i).Name());
    return names;
}

// Adds nothing to Component; it exists only to give StartRoutine an owner.
class Waiter : public Engine::Component {};

class SceneManagementTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scenes::Register({"Hills", 1, [](Engine::Scene) { Engine::GameObject::Create("hill"); }});
        Scenes::Register({"Pond", 2, [](Engine::Scene) { Engine::GameObject::Create("duck"); }});
    }

    // Constructed before the runtime and destroyed after it, so the capture spans the runtime's
    // whole life.
    Engine::LogCapture log;
    Engine::Runtime runtime;
};

TEST_F(SceneManagementTest, ASetupIsValidWhenEveryPathIsInTheBuild) {
    // A build index of -1 registers the scene without making it part of the build, so a setup
    // naming Sketch is as invalid as one naming an unregistered scene. An empty setup is valid.
    Scenes::Register({"Sketch", -1, [](Engine::Scene) {}});
    EXPECT_TRUE(RuntimeSceneSetup().IsValid());
    EXPECT_TRUE(RuntimeSceneSetup({"Hills", "Pond"}, "").IsValid());
    EXPECT_FALSE(RuntimeSceneSetup({"Hills", "Sketch"}, "").IsValid());
    EXPECT_FALSE(RuntimeSceneSetup({"Nowhere"}, "").IsValid());
}

TEST_F(SceneManagementTest, SingleLoadKeepsAPlaceholderWhileTheLastSceneGoes) {
    ASSERT_EQ(OpenScenes(), (std::vector<std::string>{"Untitled"}));
    SceneManagement::LoadSceneSetup(RuntimeSceneSetup({"Hills", "Pond"}, "Pond"));
    // Nothing has been stepped yet: Untitled is still listed although its unloading has been
    // requested, and the placeholder is there so that it will not be the last scene. The wanted
    // active scene is only remembered, since Pond is not open yet.
    EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Untitled", SceneManagement::PLACEHOLDER_SCENE_NAME}));
    EXPECT_EQ(SceneManagement::PendingActiveScene(), "Pond");

    runtime.Step();
    // The first frame completes the unload and both loads and makes Pond active. The placeholder
    // goes one frame later, when real scenes are open to take over.
    EXPECT_EQ(OpenScenes(), (std::vector<std::string>{SceneManagement::PLACEHOLDER_SCENE_NAME, "Hills", "Pond"}));
    EXPECT_EQ(Scenes::GetActive().Name(), "Pond");
    runtime.Step();
    EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Hills", "Pond"}));
    EXPECT_TRUE(log.Contains("Removing Placeholder Scene: Hills"));
    EXPECT_TRUE(log.Contains("LoadSceneSetup Report\nGenerating collection of scenes to unload\n"
                             "- Queueing to unload: Untitled\nBeginning unload process\n"
                             "! Generating a placeholder scene\n- Unloading scene: Untitled\n"
                             "Beginning load process\nLoading scene Hills\nLoading scene Pond\n"
                             "Completed load scene process"));

    // All open already: nothing loads, the active scene is set at once.
    SceneManagement::LoadSceneSetup(RuntimeSceneSetup({"Hills", "Pond"}, "Hills"));
    EXPECT_EQ(Scenes::GetActive().Name(), "Hills");
    runtime.Step();
    EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Hills", "Pond"}));
    // Both "Loading scene" lines of the first call stand in one report message, so the count is 1,
    // and the second call must add none.
    EXPECT_EQ(log.Count("Loading scene "), 1);
}

// Barn is not registered, so it is logged as an error and skipped while Hills still loads. As Barn
// was also the requested active scene and never opens, Untitled stays active.
TEST_F(SceneManagementTest, AdditiveLoadKeepsOpenScenesAndSkipsUnknownOnes) {
    SceneManagement::LoadSceneSetup(RuntimeSceneSetup({"Hills", "Barn"}, "Barn"), LoadSceneMode::Additive);
    runtime.Step();
    EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Untitled", "Hills"}));
    EXPECT_EQ(Scenes::GetActive().Name(), "Untitled");
    EXPECT_TRUE(log.Contains("not registered", Engine::LogLevel::Error));
}

TEST_F(SceneManagementTest, UnloadingASetupKeepsAPlaceholderForTheLastScene) {
    SceneManagement::LoadSceneSetup(RuntimeSceneSetup({"Hills"}, ""), LoadSceneMode::Additive);
    runtime.StepFrames(2);
    // Scenes are unloaded in list order. Hills can go directly because Untitled is still open;
    // Untitled is then the last one, so a placeholder is made just before it is unloaded.
    SceneManagement::UnloadSceneSetup(RuntimeSceneSetup({"Hills", "Untitled"}, ""));
    runtime.Step();
    EXPECT_EQ(OpenScenes(), (std::vector<std::string>{SceneManagement::PLACEHOLDER_SCENE_NAME}));
    EXPECT_TRUE(log.Contains("UnloadSceneSetup Report\n- Unloading Hills\n! Generating placeholder scene\n"
                             "- Unloading Untitled\nCompleted UnloadSceneSetup"));
}

TEST_F(SceneManagementTest, HeldBackAsyncLoadWaitsPreloadedUntilAllowed) {
    // The last argument holds activation back, so the operation loads up to a point and stops
    // there until SetAllowSceneActivation is called.
    auto op = SceneManagement::LoadSceneSetupAsync(RuntimeSceneSetup({"Hills", "Pond"}, "Pond"),
                                                   LoadSceneMode::Single, false);
    EXPECT_TRUE(op->Contains("Pond"));
    EXPECT_FALSE(op->IsPreLoaded());
    EXPECT_EQ(op->Progress(), 0.0f);
    runtime.StepFrames(5);
    EXPECT_TRUE(op->IsPreLoaded());
    EXPECT_FALSE(op->IsDone());
    // Held back, both loads stop at 0.9, so the combined progress does too. KeepWaiting is already
    // false at this stage, which lets a waiting routine go on and allow activation itself.
    EXPECT_NEAR(op->Progress(), 0.9f, 1e-6f);
    EXPECT_FALSE(op->KeepWaiting());
    // No placeholder here: the engine keeps its last open scene.
    EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Untitled"}));
    EXPECT_TRUE(log.Contains("cannot unload the last loaded scene", Engine::LogLevel::Error));

    op->SetAllowSceneActivation(true);
    // Once activation is allowed, waiting means waiting for the end, so KeepWaiting turns true
    // again until the scenes are open.
    EXPECT_TRUE(op->KeepWaiting());
    runtime.StepFrames(2);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(op->Progress(), 1.0f);
    // Untitled remains even though the mode is Single, because the engine refused to unload it
    // while it was the only open scene.
    EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Untitled", "Hills", "Pond"}));
    EXPECT_EQ(Scenes::GetActive().Name(), "Pond");
    EXPECT_TRUE(log.Contains("LoadSceneSetupAsync Report\nMode: Single Allow Activation: false\n"
                             "Generating collection of scenes to unload\n\t-Untitled\n"
                             "Generating collection of scenes to load\n\t-Hills\n\t-Pond\n"
                             "Completed with operations. Performing loads in routine"));
}

// Untitled is already open and Barn is unknown, so no load operation is started. The operation
// must still report itself finished, and does so before any frame has run.
TEST_F(SceneManagementTest, AsyncLoadWithNothingToLoadIsDoneWithProgressOne) {
    auto op = SceneManagement::LoadSceneSetupAsync(RuntimeSceneSetup({"Untitled", "Barn"}, "Untitled"),
                                                   LoadSceneMode::Additive);
    EXPECT_TRUE(op->IsPreLoaded());
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(op->Progress(), 1.0f);
}

// The operation is taken by value, so the coroutine frame holds its own share of it across the
// suspension. The pointer is not protected that way: the caller's int must outlive the routine.
Engine::Routine AwaitSetup(std::shared_ptr<Veltra::SceneManagement::RuntimeSceneSetupAsyncOp> op, int* resumedAt) {
    auto wait = op->Wait();
    co_await wait;
    *resumedAt = static_cast<int>(Engine::Time::FrameCount());
}

TEST_F(SceneManagementTest, ARoutineWaitsUntilTheSetupIsDone) {
    auto* waiter = Engine::GameObject::Create("waiter")->AddComponent<Waiter>();
    Engine::Object::DontDestroyOnLoad(waiter->GetGameObject());
    auto op = SceneManagement::LoadSceneSetupAsync(RuntimeSceneSetup({"Hills"}, "Hills"), LoadSceneMode::Additive);
    // Stays -1 if the routine never resumes, which keeps that failure apart from resuming in the
    // wrong frame.
    int resumedAt = -1;
    Engine::StartRoutine(waiter, AwaitSetup(op, &resumedAt));
    runtime.StepFrames(3);
    EXPECT_EQ(resumedAt, 3);
    EXPECT_EQ(Scenes::GetActive().Name(), "Hills");
}

} // namespace
