#include "actors/characters/character_data.h"

#include "flow/save/save_slot.h"

namespace Veltra {

bool CharacterData::IsCustomAndUninitialized(SaveSlot* slotToCheck, const std::string& isCharacterCustomizedKey) const {
    if (!isCustom) return false;
    // Without a slot nothing has been saved, so there is no blank character to offer.
    if (!slotToCheck || !slotToCheck->Storage()) return false;
    std::shared_ptr<StorageChunk> chunk = slotToCheck->Storage()->GetChunk("actor:" + id.Value());
    // Only a Bool true counts: a value of another kind under the key must not throw here.
    const bool customized = chunk->GetPropertyType(isCharacterCustomizedKey) == StorageChunk::PropertyType::Bool &&
                            chunk->GetBool(isCharacterCustomizedKey);
    return !customized;
}

} // namespace Veltra
