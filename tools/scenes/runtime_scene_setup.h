#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Veltra::SceneManagement {

// The scenes of a stage of play: the paths to open, in order (duplicates allowed), and the one to
// make active. A scene's path is its name as the engine's scene registry knows it; paths compare
// exactly.
class RuntimeSceneSetup {
public:
    RuntimeSceneSetup() = default;
    RuntimeSceneSetup(std::vector<std::string> scenePaths, std::string activeScenePath)
        : activeScenePath(std::move(activeScenePath)), _scenePaths(std::move(scenePaths)) {}

    std::vector<std::string> ScenePaths() const { return _scenePaths; }
    void SetScenePaths(std::vector<std::string> scenePaths) { _scenePaths = std::move(scenePaths); }

    int Count() const { return static_cast<int>(_scenePaths.size()); }
    bool IsReadOnly() const { return false; }
    // Out-of-range indices log an error; reading one gives an empty path.
    std::string Item(int index) const;
    void SetItem(int index, std::string scenePath);
    bool Contains(std::string_view scenePath) const;
    // -1 when absent.
    int IndexOf(std::string_view scenePath) const;
    void Insert(int index, std::string scenePath);
    void RemoveAt(int index);
    void Add(std::string scenePath) { _scenePaths.push_back(std::move(scenePath)); }
    void AddRange(const std::vector<std::string>& scenePaths);
    void Clear() { _scenePaths.clear(); }
    void CopyTo(std::vector<std::string>& array, int arrayIndex) const;
    // The first occurrence only.
    bool Remove(std::string_view scenePath);
    void RemoveAll(std::string_view scenePath);
    auto begin() const { return _scenePaths.begin(); }
    auto end() const { return _scenePaths.end(); }

    // Every path names a scene of the build list (build index 0 or more); an empty setup is valid.
    bool IsValid() const;
    std::string ToString() const;

    std::string activeScenePath;

private:
    bool InRange(int index, int limit, const char* operation) const;

    std::vector<std::string> _scenePaths;
};

} // namespace Veltra::SceneManagement
