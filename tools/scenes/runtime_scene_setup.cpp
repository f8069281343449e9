/*
 * Edits and queries an ordered list of scene paths, where a bad index is logged and the call then
 * changes nothing. The index-based calls share one range check, while lookup and removal by value
 * share one search. The active path is kept apart from the list: no edit here updates it, so it
 * can name a path that is no longer listed.
 */
#include "tools/scenes/runtime_scene_setup.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

#include <algorithm>

namespace Veltra::SceneManagement {

// The limit is exclusive. With three paths, index 3 fails for Item, whose limit is 3, but passes
// for Insert, whose limit is 4. For an empty list the message reads 0..-1.
bool RuntimeSceneSetup::InRange(int index, int limit, const char* operation) const {
    if (index >= 0 && index < limit) return true;
    Engine::Debug::LogError(
        Engine::format("[RuntimeSceneSetup] {}: index {} is outside 0..{}", operation, index, limit - 1));
    return false;
}

std::string RuntimeSceneSetup::Item(int index) const {
    if (!InRange(index, Count(), "Item")) return std::string();
    return _scenePaths[static_cast<std::size_t>(index)];
}

void RuntimeSceneSetup::SetItem(int index, std::string scenePath) {
    if (!InRange(index, Count(), "Item")) return;
    _scenePaths[static_cast<std::size_t>(index)] = std::move(scenePath);
}

bool RuntimeSceneSetup::Contains(std::string_view scenePath) const { return IndexOf(scenePath) >= 0; }

int RuntimeSceneSetup::IndexOf(std::string_view scenePath) const {
    auto found = std::find(_scenePaths.begin(), _scenePaths.end(), scenePath);
    return found == _scenePaths.end() ? -1 : static_cast<int>(found - _scenePaths.begin());
}

void RuntimeSceneSetup::Insert(int index, std::string scenePath) {
    // One more than the count, so that inserting at the count appends.
    if (!InRange(index, Count() + 1, "Insert")) return;
    _scenePaths.insert(_scenePaths.begin() + index, std::move(scenePath));
}

void RuntimeSceneSetup::RemoveAt(int index) {
    if (!InRange(index, Count(), "RemoveAt")) return;
    _scenePaths.erase(_scenePaths.begin() + index);
}

void RuntimeSceneSetup::AddRange(const std::vector<std::string>& scenePaths) {
    _scenePaths.insert(_scenePaths.end(), scenePaths.begin(), scenePaths.end());
}

void RuntimeSceneSetup::CopyTo(std::vector<std::string>& array, int arrayIndex) const {
    // The negative test must come first, since the cast would turn a negative index into a huge
    // one. The target is not grown: three paths at index 2 need a size of at least 5, and on a
    // misfit nothing is copied.
    if (arrayIndex < 0 || static_cast<std::size_t>(arrayIndex) + _scenePaths.size() > array.size()) {
        Engine::Debug::LogError(Engine::format("[RuntimeSceneSetup] CopyTo: {} paths do not fit at index {} of {}",
                                               _scenePaths.size(), arrayIndex, array.size()));
        return;
    }
    std::copy(_scenePaths.begin(), _scenePaths.end(), array.begin() + arrayIndex);
}

bool RuntimeSceneSetup::Remove(std::string_view scenePath) {
    const int index = IndexOf(scenePath);
    // An absent path is an ordinary outcome reported by the return value, so unlike a bad index it
    // is not logged.
    if (index < 0) return false;
    _scenePaths.erase(_scenePaths.begin() + index);
    return true;
}

void RuntimeSceneSetup::RemoveAll(std::string_view scenePath) { std::erase(_scenePaths, scenePath); }

bool RuntimeSceneSetup::IsValid() const {
    // Covers the listed paths only; the active path is not looked up.
    return std::all_of(_scenePaths.begin(), _scenePaths.end(),
                       [](const std::string& path) { return Engine::Scenes::BuildIndexOf(path) >= 0; });
}

std::string RuntimeSceneSetup::ToString() const {
    std::string text = Engine::format("RuntimeSceneSetup: Count={}\n", Count());
    for (const auto& path : _scenePaths) {
        text += path;
        // The star marks the active path, on every line where it occurs if it is listed more than
        // once. An active path that is not listed shows up in the last line alone.
        if (path == activeScenePath) text += '*';
        text += '\n';
    }
    text += "Active Scene Path: " + activeScenePath + "\n";
    return text;
}

} // namespace Veltra::SceneManagement
