#pragma once

#include "tools/scenes/scene_collection.h"

#include <optional>
#include <string>
#include <vector>

namespace Veltra::SceneManagement {

// Setups and entries of a collection tree by labels and a search text. A criterion left absent
// (or empty) is not applied. Each collection of the tree is walked once, also in a tree that
// loops, so a collection listed under itself loads once.
struct SceneCollectionUtils {
    // The loading entries: every collection's ExcludedLoadLabels applied.
    static RuntimeSceneSetup GetSceneSetup(ISceneCollection* collection, bool includeChildren);
    static RuntimeSceneSetup GetSceneSetup(ISceneCollection* collection, bool includeChildren,
                                           const std::optional<std::vector<std::string>>& includedLabels,
                                           const std::optional<std::vector<std::string>>& excludedLabels = {},
                                           const std::optional<std::string>& filter = {});
    static RuntimeSceneSetup GetSceneSetupIncludingLabels(ISceneCollection* collection, bool includeChildren,
                                                          const std::vector<std::string>& labels);
    static RuntimeSceneSetup GetSceneSetupExcludingLabels(ISceneCollection* collection, bool includeChildren,
                                                          const std::vector<std::string>& labels);
    static RuntimeSceneSetup GetSceneSetupWithFilter(ISceneCollection* collection, bool includeChildren,
                                                     const std::string& filter);
    // Distinct paths in order; the first entry marked active names the active scene.
    static RuntimeSceneSetup GetSceneSetup(const std::vector<SceneData>& sceneData);

    static std::vector<SceneData> GetSceneData(ISceneCollection* collection, bool includeChildren = true);
    static std::vector<SceneData> GetSceneData(ISceneCollection* collection, bool includeChildren,
                                               const std::optional<std::vector<std::string>>& includeLabels,
                                               const std::optional<std::vector<std::string>>& excludeLabels,
                                               const std::optional<std::string>& filter = {});
    static std::vector<SceneData> GetSceneDataIncludingLabels(ISceneCollection* collection, bool includeChildren,
                                                              const std::vector<std::string>& labels);
    static std::vector<SceneData> GetSceneDataExcludingLabels(ISceneCollection* collection, bool includeChildren,
                                                              const std::vector<std::string>& labels);
    static std::vector<SceneData> GetSceneDataWithFilter(ISceneCollection* collection, bool includeChildren = true,
                                                         const std::optional<std::string>& filter = {});
    // The query without criteria.
    static std::vector<SceneData> GetAllSceneData(ISceneCollection* collection, bool includeChildren = true);

    // Every descendant, depth first, each once.
    static std::vector<ISceneCollection*> GetChildren(ISceneCollection* collection);
    template <typename T> static std::vector<T*> GetChildren(ISceneCollection* collection) {
        std::vector<T*> result;
        for (ISceneCollection* child : GetChildren(collection))
            if (auto* typed = dynamic_cast<T*>(child)) result.push_back(typed);
        return result;
    }
};

} // namespace Veltra::SceneManagement
