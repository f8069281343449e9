#pragma once

#include "engine/assets/asset.h"
#include "tools/scenes/runtime_scene_setup.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Veltra::SceneManagement {

// One scene entry of a collection.
struct SceneData {
    std::string scenePath;
    std::vector<std::string> labels;
    bool isActiveScene = false;

    // Some non-empty label equals some non-empty string of `labels`, ignoring case.
    bool HasLabels(const std::vector<std::string>& otherLabels) const;
    // Some label equals `label`, ignoring case.
    bool HasLabel(std::string_view label) const;
    // A search text of space-separated words, any of which occurs in the path or a label,
    // ignoring case; an empty filter matches, and so does one with an empty word (a doubled or
    // trailing space).
    bool MatchesFilter(std::string_view filter) const;
};

// The three criteria of a collection query; no operation takes it.
enum class FilterMode { None = 0, IncludeLabels = 1, ExcludeLabels = 2, FileName = 3 };

class IRuntimeSceneCollection {
public:
    virtual ~IRuntimeSceneCollection() = default;
    virtual RuntimeSceneSetup GetSceneSetup() const = 0;
};

// A scene collection: scenes with labels and nested collections, authored elsewhere. Lists are
// absent as null, their entries absent as empty optionals or null children. Collections are not
// owned by the lists that name them.
class ISceneCollection : public IRuntimeSceneCollection {
public:
    using IRuntimeSceneCollection::GetSceneSetup;

    virtual std::vector<std::optional<SceneManagement::SceneData>>* SceneData() = 0;
    virtual std::vector<ISceneCollection*>* ChildData() = 0;
    virtual RuntimeSceneSetup GetSceneSetup(bool includeChildren) const = 0;
    virtual std::vector<std::string> ExcludedLoadLabels() const = 0;
};

class IBuildList {
public:
    virtual ~IBuildList() = default;
    virtual std::vector<std::string> GetBuildScenes() const = 0;
};

// Label names for collections to use; nothing reads it at run time.
class SceneCollectionLabelsAsset : public Engine::AssetType<SceneCollectionLabelsAsset> {
public:
    const std::vector<std::string>& Labels() const { return _labels; }

    std::string info;
    std::vector<std::string> _labels;
};

} // namespace Veltra::SceneManagement
