#pragma once

#include "engine/assets/asset.h"
#include "engine/core/component.h"

#include <unordered_map>
#include <vector>

namespace Veltra {

namespace Tags {
class Tag;
}

// Which input action uses which equipment slot, authored as data.
class EquipmentSlotActionMappingTemplate : public Engine::AssetType<EquipmentSlotActionMappingTemplate> {
public:
    struct ActionMapping {
        Engine::Weak<Tags::Tag> slotTag;
        // An action id of the input actions.
        int action = 0;
    };
    std::vector<ActionMapping> mappings;
};

// The player's equipment-slot actions, built from the template at creation; the first entry
// of a slot wins.
class EquipmentSlotActionMapping : public Engine::Component {
public:
    Engine::Weak<EquipmentSlotActionMappingTemplate> _template;

    EquipmentSlotActionMappingTemplate* Template() const { return _template.Get(); }
    // The mapped slots, in the order they were mapped.
    const std::vector<Tags::Tag*>& MappedSlots() const { return _mappedSlots; }
    bool TryGetMapping(Tags::Tag* slotTag, int& action) const;
    // Adds or replaces.
    void SetMapping(Tags::Tag* slotTag, int action);

protected:
    void OnCreate() override;

private:
    void RebuildMappedSlots();

    std::unordered_map<Tags::Tag*, int> _actionMapping;
    // Keys of the map in mapping order (the map alone has no order).
    std::vector<Tags::Tag*> _order;
    std::vector<Tags::Tag*> _mappedSlots;
};

} // namespace Veltra
