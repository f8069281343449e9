#pragma once

#include "engine/assets/asset.h"
#include "engine/assets/addressables.h"

#include <string>

namespace Veltra::Tags {
class Tag;
class TagQuery;
} // namespace Veltra::Tags

namespace Veltra::Inventories {

// One equipment slot of an inventory controller: its tag, whether it takes stacks, and which
// items it takes.
class EquipmentSlotTemplate : public Engine::AssetType<EquipmentSlotTemplate> {
public:
    Engine::Weak<Tags::Tag> slotTag;
    bool allowStacks = true;
    // None: every item.
    Engine::Weak<Tags::TagQuery> itemTagQuery;
    std::string displayName;
    Engine::AssetReference sprite;
};

} // namespace Veltra::Inventories
