/*
 * Cuts the skeleton's slot list into consecutive ranges and hands each range to a parts renderer
 * as its own mesh. Switching the component on or off goes through Refresh, which makes the
 * skeleton renderer rebuild; that rebuild asks IsSeparating and then calls BuildParts or
 * ClearParts here.
 */
#include "engine/skeleton/skeleton_render_separator.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/render/mesh.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_mesh.h"
#include "engine/skeleton/skeleton_parts_renderer.h"
#include "engine/skeleton/skeleton_renderer.h"

#include <algorithm>

namespace Engine {

void SkeletonRenderSeparator::OnEnable() { Refresh(); }

void SkeletonRenderSeparator::OnDisable() { Refresh(); }

bool SkeletonRenderSeparator::IsSeparating() const {
    if (!IsActiveAndEnabled()) return false;
    return std::any_of(partsRenderers.begin(), partsRenderers.end(), [](const auto& r) { return !r.IsNone(); });
}

void SkeletonRenderSeparator::Refresh() {
    if (auto* renderer = GetComponent<SkeletonRenderer>()) {
        // A switch changes neither the skeleton's version nor the material, so without this mark
        // UpdateMesh could return early.
        renderer->MarkMeshDirty();
        renderer->UpdateMesh();
    }
}

void SkeletonRenderSeparator::ClearParts() {
    for (auto& weak : partsRenderers)
        if (SkeletonPartsRenderer* part = weak.Get()) {
            part->PartMesh().Clear();
            part->PartMaterials().clear();
        }
}

void SkeletonRenderSeparator::BuildParts(const Skeleton& skeleton, Material* fallback) {
    _ends.clear();
    for (const std::string& name : separatorSlotNames) {
        const int index = skeleton.FindSlotIndex(name);
        if (index < 0) {
            if (!_reportedMissing)
                Debug::LogWarning(format("[SkeletonRenderSeparator] '{}' has no slot '{}' to split at", skeleton.Data().Name(), name));
            continue;
        }
        _ends.push_back(index + 1);
    }
    // Only the first build logs; the builds that follow skeleton changes would otherwise repeat
    // the warning.
    _reportedMissing = true;
    std::sort(_ends.begin(), _ends.end());
    const int slotCount = static_cast<int>(skeleton.Slots().size());
    _ends.push_back(slotCount);

    // The live renderers take the parts in order; the last one takes all that are left.
    int liveCount = 0;
    for (const auto& weak : partsRenderers)
        if (!weak.IsNone()) ++liveCount;
    // With 10 slots and separators at slot indices 6 and 2, _ends is {3, 7, 10}. Three live
    // renderers get [0, 3), [3, 7) and [7, 10); two get [0, 3) and [3, 10); a fourth gets an empty
    // range. Dead entries use up no part.
    int part = 0, live = 0, start = 0;
    for (auto& weak : partsRenderers) {
        SkeletonPartsRenderer* renderer = weak.Get();
        if (!renderer) continue;
        ++live;
        int end = start;
        if (part < static_cast<int>(_ends.size())) {
            const int lastPart = live == liveCount ? static_cast<int>(_ends.size()) - 1 : part;
            end = _ends[static_cast<std::size_t>(lastPart)];
            part = lastPart + 1;
        }
        internal::BuildSkeletonMesh(skeleton, start, end, fallback, renderer->PartMesh(), renderer->PartMaterials());
        start = std::max(start, end);
    }
}

} // namespace Engine
