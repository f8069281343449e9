/*
 * Checks when a scene loader reports that it has finished, which scenes are open at that moment,
 * and how its progress moves. MakeLoader() creates a loader, Attach() records its events in a
 * Watch, and Run() steps the frames and samples progress until the finish is reported. Loading
 * advances only as frames are stepped, so the expected results are frame counts. Attach() has to
 * come before the frames that it should observe.
 */
#include "tools/scenes/multi_scene_loader.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Engine::Scenes;
using Veltra::SceneManagement::MultiSceneLoader;
using LoadMode = Veltra::SceneManagement::MultiSceneLoader::LoadMode;

namespace {

// Names come in the order of the scene indices, so comparisons with this list check the order as
// well.
std::vector<std::string> OpenScenes() {
    std::vector<std::string> names;
    for (int i = 0; i < Scenes::Count(); ++i) names.push_back(Scenes::GetAt(i).Name());
    return names;
}

// A loader in the start scene, its fields set before its creation hook as content sets them.
MultiSceneLoader* MakeLoader(LoadMode mode, bool autoLoad, std::vector<std::string> scenes) {
    // Holds back the creation hook until this scope ends at the return, so the assignments below
    // must stay inside it.
    Engine::BuildScope build;
    auto* loader = Engine::GameObject::Create("loader")->AddComponent<MultiSceneLoader>();
    loader->loadMode = mode;
    loader->shouldAutoLoad = autoLoad;
    loader->SceneList = std::move(scenes);
    return loader;
}

struct Watch {
    // Stays at −1 until the finish is reported, which Run() uses to decide whether to go on
    // sampling.
    int finishedAt = -1;
    std::vector<float> progress;
    std::vector<std::string> openAtFinish;
    std::vector<std::string> announced;
};

class MultiSceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registers the names that the loaders may ask for, with builders that leave the scenes
        // empty.
        Scenes::Register({"Hills", 1, [](Engine::Scene) {}});
        Scenes::Register({"Pond", 2, [](Engine::Scene) {}});
        Scenes::Register({"Barn", 3, [](Engine::Scene) {}});
    }

    void Attach(MultiSceneLoader* loader) {
        loader->LoadingFinished().Add([this](MultiSceneLoader* finished) {
            // An absolute frame number, so a test that starts later has to subtract its own
            // starting frame.
            watch.finishedAt = static_cast<int>(Engine::Time::FrameCount());
            watch.openAtFinish = OpenScenes();
            // Progress must already be complete when the listeners are called, not just
            // afterwards.
            EXPECT_EQ(finished->Progress(), 1.0f);
        });
        MultiSceneLoader::onScenesLoaded().Add([this](std::string scene) { watch.announced.push_back(scene); });
    }

    void Run(MultiSceneLoader* loader, int frames) {
        for (int i = 0; i < frames; ++i) {
            runtime.Step();
            // The frame in which loading finishes is left out, because the handler has set
            // finishedAt by then.
            if (watch.finishedAt < 0) watch.progress.push_back(loader->Progress());
        }
    }

    // Declared before the runtime and so destroyed after it, since the handlers write into it
    // through the fixture.
    Watch watch;
    Engine::LogCapture log;
    Engine::Runtime runtime;
};

