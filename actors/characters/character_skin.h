#pragma once

// The look of a character from its parts, shared by the world's characters and the menus that
// show them: the base skins of `originalSkinParts`, then the Full part alone, or a head, a body
// and legs (the part of that type among `parts`, else the character's default), each part's
// skins restricted to its attachments. A skin the skeleton lacks is warned as
// "[OWNER] failed to find skin NAME in skeleton SKELETON" and skipped.

#include "actors/characters/character_part_data.h"

#include <string_view>
#include <vector>

namespace Engine {
class SkeletonData;
class Skin;
} // namespace Engine

namespace Veltra {

class CharacterData;

// The first part of that type; none when there is none.
CharacterPartData* GetActivePart(CharacterPartType partType, const std::vector<CharacterPartData*>& parts);
// Nothing for no part.
void AddSkinForPart(const Engine::SkeletonData& skeletonData, const CharacterPartData* part, Engine::Skin& skin,
                    std::string_view owner);
void AddCharacterSkins(const Engine::SkeletonData& skeletonData, const CharacterData& character,
                       const std::vector<CharacterPartData*>& parts, Engine::Skin& skin, std::string_view owner);

} // namespace Veltra
