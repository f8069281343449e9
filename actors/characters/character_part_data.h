#pragma once

#include "actors/base_item_data.h"
#include "engine/render/sprite.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Veltra {

// The region of a character a part dresses; a Full part replaces head, body and legs at once.
enum class CharacterPartType : std::int32_t { Head = 0, Body = 1, Legs = 2, Full = 3 };

// A part a character can wear, lockable through its unlock key.
class CharacterPartData : public Engine::AssetType<CharacterPartData, BaseItemData> {
public:
    // The part's id: saved as an active part of a character. Authors set it; the default is
    // what a new part has always been called.
    std::string name = "defult";
    CharacterPartType partType = CharacterPartType::Head;
    // Skeleton skins the part draws from.
    std::vector<std::string> skins;
    // The part's picture in the character creator.
    Engine::Weak<Engine::Sprite> icon;
    // Only attachments with these names are taken from the part's skins.
    std::vector<std::string> attachmentNames;
};

} // namespace Veltra