TEST_F(MultiSceneLoaderTest, TheFourModes) {
    struct Case {
        LoadMode mode;
        int finishedAt;
        std::vector<std::string> openAtFinish;
        std::size_t operations;
    };
    // Immediate reports its finish before the requested scenes are built, while the old scene is
    // still open, and keeps no operations. Sequential loading takes two frames longer than Async.
    // Manual activation finishes once the scenes are loaded but not yet open.
    const std::vector<Case> cases = {
        // Scenes asked for now are built at the start of the next frame.
        {LoadMode::Immediate, 1, {"Untitled", "Barn"}, 0},
        {LoadMode::Async, 5, {"Untitled", "Hills", "Pond"}, 2},
        {LoadMode::AsyncSequential, 7, {"Untitled", "Hills", "Pond"}, 2},
        {LoadMode::AsyncManualActivation, 4, {"Untitled"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        watch = Watch();
        // This event is shared by all loaders, so without clearing it the handlers of earlier
        // cases would record each announcement again.
        MultiSceneLoader::onScenesLoaded().Clear();
        // A scene outside the list that the loader closes.
        for (const std::string& open : OpenScenes())
            if (open != "Untitled") Scenes::Unload(open);
        // Stepped once so that the scene is really open before the starting frame is taken.
        Scenes::Load("Barn", Engine::LoadSceneMode::Additive);
        runtime.Step();
        const auto start = static_cast<int>(Engine::Time::FrameCount());

        // The list holds paths, while the scenes are registered and reported by their bare names.
        MultiSceneLoader* loader = MakeLoader(c.mode, true, {"Scenes/Hills.scene", "Scenes/Pond.scene"});
        Attach(loader);
        // Ten frames leave room for the slowest mode, which needs seven.
        Run(loader, 10);
        EXPECT_EQ(watch.finishedAt - start, c.finishedAt);
        EXPECT_EQ(watch.openAtFinish, c.openAtFinish);
        EXPECT_EQ(loader->asyncOps.size(), c.operations);
        EXPECT_EQ(watch.announced, (std::vector<std::string>{"Untitled"}));
        for (std::size_t i = 1; i < watch.progress.size(); ++i) EXPECT_GE(watch.progress[i], watch.progress[i - 1]);
        EXPECT_EQ(loader->Progress(), 1.0f);

        if (c.mode == LoadMode::AsyncManualActivation) {
            // In this mode the scenes stay closed until they are activated by hand, and then need
            // frames to open.
            loader->ActivateLoadedScenes();
            runtime.StepFrames(2);
        }
        // Whatever the mode, the end state is the same: the listed scenes are open and the one
        // outside the list is closed.
        EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Untitled", "Hills", "Pond"}));
        Engine::Object::Destroy(loader->GetGameObject());
        // Gives the destruction a frame to take effect before the next case makes its own loader.
        runtime.Step();
    }
}

TEST_F(MultiSceneLoaderTest, EverythingLoadedAlreadyFinishesAtOnceWithProgressOne) {
    // The only scene listed is already open and active, so there is nothing to wait for and the
    // first frame finishes.
    MultiSceneLoader* loader = MakeLoader(LoadMode::Async, true, {"Untitled"});
    Attach(loader);
    Run(loader, 1);
    EXPECT_EQ(watch.finishedAt, 1);
    EXPECT_EQ(loader->Progress(), 1.0f);
    EXPECT_TRUE(log.Contains("Scene: Untitled is the active scene. Continue"));
    EXPECT_TRUE(log.Contains("Scene: Untitled is loaded. Moving on"));
}

TEST_F(MultiSceneLoaderTest, BlockingKeepsLoadersFromLoadingByThemselves) {
    // Set before the loaders are made, since they are checked for being disabled right after
    // creation.
    MultiSceneLoader::SetBlockMultiSceneLoader(true);
    MultiSceneLoader* automatic = MakeLoader(LoadMode::Async, true, {"Hills"});
    MultiSceneLoader* manual = MakeLoader(LoadMode::Async, false, {"Pond"});
    EXPECT_FALSE(automatic->IsEnabled());
    EXPECT_FALSE(manual->IsEnabled());
    // While blocked, a loader set to load by itself ignores even a manual request; the one below,
    // with automatic loading off, still obeys it.
    automatic->LoadManually();
    Run(automatic, 6);
    EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Untitled"}));

    // Attached only now, so the recorded finish belongs to this loader.
    Attach(manual);
    manual->LoadManually();
    Run(manual, 6);
    EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Untitled", "Pond"}));
    EXPECT_GT(watch.finishedAt, 0);
}

TEST_F(MultiSceneLoaderTest, AnUnknownSceneDoesNotHoldLoadingForEver) {
    // The first name is not registered. It must be logged as an error and passed over, so that the
    // wait for the other scene can still end.
    MultiSceneLoader* loader = MakeLoader(LoadMode::AsyncManualActivation, true, {"Pigsty", "Hills"});
    Attach(loader);
    Run(loader, 6);
    EXPECT_GT(watch.finishedAt, 0);
    EXPECT_TRUE(log.Contains("Scene 'Pigsty' couldn't be loaded", Engine::LogLevel::Error));
}

} // namespace
