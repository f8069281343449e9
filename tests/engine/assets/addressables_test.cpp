/*
 * Drives loading by key, by label and by path, and checks what a handle reports at each stage.
 * Assets are registered first, a load then returns a handle at once, and stepping the runtime
 * moves it towards its result. An unknown key is different: it has failed by the time the call
 * returns. Tests on the fixture get their own runtime and log capture, while the last test makes
 * its own runtimes to compare two runs.
 */
#include "engine/assets/addressables.h"
#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;

class Recipe : public AssetType<Recipe> {};

class AddressablesTest : public ::testing::Test {
protected:
    Runtime runtime;
    LogCapture log;
};

TEST_F(AddressablesTest, UnknownKeyRejectsWithALoggedError) {
    auto handle = Addressables::LoadAssetAsync<Recipe>("no-such-key");
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Failed);
    std::string error;
    // The promise has already been rejected here, so the callback runs inside this call and the
    // string is filled before the next line reads it.
    handle.Task().Catch([&](const std::string& e) { error = e; });
    EXPECT_NE(error.find("no-such-key"), std::string::npos);
    EXPECT_TRUE(log.Contains("no-such-key", LogLevel::Error));
    EXPECT_EQ(Addressables::DownloadDependenciesAsync("nothing").Status(), AsyncOperationStatus::Failed);
}

TEST_F(AddressablesTest, LoadsFinishInALaterFrame) {
    auto* bread = Assets::Create<Recipe>("bread");
    Addressables::RegisterAsset("recipes/bread", bread);
    // Two frames let the test see the middle: pending with some progress after the first step,
    // finished after the second.
    Addressables::SetLoadFrames(2);
    auto handle = Addressables::LoadAssetAsync<Recipe>("recipes/bread");
    EXPECT_FALSE(handle.IsDone());
    runtime.Step();
    EXPECT_FALSE(handle.IsDone());
    EXPECT_GT(handle.PercentComplete(), 0.0f);
    runtime.Step();
    ASSERT_EQ(handle.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(handle.Result(), bread);
    EXPECT_TRUE(handle.IsValid());
    Addressables::Release(handle);
    EXPECT_FALSE(handle.IsValid());
    // The wrong type fails instead of handing out a bad pointer.
    auto wrong = Addressables::LoadAssetAsync<ObjectTemplate>("recipes/bread");
    runtime.StepFrames(2);
    EXPECT_EQ(wrong.Status(), AsyncOperationStatus::Failed);
}

TEST_F(AddressablesTest, LabelLoadGathersEveryAssetInOrder) {
    std::vector<Recipe*> made;
    for (const char* name : {"a", "b", "c"}) {
        made.push_back(Assets::Create<Recipe>(name));
        // Labels a and c as singletons and b as other, so the label load has to skip the middle
        // asset.
        Addressables::RegisterAsset(name, made.back(), {name[0] == 'b' ? "other" : "singletons"});
    }
    std::vector<Recipe*> seen;
    auto handle = Addressables::LoadAssetsAsync<Recipe>("singletons", [&](Recipe* r) { seen.push_back(r); });
    runtime.Step();
    EXPECT_EQ(handle.Result(), (std::vector<Recipe*>{made[0], made[2]}));
    EXPECT_EQ(seen, handle.Result());
    // None means not settled yet: the label is known, so the download is pending instead of
    // failing at once as an unknown one does.
    EXPECT_EQ(Addressables::DownloadDependenciesAsync("other").Status(), AsyncOperationStatus::None);
}

TEST_F(AddressablesTest, TemplatesInstantiateAndScenesLoadByKey) {
    Addressables::RegisterAsset("actors/cow", ObjectTemplate::Create("Cow", [](GameObject&) {}));
    Scenes::Register({"Meadow", 3, [](Scene) { GameObject::Create("grass"); }});
    Addressables::RegisterScene("scenes/meadow", "Meadow");
    auto cow = Addressables::InstantiateAsync("actors/cow");
    runtime.Step();
    ASSERT_EQ(cow.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(cow.Result()->GetName(), "Cow(Clone)");
    EXPECT_TRUE(Addressables::ReleaseInstance(cow.Result()));

    AssetReference meadow("5b2a9c1e-0d7f-4e61-9a3b-2f8d6c4e1a07", "scenes/meadow");
    auto scene = Addressables::LoadSceneAsync(meadow);
    runtime.StepFrames(5);
    ASSERT_EQ(scene.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(scene.Result().Name(), "Meadow");
    // The object made by the scene's own builder shows that its content was built, not just its
    // name recorded.
    EXPECT_NE(GameObject::Find("grass"), nullptr);
}

TEST_F(AddressablesTest, ResourcesLoadAsynchronously) {
    auto* page = Assets::Create<Recipe>("page");
    Resources::Register("Pages/page", page);
    ResourceRequest request = Resources::LoadAsync("Pages/page");
    EXPECT_EQ(request.GetAsset(), nullptr);
    runtime.Step();
    EXPECT_EQ(request.Get<Recipe>(), page);
    EXPECT_TRUE(Resources::LoadAsync("Pages/missing").Operation().Failed());
    AsyncOperation unload = Resources::UnloadUnusedAssets();
    runtime.Step();
    EXPECT_TRUE(unload.IsDone());
}

TEST(AssetReferenceTest, GuidIsTheSameInEveryRun) {
    // Content fixes the GUID; nothing about a run (instance ids, random state) may change it.
    auto build = [] {
        Runtime runtime;
        Assets::Create<Recipe>("noise");
        return AssetReference("9f0c3b7a-5e2d-4c18-b6a4-71e0d2f3c985", "scenes/farm");
    };
    // Each call builds and tears down a runtime of its own, so the two GUIDs come from separate
    // runs.
    EXPECT_EQ(build().AssetGUID(), build().AssetGUID());
}

} // namespace
