/*
 * Gathers scenes, labels and children from nested scene collections, and narrows a scene setup by
 * the labels found there. Collections may refer to each other freely, so the recursive walks
 * remember where they have been, which keeps a loop from running forever. Plain gathering
 * tolerates a collection that is reached twice, whereas gathering full entries, on which the label
 * filters rest, first demands that each one is reached once.
 */
#include "tools/scenes/scene_collection_extensions.h"

#include "engine/core/log.h"

#include <algorithm>
#include <unordered_set>

namespace Veltra::SceneManagement {

namespace {

using Visited = std::unordered_set<const ISceneCollection*>;

// Compares exactly, so the label gathering and filters here respect case, unlike
// SceneData::HasLabels.
bool Contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// `visited` holds the collections already expanded in this walk, so a loop ends.
void AppendAllChildren(ISceneCollection* collection, std::vector<ISceneCollection*>& result, Visited& visited) {
    // The insert both tests and marks: it reports false for a collection that was already
    // expanded.
    if (!collection || !visited.insert(collection).second) return;
    auto* children = collection->ChildData();
    if (!children) return;
    // Direct children go in before any of them is expanded, nulls included. If A and B both have
    // the child C, the result is A, B, C, C: C is listed under each parent but expanded once. In a
    // loop the starting collection can appear in its own result.
    result.insert(result.end(), children->begin(), children->end());
    for (ISceneCollection* child : *children) AppendAllChildren(child, result, visited);
}

void CollectLabels(ISceneCollection* collection, std::vector<std::string>& currentLabels, bool includeChildren,
                   Visited& visited) {
    if (!collection || !visited.insert(collection).second) return;
    auto* entries = collection->SceneData();
    if (!entries) return;
    for (const auto& entry : *entries) {
        if (!entry) continue;
        // Labels keep the order in which they were first met, and those already in the caller's
        // list stay and are not added again.
        for (const auto& label : entry->labels)
            if (!Contains(currentLabels, label)) currentLabels.push_back(label);
    }
    if (!includeChildren) return;
    if (auto* children = collection->ChildData())
        for (ISceneCollection* child : *children) CollectLabels(child, currentLabels, true, visited);
}

// Walks `setup` from its last path to its first, keeping those for which `keep` holds.
RuntimeSceneSetup FilterByLabels(ISceneCollection* collection, const RuntimeSceneSetup& setup,
                                 const std::vector<std::string>& labels, bool keepLabelled) {
    // Works on a copy, so the caller's setup is untouched. The active path is carried over even if
    // the filter drops it from the list.
    RuntimeSceneSetup result(setup);
    // When validation fails this list is empty and no path counts as labelled: keeping labelled
    // paths then yields an empty list, and excluding them keeps all.
    const std::vector<SceneData> entries = SceneCollectionExtensions::GetAllSceneData(collection);
    // Going backwards keeps the remaining indices right: removing index 2 of 4 shifts only index
    // 3, which has already been judged.
    for (int i = result.Count() - 1; i >= 0; --i) {
        const std::string path = result.Item(i);
        // One matching entry is enough when several share the path. A path without an entry counts
        // as unlabelled, so it is dropped when labelled paths are wanted and kept when they are
        // excluded.
        const bool labelled = std::any_of(entries.begin(), entries.end(), [&](const SceneData& entry) {
            return entry.scenePath == path && std::any_of(entry.labels.begin(), entry.labels.end(),
                                                          [&](const std::string& l) { return Contains(labels, l); });
        });
        if (labelled != keepLabelled) result.RemoveAt(i);
    }
    return result;
}

} // namespace

bool SceneCollectionExtensions::ValidateCRC(ISceneCollection* collection) {
    // Each check needs a list of its own, since a collection left over from an earlier one would
    // count as a repeat.
    std::vector<ISceneCollection*> allData;
    return ValidateCRC(collection, allData);
}

bool SceneCollectionExtensions::ValidateCRC(ISceneCollection* collection, std::vector<ISceneCollection*>& allData) {
    if (!collection) return true;
    // Fails on any second arrival, not just on a loop: if A and B both hold C, the visit through B
    // finds C already listed and the whole check is false.
    if (std::find(allData.begin(), allData.end(), collection) != allData.end()) return false;
    allData.push_back(collection);
    auto* children = collection->ChildData();
    if (!children) return true;
    bool valid = true;
    // Every child is checked, also after one failed, so `allData` holds the whole reach.
    for (ISceneCollection* child : *children)
        if (child && !ValidateCRC(child, allData)) valid = false;
    return valid;
}

std::vector<ISceneCollection*> SceneCollectionExtensions::GetChildren(ISceneCollection* collection,
                                                                      SearchOption searchOption) {
    std::vector<ISceneCollection*> result;
    if (!collection) return result;
    if (searchOption == SearchOption::TopDirectoryOnly) {
        // Copies the list as it is, so null children can be in it and callers have to test for
        // them.
        if (auto* children = collection->ChildData()) result = *children;
        return result;
    }
    Visited visited;
    AppendAllChildren(collection, result, visited);
    return result;
}

std::vector<std::string> SceneCollectionExtensions::GetAllScenes(ISceneCollection* collection, bool includeChildren) {
    std::vector<std::string> paths;
    if (!collection) return paths;
    auto append = [&](ISceneCollection* c) {
        auto* entries = c->SceneData();
        if (!entries) return;
        // A collection can come up several times among the children; the test for known paths
        // makes that harmless and also merges a scene listed in different collections.
        for (const auto& entry : *entries)
            if (entry && !Contains(paths, entry->scenePath)) paths.push_back(entry->scenePath);
    };
    append(collection);
    if (includeChildren)
        for (ISceneCollection* child : GetChildren(collection, SearchOption::AllDirectories))
            if (child) append(child);
    return paths;
}

std::vector<SceneData> SceneCollectionExtensions::GetAllSceneData(ISceneCollection* collection) {
    std::vector<SceneData> result;
    // Validation has to come first because entries are appended without a test for duplicates, so
    // a shared child would contribute its scenes twice.
    if (!ValidateCRC(collection)) {
        Engine::Debug::LogError("[SceneCollectionExtensions] Could not validate CRC on collection");
        return result;
    }
    // A null collection passes validation, so it needs its own exit and gives an empty result
    // without an error.
    if (!collection) return result;
    auto append = [&](ISceneCollection* c) {
        auto* entries = c->SceneData();
        if (!entries) return;
        // The entries are copied out, so changing the result does not change the collections.
        for (const auto& entry : *entries)
            if (entry) result.push_back(*entry);
    };
    append(collection);
    for (ISceneCollection* child : GetChildren(collection, SearchOption::AllDirectories))
        if (child) append(child);
    return result;
}

std::vector<std::string> SceneCollectionExtensions::CollectLabels(ISceneCollection* collection, bool includeChildren) {
    std::vector<std::string> labels;
    CollectLabels(collection, labels, includeChildren);
    return labels;
}

void SceneCollectionExtensions::CollectLabels(ISceneCollection* collection, std::vector<std::string>& currentLabels,
                                              bool includeChildren) {
    Visited visited;
    // The qualified name reaches the recursive helper of the same name, which the class's own
    // overloads would otherwise hide.
    SceneManagement::CollectLabels(collection, currentLabels, includeChildren, visited);
}

void SceneCollectionExtensions::SetActiveScene(ISceneCollection* collection, int index, bool isActive) {
    auto* entries = collection ? collection->SceneData() : nullptr;
    if (!entries) return;
    // Every present entry is written, so at most one stays active: index 1 with true over three
    // entries gives false, true, false. An index outside the list, or isActive false, clears them
    // all. Nested collections are not touched.
    for (std::size_t i = 0; i < entries->size(); ++i)
        if (auto& entry = (*entries)[i]) entry->isActiveScene = static_cast<int>(i) == index && isActive;
}

RuntimeSceneSetup SceneCollectionExtensions::GetSceneSetupWithLabels(ISceneCollection* collection,
                                                                     const RuntimeSceneSetup& setup,
                                                                     const std::vector<std::string>& labels) {
    return FilterByLabels(collection, setup, labels, true);
}

RuntimeSceneSetup SceneCollectionExtensions::GetSceneSetupExcludingLabels(ISceneCollection* collection,
                                                                          const RuntimeSceneSetup& setup,
                                                                          const std::vector<std::string>& labels) {
    return FilterByLabels(collection, setup, labels, false);
}

} // namespace Veltra::SceneManagement
