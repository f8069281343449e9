/*
 * Searches the library's characters and parts and finds the active slot's custom characters that
 * still await their design. Entries whose asset is gone are skipped throughout. The two queries
 * about undesigned characters share one walk over the list, and nothing is cached, so each answer
 * follows the save as it is at the time of the call.
 */
#include "actors/characters/character_data_library.h"

#include "engine/core/log.h"
#include "flow/save/save_manager.h"
#include "flow/save/unlock_utils.h"

namespace Veltra {

namespace {

const char* const kNoSaveManager = "SaveManager does not exist, cannot get unitialized characters";

// The callback's result steers the walk: true goes on to the next character, false ends it. A null
// active slot is passed on, and no character then qualifies.
template <typename F> void ForEachUninitialized(const CharacterDataLibrary& library, F&& each) {
    SaveManager* saveManager = SaveManager::Instance();
    if (!saveManager) {
        Engine::Debug::LogWarning(kNoSaveManager);
        return;
    }
    SaveSlot* slot = saveManager->ActiveSlot();
    const std::string key = library._isCharacterCustomizedKey.Value();
    for (const auto& weak : library.characters)
        if (CharacterData* character = weak.Get(); character && character->IsCustomAndUninitialized(slot, key))
            if (!each(character)) return;
}

} // namespace

CharacterData* CharacterDataLibrary::FindCharacter(std::string_view id) const {
    for (const auto& weak : characters)
        if (CharacterData* character = weak.Get(); character && character->id.Value() == id) return character;
    return nullptr;
}

CharacterPartData* CharacterDataLibrary::FindPartData(std::string_view name) const {
    for (const auto& weak : characterParts)
        if (CharacterPartData* part = weak.Get(); part && part->name == name) return part;
    return nullptr;
}

std::int32_t CharacterDataLibrary::GetCharacterParts(CharacterPartType partType,
                                                     std::vector<CharacterPartData*>& list) const {
    std::int32_t added = 0;
    for (const auto& weak : characterParts) {
        CharacterPartData* part = weak.Get();
        // Locked parts are left out here, whereas FindPartData returns a part whether or not it is
        // unlocked.
        if (!part || part->partType != partType || !UnlockUtils::IsUnlocked(*part)) continue;
        list.push_back(part);
        ++added;
    }
    return added;
}

std::vector<CharacterPartData*> CharacterDataLibrary::GetCharacterParts(CharacterPartType partType) const {
    std::vector<CharacterPartData*> list;
    GetCharacterParts(partType, list);
    return list;
}

CharacterData* CharacterDataLibrary::GetFirstUninitializedCharacter() const {
    CharacterData* first = nullptr;
    // Stops at the first match, so later characters are not asked and no chunks are created for
    // them.
    ForEachUninitialized(*this, [&](CharacterData* character) {
        first = character;
        return false;
    });
    return first;
}

std::int32_t CharacterDataLibrary::GetUnitializedCustomCharacterCount() const {
    std::int32_t count = 0;
    ForEachUninitialized(*this, [&](CharacterData*) {
        ++count;
        return true;
    });
    return count;
}

} // namespace Veltra
