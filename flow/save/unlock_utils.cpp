/*
 * Reads and sets unlock flags in the active save slot's storage, where an item's own check ends in
 * the key check and a missing slot or path leaves the key locked.
 */
#include "flow/save/unlock_utils.h"

#include "engine/core/log.h"
#include "flow/save/save_manager.h"

namespace Veltra {

bool UnlockUtils::IsUnlocked(const BaseItemData& itemData) {
    if (!itemData.isLocked || !itemData.unlockKey.IsDefined()) return true;
    std::string key = itemData.unlockKey.Value();
    // A key that is defined but empty keeps the item locked, while an undefined key leaves it
    // open.
    if (key.empty()) return false;
    return IsKeyUnlocked(key);
}

bool UnlockUtils::IsKeyUnlocked(std::string_view unlockKey) {
    SaveManager* manager = SaveManager::Instance();
    SaveSlot* slot = manager ? manager->ActiveSlot() : nullptr;
    if (!slot) {
        Engine::Debug::Log("SaveManager or ActiveSlot is null ");
        return false;
    }
    std::shared_ptr<StorageChunk> chunk;
    std::string key;
    if (!slot->Storage()->TryGetChunkFromPath(unlockKey, chunk, key)) return false;
    // The kind is tested before GetBool, so a value of another kind counts as locked rather than
    // raising StorageTypeError.
    return chunk->HasKey(key) && chunk->GetPropertyType(key) == StorageChunk::PropertyType::Bool
               ? chunk->GetBool(key)
               : false;
}

void UnlockUtils::SetUnlocked(std::string_view unlockKey) {
    SaveManager* manager = SaveManager::Instance();
    SaveSlot* slot = manager ? manager->ActiveSlot() : nullptr;
    if (!slot || unlockKey.empty()) return;
    std::shared_ptr<StorageChunk> chunk;
    std::string key;
    if (!slot->Storage()->TryGetChunkFromPath(unlockKey, chunk, key)) return;
    chunk->SetBool(key, true);
}

} // namespace Veltra
