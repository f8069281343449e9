/*
 * Checks the queries that run over trees of scene collections, and the list operations of the
 * setup they produce. Trees are built from TestCollection objects linked by raw pointer, so a
 * shared child or a cycle takes one extra Child call. Two sets of functions are exercised side by
 * side, SceneCollectionUtils and SceneCollectionExtensions, and they differ in child order, in the
 * treatment of null children and in how labels are compared. Results are compared as ordered
 * lists, so the order of a walk is part of what the tests fix.
 */
#include "tools/scenes/scene_collection_extensions.h"
#include "tools/scenes/scene_collection_utils.h"

#include "engine/core/log.h"
#include "tests/tools/scenes/test_collection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Veltra::SceneManagement;

namespace {

std::vector<std::string> Paths(const RuntimeSceneSetup& setup) { return setup.ScenePaths(); }

// The check fails as soon as a collection can be reached twice: self through its own child link,
// and shared through both left and right.
TEST(SceneCollectionTest, ReachCheckFailsOnACycleAndOnASharedChild) {
    TestCollection self({Entry("Farm")});
    self.Child(&self);
    EXPECT_FALSE(SceneCollectionExtensions::ValidateCRC(&self));

    TestCollection shared({Entry("Pond")});
    TestCollection left, right, root;
    left.Child(&shared);
    right.Child(&shared);
    root.Child(&left).Child(&right);
    EXPECT_FALSE(SceneCollectionExtensions::ValidateCRC(&root));

    // The same left and shared pass here, since from tree each is reached by one path only.
    // Validity therefore belongs to the root that is asked about, and a null root counts as valid.
    TestCollection tree;
    tree.Child(&left);
    EXPECT_TRUE(SceneCollectionExtensions::ValidateCRC(&tree));
    EXPECT_TRUE(SceneCollectionExtensions::ValidateCRC(nullptr));

    Engine::LogCapture log;
    // This variant validates first, so for an invalid root it logs an error and returns an empty
    // list instead of a partial one.
    EXPECT_TRUE(SceneCollectionExtensions::GetAllSceneData(&root).empty());
    EXPECT_TRUE(log.Contains("Could not validate CRC on collection", Engine::LogLevel::Error));
}

// Every walk ends on a loop, and each collection's scenes load once.
TEST(SceneCollectionTest, ACycleIsWalkedOnce) {
    TestCollection stage({Entry("Stage", {}, true)});
    TestCollection pond({Entry("Pond")});
    stage.Child(&pond);
    pond.Child(&stage);

    EXPECT_EQ(Paths(stage.GetSceneSetup(true)), (std::vector<std::string>{"Stage", "Pond"}));
    EXPECT_EQ(stage.GetSceneSetup(true).activeScenePath, "Stage");
    EXPECT_EQ(SceneCollectionUtils::GetSceneData(&stage).size(), 2u);
    EXPECT_EQ(SceneCollectionUtils::GetAllSceneData(&stage).size(), 2u);
    // The two child listings treat the start differently: this one leaves stage out, while the one
    // below lists it after pond, because the loop leads back to it.
    EXPECT_EQ(SceneCollectionUtils::GetChildren(&stage), (std::vector<ISceneCollection*>{&pond}));
    EXPECT_EQ(SceneCollectionExtensions::GetChildren(&stage, SearchOption::AllDirectories),
              (std::vector<ISceneCollection*>{&pond, &stage}));
    EXPECT_EQ(SceneCollectionExtensions::GetAllScenes(&stage, true), (std::vector<std::string>{"Stage", "Pond"}));
    // No entry has a label, so this only shows that label collection also ends on a loop.
    EXPECT_EQ(SceneCollectionExtensions::CollectLabels(&stage, true).size(), 0u);
}

// With AllDirectories the first function goes level by level and keeps the null slot: a, null, b,
// then a1. The Utils version goes down each branch before the next and drops the null: a, a1, b.
TEST(SceneCollectionTest, ChildrenAreListedByLevelOrDepthFirst) {
    TestCollection a1, a, b, root;
    a.Child(&a1);
    root.Child(&a).Child(nullptr).Child(&b);
    EXPECT_EQ(SceneCollectionExtensions::GetChildren(&root, SearchOption::AllDirectories),
              (std::vector<ISceneCollection*>{&a, nullptr, &b, &a1}));
    EXPECT_EQ(SceneCollectionExtensions::GetChildren(&root, SearchOption::TopDirectoryOnly),
              (std::vector<ISceneCollection*>{&a, nullptr, &b}));
    EXPECT_EQ(SceneCollectionUtils::GetChildren(&root), (std::vector<ISceneCollection*>{&a, &a1, &b}));
}

// The second A is dropped as a duplicate path, and B's active mark is ignored because A was marked
// earlier in the list.
TEST(SceneCollectionTest, SetupFromEntriesKeepsFirstPathsAndFirstActive) {
    const RuntimeSceneSetup setup =
        SceneCollectionUtils::GetSceneSetup({Entry("A", {}, true), Entry("B", {}, true), Entry("A")});
    EXPECT_EQ(Paths(setup), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(setup.activeScenePath, "A");
}

TEST(SceneCollectionTest, SearchTextMatchesAnyWordInPathOrLabels) {
    const SceneData forest = Entry("Scenes/Forest_Day");
    const SceneData lake = Entry("Scenes/Shore", {"Lake side"});
    const SceneData barn = Entry("Scenes/Barn", {"Farm"});
    struct Case {
        const char* filter;
        bool forest, lake, barn;
    };
    // One matching word is enough: "lake forest" finds the first entry by its path and the second
    // by its label. Case is ignored, and "forest " with its trailing space matches every entry,
    // just as the empty text does.
    for (const Case& c : {Case{"", true, true, true}, Case{"forest", true, false, false},
                          Case{"lake forest", true, true, false}, Case{"forest ", true, true, true},
                          Case{"FARM", false, false, true}}) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(forest.MatchesFilter(c.filter), c.forest);
        EXPECT_EQ(lake.MatchesFilter(c.filter), c.lake);
        EXPECT_EQ(barn.MatchesFilter(c.filter), c.barn);
    }
}

TEST(SceneCollectionTest, LabelQueriesIgnoreCaseButSetupFiltersCompareExactly) {
    TestCollection collection({Entry("Intro", {"Intro"}), Entry("Farm", {"Play", ""}), Entry("Extra", {""})});
    EXPECT_TRUE((*collection.SceneData())[0]->HasLabels({"INTRO"}));
    // The entry does carry an empty label, yet asking for an empty label is no match.
    EXPECT_FALSE((*collection.SceneData())[2]->HasLabels({""}));

    EXPECT_EQ(Paths(SceneCollectionUtils::GetSceneSetupIncludingLabels(&collection, true, {"intro"})),
              (std::vector<std::string>{"Intro"}));
    EXPECT_EQ(Paths(SceneCollectionUtils::GetSceneSetupExcludingLabels(&collection, true, {"intro"})),
              (std::vector<std::string>{"Farm", "Extra"}));

    // "Unknown" has no entry in the collection, so it has no labels to test: the filter that
    // requires a label drops it, and the one that excludes a label keeps it.
    const RuntimeSceneSetup all({"Intro", "Farm", "Unknown"}, "Farm");
    EXPECT_TRUE(Paths(SceneCollectionExtensions::GetSceneSetupWithLabels(&collection, all, {"intro"})).empty());
    EXPECT_EQ(Paths(SceneCollectionExtensions::GetSceneSetupWithLabels(&collection, all, {"Intro"})),
              (std::vector<std::string>{"Intro"}));
    const RuntimeSceneSetup without = SceneCollectionExtensions::GetSceneSetupExcludingLabels(&collection, all, {"Intro"});
    EXPECT_EQ(Paths(without), (std::vector<std::string>{"Farm", "Unknown"}));
    // Farm survives the exclusion, so it also stays the active scene of the filtered setup.
    EXPECT_EQ(without.activeScenePath, "Farm");
}

// Exclusions belong to the collection that declares them. Child excludes "dev", which removes its
// own Debug entry despite the capital in "Dev", while Tools with the same label stays because root
// excludes nothing. The entry with an empty path never reaches a setup.
TEST(SceneCollectionTest, LoadingEntriesLeaveOutEachCollectionsExcludedLabels) {
    TestCollection child({Entry("Debug", {"Dev"}), Entry("Pond")});
    TestCollection root({Entry("Stage"), Entry("Tools", {"Dev"}), Entry("")});
    root.Child(&child);
    child.excludedLoadLabels = {"dev"};
    EXPECT_EQ(Paths(root.GetSceneSetup(true)), (std::vector<std::string>{"Stage", "Tools", "Pond"}));
    EXPECT_EQ(Paths(root.GetSceneSetup(false)), (std::vector<std::string>{"Stage", "Tools"}));
    // The plain query applies no collection's exclusions.
    EXPECT_EQ(Paths(SceneCollectionUtils::GetSceneSetup(&root, true, std::nullopt)),
              (std::vector<std::string>{"Stage", "Tools", "Debug", "Pond"}));
}

TEST(SceneCollectionTest, ActiveMarkAndLabelsCollected) {
    TestCollection child({Entry("Pond", {"Water", "Play"})});
    TestCollection root({Entry("A", {"Play"}, true), Entry("B")});
    root.Child(&child);
    // Setting the mark on index 1 also clears it on index 0, so one entry holds it; passing false
    // afterwards leaves the collection with no active entry.
    SceneCollectionExtensions::SetActiveScene(&root, 1, true);
    EXPECT_FALSE((*root.SceneData())[0]->isActiveScene);
    EXPECT_TRUE((*root.SceneData())[1]->isActiveScene);
    SceneCollectionExtensions::SetActiveScene(&root, 1, false);
    EXPECT_FALSE((*root.SceneData())[1]->isActiveScene);

    // "Play" occurs in both collections but is listed once, at its first place in the walk, with
    // root read before child.
    EXPECT_EQ(SceneCollectionExtensions::CollectLabels(&root, true), (std::vector<std::string>{"Play", "Water"}));
    EXPECT_EQ(SceneCollectionExtensions::CollectLabels(&root, false), (std::vector<std::string>{"Play"}));
}

TEST(RuntimeSceneSetupTest, ListOperationsAndText) {
    RuntimeSceneSetup setup({"A", "B", "A", "A"}, "");
    // Remove takes out only the first match, so A, B, A, A becomes B, A, A, and its result tells
    // whether anything was found. RemoveAll then clears the rest.
    EXPECT_TRUE(setup.Remove("A"));
    EXPECT_EQ(setup.ScenePaths(), (std::vector<std::string>{"B", "A", "A"}));
    setup.RemoveAll("A");
    EXPECT_EQ(setup.ScenePaths(), (std::vector<std::string>{"B"}));
    EXPECT_FALSE(setup.Remove("A"));

    Engine::LogCapture log;
    // Each of the three calls uses an index outside the one-element list. Each logs one error and
    // leaves the list alone, and Item falls back to an empty string.
    setup.RemoveAt(5);
    setup.Insert(-1, "X");
    EXPECT_EQ(setup.Item(9), "");
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 3);
    EXPECT_EQ(setup.Count(), 1);

    const RuntimeSceneSetup printed({"a", "b"}, "b");
    EXPECT_EQ(printed.ToString(), "RuntimeSceneSetup: Count=2\na\nb*\nActive Scene Path: b\n");
    RuntimeSceneSetup copy(printed);
    // Adding to the copy must not reach the original, so the copy needs a path list of its own.
    copy.Add("c");
    EXPECT_EQ(printed.Count(), 2);
}

} // namespace
