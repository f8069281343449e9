#pragma once

#include "actors/base_item_data.h"

namespace Veltra {

// One playable character.
class CharacterData : public Engine::AssetType<CharacterData, BaseItemData> {
public:
    Engine::StringReference id;
    // Designed by the player in the character creator.
    bool isCustom = false;
};

} // namespace Veltra
