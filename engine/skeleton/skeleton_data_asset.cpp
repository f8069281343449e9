/*
 * Keeps one outcome per skeleton text, either the parsed data or the error, so that later reads
 * cost nothing. Setting new text clears both, and the next read parses again. Data set from code
 * fills the same place and is returned without looking at the text.
 */
#include "engine/skeleton/skeleton_data_asset.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/skeleton/skeleton_text.h"

namespace Engine {

void SkeletonDataAsset::SetText(std::string text) {
    _text = std::move(text);
    _data.reset();
    _parseError.clear();
}

void SkeletonDataAsset::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    // Null data leaves no outcome stored, so the next read parses the text.
    _data = std::move(data);
    _parseError.clear();
}

std::shared_ptr<const SkeletonData> SkeletonDataAsset::GetSkeletonData() {
    // A failure recorded earlier, even by Parse alone, returns null here without logging.
    if (_data || !_parseError.empty()) return _data;
    std::string error;
    if (!Parse(error)) Debug::LogError(error);
    return _data;
}

bool SkeletonDataAsset::Parse(std::string& error) {
    if (_data) return true;
    if (!_parseError.empty()) {
        error = _parseError;
        return false;
    }
    std::string reason;
    std::shared_ptr<SkeletonData> data = SkeletonText::Parse(_text, reason);
    if (!data) {
        _parseError = format("[SkeletonDataAsset] '{}': {}", GetName(), reason);
        error = _parseError;
        return false;
    }
    _data = std::move(data);
    return true;
}

} // namespace Engine
