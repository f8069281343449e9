/*
 * Exercises how loader components that start together settle on one active loader, and what the
 * losers and the open scenes look like afterwards. Each test fills stageLoaders, and sometimes
 * hillsLoader, before it calls OpenStage, because the scene builders registered by the fixture
 * read those fields while a scene is being built. The builders leave the loaders they create in
 * made and hillsLoaded. The tests then read back which loader is enabled, what ActiveLoader
 * returns, and which scenes are open in which order.
 */
#include "tools/scenes/scene_collection_loader.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "tests/tools/scenes/test_collection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Engine::GameObject;
using Engine::Scenes;
using Veltra::SceneManagement::SceneCollectionLoader;

namespace {

// Collection and priority are plain fields here, so a scene builder can set them after the
// component exists; unloads counts how often the base class calls Unload.
class TestLoader : public Veltra::SceneManagement::SceneCollectionLoaderOf<TestCollection> {
public:
    Veltra::SceneManagement::ISceneCollection* SceneCollection() const override { return collection; }
    int Priority() const override { return priority; }

    TestCollection* collection = nullptr;
    int priority = 0;
    int unloads = 0;

protected:
    void Unload() override { ++unloads; }
};

struct LoaderSpec {
    TestCollection* collection;
    int priority;
};

// A loader object with one child that starts active and one that starts inactive.
TestLoader* MakeLoader(const LoaderSpec& spec) {
    GameObject* object = GameObject::Create("loader");
    GameObject::Create("shown", object->GetTransform());
    GameObject::Create("kept hidden", object->GetTransform())->SetActive(false);
    auto* loader = object->AddComponent<TestLoader>();
    // The collection arrives only after AddComponent has returned, so a loader that read it while
    // being added would still see null.
    loader->collection = spec.collection;
    loader->priority = spec.priority;
    return loader;
}

std::vector<std::string> OpenScenes() {
    std::vector<std::string> names;
    for (int i = 0; i < Scenes::Count(); ++i) names.push_back(Scenes::GetAt(i).Name());
    return names;
}

// Index 0 is the child that starts active and index 1 the one that starts inactive, following the
// creation order in MakeLoader.
bool ChildShown(TestLoader* loader, int index) {
    return loader->GetTransform()->GetChild(index)->GetGameObject()->ActiveSelf();
}

class SceneCollectionLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Makes farm an ancestor of pond, which is the relation the ancestor cases depend on;
        // meadow stays outside the tree.
        farm.Child(&pond);
        Scenes::Register({"Hills", 1, [this](Engine::Scene) {
                              // A null collection means that Hills opens without a loader, so only
                              // tests that set hillsLoader get a rival from an opened scene.
                              if (hillsLoader.collection) hillsLoaded = MakeLoader(hillsLoader);
                          }});
        Scenes::Register({"Pond", 2, [](Engine::Scene) {}});
        Scenes::Register({"Stage", 3, [this](Engine::Scene) {
                              // Loaders are created in the order of stageLoaders, so an index into
                              // the specs is also an index into made.
                              for (const auto& spec : stageLoaders) made.push_back(MakeLoader(spec));
                          }});
    }

    // This appends to made without clearing it, so a test that opens Stage again must clear made
    // first.
    void OpenStage() {
        Scenes::Load("Stage");
        runtime.StepFrames(2);
    }

    TestCollection farm{{Entry("Hills", {}, true), Entry("Pond")}};
    TestCollection pond{{Entry("Pond")}};
    TestCollection meadow{{Entry("Hills")}};
    std::vector<LoaderSpec> stageLoaders;
    LoaderSpec hillsLoader{nullptr, 0};
    std::vector<TestLoader*> made;
    TestLoader* hillsLoaded = nullptr;
    Engine::LogCapture log;
    // Declared last so that it is destroyed first, while the collections, specs and log above
    // still exist.
    Engine::Runtime runtime;
};

