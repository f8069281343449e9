#pragma once

#include "actors/base_item_data.h"
#include "actors/characters/character_part_data.h"

#include <string>
#include <vector>

namespace Veltra {

class SaveSlot;

// One playable character: its id, whether the player designs it, its base look and its voice.
class CharacterData : public Engine::AssetType<CharacterData, BaseItemData> {
public:
    // A character spawned with this id is saved in the chunk "actor:" + id.
    Engine::StringReference id;
    // Designed by the player in the character creator, from the parts the player chose.
    bool isCustom = false;
    // Whole skeleton skins that form the base look, added in this order.
    std::vector<std::string> originalSkinParts;
    // Used while no part of that region is active.
    Engine::Weak<CharacterPartData> defaultHead;
    Engine::Weak<CharacterPartData> defaultBody;
    Engine::Weak<CharacterPartData> defaultLegs;
    // Pitch of the character's touch sounds.
    float voicePitch = 1.1f;

    // A custom character is uninitialised until its actor chunk in `slotToCheck` holds true
    // under `isCharacterCustomizedKey`. Asking creates the chunk, empty, when it is missing.
    // Without a slot no character is uninitialised.
    bool IsCustomAndUninitialized(SaveSlot* slotToCheck, const std::string& isCharacterCustomizedKey) const;
};

} // namespace Veltra
