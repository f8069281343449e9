#pragma once

#include "actors/actor_template.h"
#include "core/tags/tag.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class ObjectTemplate;
}

namespace Veltra {
class CharacterAbilityDefinition;
namespace Tags {
class TagContainer;
class TagQuery;
} // namespace Tags
} // namespace Veltra

namespace Veltra::Inventories {

enum class ItemAbilityActivationType : std::int32_t {
    // Runs only when activated by id or record.
    Manual = 0,
    // Runs on the owner while the item sits in a slot.
    Slotted = 1,
    // Runs on the item itself while it lies in the world.
    Unslotted = 2,
};

// The kind of an item: how many share a slot, where it is equipped and shown, and the
// abilities it gives.
class ItemTemplate : public Engine::AssetType<ItemTemplate, ActorTemplate> {
public:
    struct ItemAbilityLimitedUse {
        bool limitUses = false;
        std::int32_t maxUses = 1;
    };
    // Its address is the key of an item's bookkeeping for it.
    struct ItemAbilityTemplate {
        ItemAbilityActivationType activationType = ItemAbilityActivationType::Manual;
        bool canRunFromInventory = false;
        ItemAbilityLimitedUse limitedUses;
        // Slotted only: the slot tags it runs in; none: every slot.
        Engine::Weak<Tags::TagContainer> activationSlotTags;
        Engine::Weak<Tags::TagContainer> abilityTags;
        Engine::Weak<CharacterAbilityDefinition> abilityDef;

        // The id of the definition's ability template; empty without one.
        std::string AbilityID() const;
    };

    // Set in the editor. Above 1 the item stacks.
    std::int32_t maxStackCount = 1;
    bool canEquip = false;
    Engine::Weak<Tags::Tag> preferredSlotTag;
    Engine::Weak<Tags::Tag> secondarySlotTag;
    Engine::Weak<Engine::ObjectTemplate> equippedDisplayObject;
    std::vector<ItemAbilityTemplate> abilities;

    // The first record with the ability id; none when no record has it.
    const ItemAbilityTemplate* TryGetAbilityTemplate(std::string_view id) const;
    // Append the matching records; return how many.
    int GetAbilityTemplates(const Tags::TagQuery* query, std::vector<const ItemAbilityTemplate*>& list) const;
    int GetAbilityTemplates(const Tags::Tag* tag, std::vector<const ItemAbilityTemplate*>& list,
                            Tags::TagComparisonOperation comparison) const;
};

} // namespace Veltra::Inventories
