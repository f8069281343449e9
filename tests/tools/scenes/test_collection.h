/*
 * An in-memory scene collection for tests, with a helper function that makes its entries. Entries
 * and child links live in vectors that are handed out by pointer, so the code under test can
 * change them in place. GetSceneSetup forwards to SceneCollectionUtils, so tests that call it run
 * the real walk.
 */
#pragma once

#include "tools/scenes/scene_collection.h"
#include "tools/scenes/scene_collection_utils.h"

#include <optional>
#include <string>
#include <vector>

// A scene collection built in a few lines: entries "path" or "path*" (the active one), with
// labels, and children linked by pointer.
class TestCollection : public Veltra::SceneManagement::ISceneCollection {
public:
    using Entry = Veltra::SceneManagement::SceneData;

    explicit TestCollection(std::vector<Entry> entries = {}) {
        for (auto& entry : entries) _entries.emplace_back(std::move(entry));
    }

    // Stores the pointer without owning it, so the child must outlive its use here. Null, the
    // collection itself and repeated children are all accepted. Returning the collection allows
    // chained calls.
    TestCollection& Child(ISceneCollection* child) {
        _children.push_back(child);
        return *this;
    }

    std::vector<std::optional<Entry>>* SceneData() override { return &_entries; }
    std::vector<ISceneCollection*>* ChildData() override { return &_children; }
    Veltra::SceneManagement::RuntimeSceneSetup GetSceneSetup(bool includeChildren) const override {
        // The cast is needed because this method is const while the helper takes a pointer to a
        // mutable collection.
        return Veltra::SceneManagement::SceneCollectionUtils::GetSceneSetup(const_cast<TestCollection*>(this),
                                                                          includeChildren);
    }
    Veltra::SceneManagement::RuntimeSceneSetup GetSceneSetup() const override { return GetSceneSetup(true); }
    std::vector<std::string> ExcludedLoadLabels() const override { return excludedLoadLabels; }

    std::vector<std::string> excludedLoadLabels;

private:
    std::vector<std::optional<Entry>> _entries;
    std::vector<ISceneCollection*> _children;
};

// The active mark comes only from the third argument; the path is stored exactly as given.
inline Veltra::SceneManagement::SceneData Entry(std::string path, std::vector<std::string> labels = {},
                                                bool active = false) {
    return {std::move(path), std::move(labels), active};
}