TEST_F(SceneCollectionLoaderTest, OneLoaderLoadsItsCollectionAndTheOthersSwitchOff) {
    struct Case {
        const char* name;
        std::vector<LoaderSpec> loaders;
        // Index into loaders, and so into made. In the last case pond has the lowest number, 1,
        // but its ancestor farm rules it out; of the two left, meadow's 4 beats farm's 9, which
        // gives index 0.
        int chosen;
    };
    // farm holds pond; meadow is unrelated to both.
    const std::vector<Case> cases = {
        {"lower priority wins", {{&meadow, 5}, {&farm, 2}}, 1},
        {"the ancestor wins whatever the priorities", {{&pond, 1}, {&farm, 9}}, 1},
        {"the ancestor wins in either order", {{&farm, 9}, {&pond, 1}}, 0},
        {"a descendant of one loses to an unrelated higher priority", {{&meadow, 4}, {&pond, 1}, {&farm, 9}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        made.clear();
        stageLoaders = c.loaders;
        OpenStage();
        ASSERT_EQ(made.size(), c.loaders.size());
        for (std::size_t i = 0; i < made.size(); ++i) {
            const bool chosen = static_cast<int>(i) == c.chosen;
            EXPECT_EQ(made[i]->IsEnabled(), chosen);
            EXPECT_EQ(ChildShown(made[i], 0), chosen);
            // The second child was inactive from the start, so even the chosen loader must leave
            // it hidden.
            EXPECT_FALSE(ChildShown(made[i], 1));
        }
        EXPECT_EQ(SceneCollectionLoader::ActiveLoader(), made[static_cast<std::size_t>(c.chosen)]);
        // Single mode: the loader's own scene stays open beside its collection's scenes.
        std::vector<std::string> expected{"Stage"};
        for (const std::string& path : c.loaders[static_cast<std::size_t>(c.chosen)].collection->GetSceneSetup(true))
            expected.push_back(path);
        EXPECT_EQ(OpenScenes(), expected);
    }
}

TEST_F(SceneCollectionLoaderTest, ACollectionOfTwoScenesLoadsWithItsActiveScene) {
    stageLoaders = {{&farm, 0}};
    OpenStage();
    EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Stage", "Hills", "Pond"}));
    EXPECT_EQ(Scenes::GetActive().Name(), "Hills");
}

// The late loader has priority -10 and an unrelated collection, so it would win a fresh choice
// against farm's 0. It loses because farm's loader is already active when Hills opens.
TEST_F(SceneCollectionLoaderTest, ALoaderInAnOpenedSceneSwitchesOffAndStaysHidden) {
    stageLoaders = {{&farm, 0}};
    hillsLoader = {&meadow, -10};
    OpenStage();
    ASSERT_NE(hillsLoaded, nullptr);
    EXPECT_FALSE(hillsLoaded->IsEnabled());
    EXPECT_FALSE(ChildShown(hillsLoaded, 0));
    EXPECT_EQ(SceneCollectionLoader::ActiveLoader(), made[0]);
}

TEST_F(SceneCollectionLoaderTest, WithoutACollectionNothingRegisters) {
    stageLoaders = {{nullptr, 0}};
    OpenStage();
    EXPECT_FALSE(made[0]->IsEnabled());
    EXPECT_EQ(SceneCollectionLoader::ActiveLoader(), nullptr);
    EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Stage"}));
}

TEST_F(SceneCollectionLoaderTest, DisablingTheActiveLoaderUnloadsOnceAndFreesTheChoice) {
    stageLoaders = {{&pond, 0}};
    OpenStage();
    TestLoader* first = made[0];
    first->SetEnabled(false);
    // The repeated call must change nothing: unloads stays at 1.
    first->SetEnabled(false);
    EXPECT_EQ(first->unloads, 1);
    EXPECT_EQ(SceneCollectionLoader::ActiveLoader(), nullptr);

    stageLoaders = {{&meadow, 0}};
    made.clear();
    OpenStage();
    EXPECT_EQ(SceneCollectionLoader::ActiveLoader(), made[0]);
    EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Stage", "Hills"}));
}

// Each collection is both ancestor and descendant of the other, so ancestry cannot decide and
// priority does: right's 1 beats left's 3. The walk then starts at right, which puts Pond before
// Hills.
TEST_F(SceneCollectionLoaderTest, LoadersOfCollectionsBelowEachOtherChooseByPriority) {
    TestCollection left{{Entry("Hills")}};
    TestCollection right{{Entry("Pond")}};
    left.Child(&right);
    right.Child(&left);
    stageLoaders = {{&left, 3}, {&right, 1}};
    OpenStage();
    EXPECT_EQ(SceneCollectionLoader::ActiveLoader(), made[1]);
    EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Stage", "Pond", "Hills"}));
}

} // namespace
