#pragma once

#include "engine/skeleton/skeleton_data_asset.h"
#include "engine/tasks/task.h"

#include <memory>

namespace Engine {

// Parsed skeleton data, kept with each asset, so that start-up can parse ahead of use.
struct SkeletonDataCache {
    // A main-thread task (MainThreadTasks) that parses the asset's text. It faults, with the
    // reason, for malformed text, an asset destroyed before it ran, or no asset.
    static Task ParseAsync(SkeletonDataAsset* asset);
    // None until parsed.
    static std::shared_ptr<const SkeletonData> TryGet(const SkeletonDataAsset* asset);
};

} // namespace Engine
