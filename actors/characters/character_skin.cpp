/*
 * Puts a character's look together in one skin: first the whole base skins, then selected
 * attachments from the parts worn or from the defaults. The target skin is added to and not
 * cleared, so the caller decides what it starts with. A skin name the skeleton lacks is logged
 * under `owner` and skipped, and the rest is still added.
 */
#include "actors/characters/character_skin.h"

#include "actors/characters/character_data.h"
#include "engine/core/log.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/skeleton/skin.h"

#include <string>

namespace Veltra {

namespace {

void WarnMissingSkin(std::string_view owner, const std::string& name, const Engine::SkeletonData& skeletonData) {
    Engine::Debug::LogWarning("[" + std::string(owner) + "] failed to find skin " + name + " in skeleton " +
                              skeletonData.Name());
}

} // namespace

CharacterPartData* GetActivePart(CharacterPartType partType, const std::vector<CharacterPartData*>& parts) {
    // With two parts of one type in the list, the earlier one is used and the other has no effect.
    for (CharacterPartData* part : parts)
        if (part && part->partType == partType) return part;
    return nullptr;
}

void AddSkinForPart(const Engine::SkeletonData& skeletonData, const CharacterPartData* part, Engine::Skin& skin,
                    std::string_view owner) {
    if (!part) return;
    for (const std::string& name : part->skins) {
        if (const Engine::Skin* found = skeletonData.FindSkin(name))
            skin.AddAttachments(*found, part->attachmentNames);
        else
            WarnMissingSkin(owner, name, skeletonData);
    }
}

void AddCharacterSkins(const Engine::SkeletonData& skeletonData, const CharacterData& character,
                       const std::vector<CharacterPartData*>& parts, Engine::Skin& skin, std::string_view owner) {
    for (const std::string& name : character.originalSkinParts) {
        if (const Engine::Skin* found = skeletonData.FindSkin(name))
            skin.AddSkin(*found);
        else
            WarnMissingSkin(owner, name, skeletonData);
    }
    // A Full part ends the work here: head, body and legs parts are ignored along with their
    // defaults, but the base skins above stay in.
    if (const CharacterPartData* full = GetActivePart(CharacterPartType::Full, parts)) {
        AddSkinForPart(skeletonData, full, skin, owner);
        return;
    }
    const auto partOr = [&parts](CharacterPartType type, const Engine::Weak<CharacterPartData>& fallback) {
        const CharacterPartData* part = GetActivePart(type, parts);
        // This may be null when neither a part nor a default exists; AddSkinForPart then adds
        // nothing for that region.
        return part ? part : fallback.Get();
    };
    AddSkinForPart(skeletonData, partOr(CharacterPartType::Head, character.defaultHead), skin, owner);
    AddSkinForPart(skeletonData, partOr(CharacterPartType::Body, character.defaultBody), skin, owner);
    AddSkinForPart(skeletonData, partOr(CharacterPartType::Legs, character.defaultLegs), skin, owner);
}

} // namespace Veltra
