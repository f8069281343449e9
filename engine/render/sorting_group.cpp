/*
 * Holds a group's layer and order, and counts the enabled groups in the render system. The setters
 * take only layers that SortingLayer knows, so a refused change leaves the earlier one in force.
 */
#include "engine/render/sorting_group.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/render/render_system.h"
#include "engine/render/sorting_layer.h"

#include <algorithm>

namespace Engine {

void SortingGroup::SetSortingLayerID(int id) {
    if (!SortingLayer::IsValid(id)) {
        Debug::LogWarning(format("[SortingGroup] there is no sorting layer with id {}; '{}' keeps its layer", id, GetName()));
        return;
    }
    _sortingLayerId = id;
}

std::string SortingGroup::SortingLayerName() const { return SortingLayer::IDToName(_sortingLayerId); }

void SortingGroup::SetSortingLayerName(std::string_view name) {
    const int id = SortingLayer::NameToID(name);
    if (id < 0) {
        Debug::LogWarning(format("[SortingGroup] there is no sorting layer '{}'; '{}' keeps its layer", name, GetName()));
        return;
    }
    _sortingLayerId = id;
}

// Out-of-range orders are clamped without a warning: 40000 is stored as 32767.
void SortingGroup::SetSortingOrder(int order) { _sortingOrder = std::clamp(order, -32768, 32767); }

// The draw list looks for groups only while some are enabled.
void SortingGroup::OnEnable() {
    if (auto* system = internal::RenderSystem::Get()) ++system->sortingGroups;
}

// Takes back the one that OnEnable added; the two must stay paired or the count drifts.
void SortingGroup::OnDisable() {
    if (auto* system = internal::RenderSystem::Find()) --system->sortingGroups;
}

} // namespace Engine
