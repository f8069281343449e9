/*
 * Matches scene entries against labels and search text by bringing both sides to upper case first.
 * The label queries compare whole strings, while the filter accepts a part of the path or of a
 * label.
 */
#include "tools/scenes/scene_collection.h"

#include <algorithm>

namespace Veltra::SceneManagement {

namespace {
// Invariant upper case: the same in every locale.
std::string Upper(std::string_view text) {
    std::string result(text);
    // Only a to z change; other bytes, such as those of accented letters, stay as they are and
    // must match exactly.
    for (char& c : result)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return result;
}
} // namespace

bool SceneData::HasLabels(const std::vector<std::string>& otherLabels) const {
    for (const auto& label : labels) {
        // Blank labels are skipped on both sides, so two blanks do not count as a match. HasLabel
        // has no such rule: an empty argument equals an empty label.
        if (label.empty()) continue;
        const std::string upper = Upper(label);
        for (const auto& other : otherLabels)
            if (!other.empty() && Upper(other) == upper) return true;
    }
    return false;
}

bool SceneData::HasLabel(std::string_view label) const {
    const std::string upper = Upper(label);
    return std::any_of(labels.begin(), labels.end(), [&](const std::string& l) { return Upper(l) == upper; });
}

bool SceneData::MatchesFilter(std::string_view filter) const {
    if (filter.empty()) return true;
    const std::string path = Upper(scenePath);
    std::vector<std::string> upperLabels;
    for (const auto& label : labels) upperLabels.push_back(Upper(label));
    const std::string text = Upper(filter);
    std::size_t start = 0;
    // One hit is enough: "pond night" accepts a path containing only "Night".
    while (true) {
        const std::size_t space = text.find(' ', start);
        const std::string_view word =
            std::string_view(text).substr(start, space == std::string::npos ? std::string::npos : space - start);
        if (path.find(word) != std::string::npos) return true;
        for (const auto& label : upperLabels)
            if (label.find(word) != std::string::npos) return true;
        if (space == std::string::npos) return false;
        // After a trailing space this equals the text's length, which substr still accepts and
        // turns into an empty word.
        start = space + 1;
    }
}

} // namespace Veltra::SceneManagement
