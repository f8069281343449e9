/*
 * Flattens a collection tree into a list of scene entries, and such a list into the setup that a
 * load takes. The GetSceneSetup variants that take a collection get their entries from a matching
 * GetSceneData variant, then pass them to the overload that takes a list, where repeated paths are
 * dropped. Entry queries run in two ways: the two-argument GetSceneData applies each collection's
 * own ExcludedLoadLabels, while the others apply only the criteria the caller gives. Nothing is
 * kept between calls.
 */
#include "tools/scenes/scene_collection_utils.h"

#include <algorithm>
#include <unordered_set>

namespace Veltra::SceneManagement {

namespace {

using Visited = std::unordered_set<const ISceneCollection*>;
using Labels = std::optional<std::vector<std::string>>;

// Lists each child ahead of its own descendants: a root with children A and B, where A holds C,
// gives A, C, B. `visited` must already hold the starting collection, or a loop back to it would
// list it.
void AppendDescendants(ISceneCollection* collection, std::vector<ISceneCollection*>& result, Visited& visited) {
    auto* children = collection ? collection->ChildData() : nullptr;
    if (!children) return;
    for (ISceneCollection* child : *children) {
        // Marked before going down, so a loop ends here and a shared child keeps only its first
        // place.
        if (!child || !visited.insert(child).second) continue;
        result.push_back(child);
        AppendDescendants(child, result, visited);
    }
}

// An absent entry or an empty path fails whatever the criteria, so Query may dereference an entry
// that passed. Exclusion beats inclusion: an entry that matches both label lists is left out.
bool Passes(const std::optional<SceneData>& entry, const Labels& includeLabels, const Labels& excludeLabels,
            const std::optional<std::string>& filter) {
    if (!entry || entry->scenePath.empty()) return false;
    if (includeLabels && !includeLabels->empty() && !entry->HasLabels(*includeLabels)) return false;
    if (excludeLabels && !excludeLabels->empty() && entry->HasLabels(*excludeLabels)) return false;
    if (filter && !filter->empty() && !entry->MatchesFilter(*filter)) return false;
    return true;
}

void Query(ISceneCollection* collection, bool includeChildren, const Labels& includeLabels,
           const Labels& excludeLabels, const std::optional<std::string>& filter, std::vector<SceneData>& result,
           Visited& visited) {
    // A collection met again adds nothing, but the same path in two different collections still
    // gives two entries.
    if (!collection || !visited.insert(collection).second) return;
    if (auto* entries = collection->SceneData())
        for (const auto& entry : *entries)
            if (Passes(entry, includeLabels, excludeLabels, filter)) result.push_back(*entry);
    if (!includeChildren) return;
    if (auto* children = collection->ChildData())
        for (ISceneCollection* child : *children)
            Query(child, true, includeLabels, excludeLabels, filter, result, visited);
}

} // namespace

RuntimeSceneSetup SceneCollectionUtils::GetSceneSetup(ISceneCollection* collection, bool includeChildren) {
    return GetSceneSetup(GetSceneData(collection, includeChildren));
}

// ExcludedLoadLabels plays no part here: an entry held back by it in the two-argument form gets in
// unless the given criteria rule it out.
RuntimeSceneSetup SceneCollectionUtils::GetSceneSetup(ISceneCollection* collection, bool includeChildren,
                                                      const Labels& includedLabels, const Labels& excludedLabels,
                                                      const std::optional<std::string>& filter) {
    return GetSceneSetup(GetSceneData(collection, includeChildren, includedLabels, excludedLabels, filter));
}

RuntimeSceneSetup SceneCollectionUtils::GetSceneSetupIncludingLabels(ISceneCollection* collection,
                                                                     bool includeChildren,
                                                                     const std::vector<std::string>& labels) {
    return GetSceneSetup(GetSceneDataIncludingLabels(collection, includeChildren, labels));
}

// `labels` stands in for the collections' ExcludedLoadLabels and is not added to them.
RuntimeSceneSetup SceneCollectionUtils::GetSceneSetupExcludingLabels(ISceneCollection* collection,
                                                                     bool includeChildren,
                                                                     const std::vector<std::string>& labels) {
    return GetSceneSetup(GetSceneDataExcludingLabels(collection, includeChildren, labels));
}

RuntimeSceneSetup SceneCollectionUtils::GetSceneSetupWithFilter(ISceneCollection* collection, bool includeChildren,
                                                                const std::string& filter) {
    return GetSceneSetup(GetSceneDataWithFilter(collection, includeChildren, filter));
}

RuntimeSceneSetup SceneCollectionUtils::GetSceneSetup(const std::vector<SceneData>& sceneData) {
    RuntimeSceneSetup setup;
    for (const auto& entry : sceneData) {
        if (!setup.Contains(entry.scenePath)) setup.Add(entry.scenePath);
        // Tested apart from the path check, so a repeat can still name the active scene: A, then
        // B, then A marked active gives the paths A, B with A active.
        if (setup.activeScenePath.empty() && entry.isActiveScene) setup.activeScenePath = entry.scenePath;
    }
    return setup;
}

std::vector<SceneData> SceneCollectionUtils::GetSceneData(ISceneCollection* collection, bool includeChildren) {
    std::vector<SceneData> result;
    if (!collection) return result;
    std::vector<ISceneCollection*> collections{collection};
    if (includeChildren) {
        const std::vector<ISceneCollection*> children = GetChildren(collection);
        collections.insert(collections.end(), children.begin(), children.end());
    }
    // Each collection is queried without its children, because the list already holds them. Its
    // ExcludedLoadLabels therefore acts on its own entries and not on those of collections below
    // it.
    for (ISceneCollection* each : collections) {
        const std::vector<SceneData> own = GetSceneData(each, false, std::nullopt, each->ExcludedLoadLabels());
        result.insert(result.end(), own.begin(), own.end());
    }
    return result;
}

std::vector<SceneData> SceneCollectionUtils::GetSceneData(ISceneCollection* collection, bool includeChildren,
                                                          const Labels& includeLabels, const Labels& excludeLabels,
                                                          const std::optional<std::string>& filter) {
    std::vector<SceneData> result;
    Visited visited;
    Query(collection, includeChildren, includeLabels, excludeLabels, filter, result, visited);
    return result;
}

// An empty `labels` returns every entry that has a path, not none, since Passes skips an empty
// list.
std::vector<SceneData> SceneCollectionUtils::GetSceneDataIncludingLabels(ISceneCollection* collection,
                                                                         bool includeChildren,
                                                                         const std::vector<std::string>& labels) {
    return GetSceneData(collection, includeChildren, labels, std::nullopt);
}

std::vector<SceneData> SceneCollectionUtils::GetSceneDataExcludingLabels(ISceneCollection* collection,
                                                                         bool includeChildren,
                                                                         const std::vector<std::string>& labels) {
    return GetSceneData(collection, includeChildren, std::nullopt, labels);
}

std::vector<SceneData> SceneCollectionUtils::GetSceneDataWithFilter(ISceneCollection* collection,
                                                                    bool includeChildren,
                                                                    const std::optional<std::string>& filter) {
    return GetSceneData(collection, includeChildren, std::nullopt, std::nullopt, filter);
}

std::vector<SceneData> SceneCollectionUtils::GetAllSceneData(ISceneCollection* collection, bool includeChildren) {
    // The two absent label lists select the criteria overload; with two arguments the call would
    // go to the one that applies ExcludedLoadLabels.
    return GetSceneData(collection, includeChildren, std::nullopt, std::nullopt);
}

std::vector<ISceneCollection*> SceneCollectionUtils::GetChildren(ISceneCollection* collection) {
    std::vector<ISceneCollection*> result;
    // Holds the starting collection from the outset, so a tree that loops back does not list it as
    // its own descendant. A null collection gives an empty list.
    Visited visited{collection};
    AppendDescendants(collection, result, visited);
    return result;
}

} // namespace Veltra::SceneManagement
