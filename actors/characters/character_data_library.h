#pragma once

#include "actors/characters/character_data.h"

#include <vector>

namespace Veltra {

// Every character of the game, in the order all searches use.
class CharacterDataLibrary : public Engine::AssetType<CharacterDataLibrary> {
public:
    std::vector<Engine::Weak<CharacterData>> characters;
};

} // namespace Veltra
