#pragma once

#include "engine/core/object.h"

#include <map>
#include <optional>
#include <vector>

namespace Engine {
class Transform;
}

namespace Veltra::UI {

// One pile of a wheel screen: the UI transforms its items rest under, each tagged with the slot
// id whose entry it shows. Several transforms of one id show the same entry (the top and the
// bottom slice of one bread).
struct WheeledUIPile {
    struct WheeledUISlot {
        int SlotId = 0;
        Engine::Weak<Engine::Transform> Transform;
    };

    std::vector<WheeledUISlot> Slots;
    // 0 is the centre pile, -1 the one left of it, +1 the one right of it.
    int OffsetFromZero = 0;
    float Scale = 1;
    float Alpha = 1;

    // The live transforms of `slotId`, in slot order. The grouping is made at the first call and
    // never again: later changes to Slots are not seen.
    std::vector<Engine::Transform*> GetTransformsForSlotId(int slotId);

private:
    std::optional<std::map<int, std::vector<Engine::Weak<Engine::Transform>>>> slotIdToSlots;
};

} // namespace Veltra::UI
