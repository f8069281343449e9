/*
 * Fills the character library from two tables and then publishes it under its asset key. Parts are
 * built first because every character finds its default head, body and legs by name in the same
 * library; with the order turned round those lookups would have nothing to find. The tables exist
 * only during the call, and the assets made from them are what remains.
 */
#include "content/characters.h"

#include "actors/characters/character_data_library.h"
#include "engine/assets/addressables.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra;

namespace {

// One row for each wearable part. The name is both the asset's name and what the character table
// refers to, so renaming a part means changing every character that wears it.
struct PartEntry {
    const char* name;
    CharacterPartType type;
    std::vector<std::string> skins;
    const char* unlockKey; // none: never locked
    // The attachments a part takes from its skins: the slots of its region.
    std::vector<std::string> attachments;
};

// One row for each character. The head, body and legs are part names from the other table, and
// several characters may share a part.
struct CharacterEntry {
    const char* id;
    bool custom;
    std::vector<std::string> skins;
    const char* head;
    const char* body;
    const char* legs;
    float voicePitch;
};

} // namespace

void RegisterCharacters() {
    auto* library = Assets::Create<CharacterDataLibrary>("CharacterLibrary");
    // The same key text as the character actors write their customized flag under.
    library->_isCharacterCustomizedKey = std::string("is_customized");

    // A part of type Full covers several regions at once: the scarecrow lists body, legs and hat
    // as attachments, where the other parts list a single one.
    const std::initializer_list<PartEntry> parts{
        {"straw_hat", CharacterPartType::Head, {"accessories/straw"}, nullptr, {"hat"}},
        {"cap", CharacterPartType::Head, {"accessories/cap"}, nullptr, {"hat"}},
        {"crown", CharacterPartType::Head, {"accessories/crown"}, "unlocks.parts.crown", {"hat"}},
        {"checked_shirt", CharacterPartType::Body, {"clothes/checked"}, nullptr, {"body"}},
        {"vet_coat", CharacterPartType::Body, {"clothes/white_coat"}, nullptr, {"body"}},
        {"dungarees", CharacterPartType::Legs, {"legs/dungarees"}, nullptr, {"legs"}},
        {"wellies", CharacterPartType::Legs, {"legs/wellies"}, nullptr, {"legs"}},
        {"scarecrow", CharacterPartType::Full, {"full/scarecrow"}, "unlocks.parts.scarecrow", {"body", "legs", "hat"}},
    };
    for (const PartEntry& entry : parts) {
        auto* part = Assets::Create<CharacterPartData>(entry.name);
        part->name = entry.name;
        part->partType = entry.type;
        part->skins = entry.skins;
        part->attachmentNames = entry.attachments;
        // Only a part with a key is marked locked, here the crown and the scarecrow; the rest keep
        // the default state.
        if (entry.unlockKey) {
            part->isLocked = true;
            part->unlockKey = TextReference::Fixed(entry.unlockKey);
        }
        library->characterParts.emplace_back(part);
    }

    // The defaults name only parts without an unlock key, so no character starts out wearing
    // something locked. The custom characters have a base skin but no hair skin.
    const std::initializer_list<CharacterEntry> characters{
        {"farmer", false, {"base/skin_light", "base/hair_brown"}, "straw_hat", "checked_shirt", "dungarees", 1.0f},
        {"vet", false, {"base/skin_dark", "base/hair_black"}, "cap", "vet_coat", "wellies", 1.2f},
        // Met from the first visit, in the character tray.
        {"baker", false, {"base/skin_light", "base/hair_black"}, "cap", "vet_coat", "dungarees", 1.15f},
        {"gardener", false, {"base/skin_dark", "base/hair_brown"}, "straw_hat", "checked_shirt", "wellies", 0.95f},
        {"fisher", false, {"base/skin_light", "base/hair_brown"}, "cap", "checked_shirt", "wellies", 1.05f},
        {"miller", false, {"base/skin_dark", "base/hair_black"}, "straw_hat", "vet_coat", "dungarees", 0.9f},
        {"shepherd", false, {"base/skin_light", "base/hair_black"}, "straw_hat", "checked_shirt", "wellies", 1.25f},
        {"custom_1", true, {"base/skin_light"}, "cap", "checked_shirt", "dungarees", 1.1f},
        {"custom_2", true, {"base/skin_dark"}, "cap", "checked_shirt", "wellies", 1.3f},
    };
    for (const CharacterEntry& entry : characters) {
        auto* character = Assets::Create<CharacterData>(entry.id);
        character->id = std::string(entry.id);
        character->isCustom = entry.custom;
        character->originalSkinParts = entry.skins;
        // Looked up by exact name: "vet" gets the parts "cap", "vet_coat" and "wellies". A
        // misspelt name is not reported here, so check new rows against the part table.
        character->defaultHead = library->FindPartData(entry.head);
        character->defaultBody = library->FindPartData(entry.body);
        character->defaultLegs = library->FindPartData(entry.legs);
        character->voicePitch = entry.voicePitch;
        library->characters.emplace_back(character);
    }
    // Comes last, so whoever loads the library by its key finds it complete.
    Addressables::RegisterAsset(kCharacterLibraryKey, library);
}

} // namespace Farmyard::Content
