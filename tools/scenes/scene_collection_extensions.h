#pragma once

#include "tools/scenes/scene_collection.h"

#include <string>
#include <vector>

namespace Veltra::SceneManagement {

enum class SearchOption { TopDirectoryOnly = 0, AllDirectories = 1 };

// Queries on one collection tree. A tree is meant to reach each collection once; the walks here
// still end on one that reaches a collection twice or loops, walking each collection once.
struct SceneCollectionExtensions {
    // No collection is reached twice below `collection` (neither a cycle nor a shared child).
    static bool ValidateCRC(ISceneCollection* collection);
    // The same, recording every visited collection in `allData`.
    static bool ValidateCRC(ISceneCollection* collection, std::vector<ISceneCollection*>& allData);
    // Top level: the child list as it is. All levels: every direct child entry (absent ones as
    // null), then each direct child's own all-levels list.
    static std::vector<ISceneCollection*> GetChildren(ISceneCollection* collection, SearchOption searchOption);
    // Distinct paths, first occurrences kept in place.
    static std::vector<std::string> GetAllScenes(ISceneCollection* collection, bool includeChildren);
    // Every entry of the tree, duplicates kept; empty, with an error, when the reach check fails.
    static std::vector<SceneData> GetAllSceneData(ISceneCollection* collection);
    static std::vector<std::string> CollectLabels(ISceneCollection* collection, bool includeChildren);
    static void CollectLabels(ISceneCollection* collection, std::vector<std::string>& currentLabels,
                              bool includeChildren);
    // `isActive` true marks exactly entry `index`; false clears every mark.
    static void SetActiveScene(ISceneCollection* collection, int index, bool isActive);
    // Copies of `setup` keeping only (or leaving out) the paths some entry labels with one of
    // `labels`, compared exactly.
    static RuntimeSceneSetup GetSceneSetupWithLabels(ISceneCollection* collection, const RuntimeSceneSetup& setup,
                                                     const std::vector<std::string>& labels);
    static RuntimeSceneSetup GetSceneSetupExcludingLabels(ISceneCollection* collection,
                                                          const RuntimeSceneSetup& setup,
                                                          const std::vector<std::string>& labels);
};

} // namespace Veltra::SceneManagement
