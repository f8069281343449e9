/*
 * Parses a skeleton asset ahead of use in a main-thread task and looks up the result without
 * starting a parse. The outcome is stored in the asset itself, so a later GetSkeletonData finds
 * the work done.
 */
#include "engine/skeleton/skeleton_data_cache.h"

#include "engine/core/log.h"
#include "engine/tasks/main_thread_tasks.h"

#include <stdexcept>

namespace Engine {

Task SkeletonDataCache::ParseAsync(SkeletonDataAsset* asset) {
    if (!asset || asset->IsDestroyed()) {
        Debug::LogError("[SkeletonDataCache] no skeleton data asset to parse");
        return Task::FromError("[SkeletonDataCache] no skeleton data asset to parse");
    }
    // The task holds the asset weakly, so it must look it up again when it runs and stop if it is
    // gone.
    return MainThreadTasks::Run([target = Weak<SkeletonDataAsset>(asset)] {
        SkeletonDataAsset* live = target.Get();
        if (!live) throw std::runtime_error("[SkeletonDataCache] the asset was destroyed before it was parsed");
        std::string error;
        if (!live->Parse(error)) throw std::runtime_error(error);
    });
}

std::shared_ptr<const SkeletonData> SkeletonDataCache::TryGet(const SkeletonDataAsset* asset) {
    if (!asset || asset->IsDestroyed()) return nullptr;
    return asset->ParsedData();
}

} // namespace Engine
