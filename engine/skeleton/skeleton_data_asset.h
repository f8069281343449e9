#pragma once

#include "engine/assets/asset.h"
#include "engine/skeleton/skeleton_data.h"

#include <memory>
#include <string>

namespace Engine {

// Skeleton data as content supplies it: skeleton text (SkeletonText) parsed on first use, or
// data built in code. The parsed data stays with the asset (SkeletonDataCache).
class SkeletonDataAsset : public AssetType<SkeletonDataAsset> {
public:
    SkeletonDataAsset() = default;
    SkeletonDataAsset(const SkeletonDataAsset& other) = default;

    const std::string& Text() const { return _text; }
    // Drops what was parsed from the old text.
    void SetText(std::string text);
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data);

    // Parsed now unless it was before; none, with an error logged once, for malformed text.
    std::shared_ptr<const SkeletonData> GetSkeletonData();
    // None until parsed (or set).
    const std::shared_ptr<const SkeletonData>& ParsedData() const { return _data; }

private:
    friend struct SkeletonDataCache;
    // False with `error` set when the text is malformed; logs nothing.
    bool Parse(std::string& error);

    std::string _text;
    std::shared_ptr<const SkeletonData> _data;
    std::string _parseError; // set once the text failed, so it is not parsed again
};

} // namespace Engine
