#pragma once

#include "actors/characters/character_data.h"
#include "actors/characters/character_part_data.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Veltra {

// Every character and every part of the game. All searches scan in library order and the
// first match wins.
class CharacterDataLibrary : public Engine::AssetType<CharacterDataLibrary> {
public:
    std::vector<Engine::Weak<CharacterData>> characters;
    std::vector<Engine::Weak<CharacterPartData>> characterParts;
    // Key of the bool "customized" flag in a character's actor chunk.
    Engine::StringReference _isCharacterCustomizedKey;

    // Exact, case-sensitive; none when nothing matches.
    CharacterData* FindCharacter(std::string_view id) const;
    CharacterPartData* FindPartData(std::string_view name) const;
    // Appends the unlocked parts of that type, without clearing `list`; returns how many.
    std::int32_t GetCharacterParts(CharacterPartType partType, std::vector<CharacterPartData*>& list) const;
    std::vector<CharacterPartData*> GetCharacterParts(CharacterPartType partType) const;
    // Custom characters of the active slot that the player has not designed yet; none and 0,
    // with a warning, when there is no save manager.
    CharacterData* GetFirstUninitializedCharacter() const;
    std::int32_t GetUnitializedCustomCharacterCount() const;
};

} // namespace Veltra
