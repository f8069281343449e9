/*
 * Groups a pile's slot transforms by slot id on first use, then answers each lookup from that
 * grouping.
 */
#include "ui/wheels/wheeled_ui_pile.h"

#include "engine/core/transform.h"

namespace Veltra::UI {

std::vector<Engine::Transform*> WheeledUIPile::GetTransformsForSlotId(int slotId) {
    if (!slotIdToSlots) {
        slotIdToSlots.emplace();
        for (const WheeledUISlot& slot : Slots) (*slotIdToSlots)[slot.SlotId].push_back(slot.Transform);
    }
    std::vector<Engine::Transform*> transforms;
    auto found = slotIdToSlots->find(slotId);
    if (found == slotIdToSlots->end()) return transforms;
    // Liveness is tested at every call, so a transform destroyed after the grouping drops out.
    for (const auto& transform : found->second)
        if (Engine::Transform* live = transform.Get()) transforms.push_back(live);
    return transforms;
}

} // namespace Veltra::UI
