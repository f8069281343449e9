/*
 * Turns the authored list into a lookup from slot tag to action id and keeps the slots in the
 * order they were first mapped. Creation and later changes both fill the map and the order list,
 * then rebuild the list callers iterate. A lookup of an unmapped slot returns false and leaves the
 * caller's action as it was.
 */
#include "abilities/controllers/equipment_slot_action_mapping.h"

#include "core/tags/tag.h"
#include "engine/core/format.h"
#include "engine/core/log.h"

#include <algorithm>

namespace Veltra {

void EquipmentSlotActionMapping::OnCreate() {
    const EquipmentSlotActionMappingTemplate* authored = _template.Get();
    if (!authored) return;
    _actionMapping.reserve(authored->mappings.size());
    for (const auto& entry : authored->mappings) {
        Tags::Tag* slot = entry.slotTag.Get();
        if (!slot) continue;
        if (_actionMapping.contains(slot)) {
            Engine::Debug::LogWarning(
                Engine::format("[EquipmentSlotActionMapping] Duplicate mapping for slot {}", slot->Path()));
            continue;
        }
        _actionMapping[slot] = entry.action;
        _order.push_back(slot);
    }
    RebuildMappedSlots();
}

bool EquipmentSlotActionMapping::TryGetMapping(Tags::Tag* slotTag, int& action) const {
    const auto found = _actionMapping.find(slotTag);
    if (found == _actionMapping.end()) return false;
    action = found->second;
    return true;
}

void EquipmentSlotActionMapping::SetMapping(Tags::Tag* slotTag, int action) {
    if (!slotTag) return;
    // Tested before the assignment below, which inserts the key. Mapping A, B, then A again keeps
    // the order A, B.
    if (!_actionMapping.contains(slotTag)) _order.push_back(slotTag);
    _actionMapping[slotTag] = action;
    RebuildMappedSlots();
}

void EquipmentSlotActionMapping::RebuildMappedSlots() {
    _mappedSlots.clear();
    for (Tags::Tag* slot : _order)
        if (_actionMapping.contains(slot)) _mappedSlots.push_back(slot);
}

} // namespace Veltra
