/*
 * Makes slots on first request, tracks the active one and runs the operations that concern a whole
 * save: seeding characters, clearing, and carrying a save over into a new slot. Those operations
 * start from ActiveSlot(), which gives null until SetActiveSlot has accepted an index. Data lies
 * in named chunks of the slot's StorageContainer: one for the game mode, and one per character
 * under "actor:" plus its id. Seeding changes memory only, while clearing and upgrading also touch
 * the slot's file.
 */
#include "flow/save/save_manager.h"

#include "engine/app/application.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "flow/game_modes/base_game_mode.h"
#include "flow/save/slot_file.h"
#include "flow/save/unlock_utils.h"


namespace Veltra {

namespace {
const char* const kGameModeChunk = "__game_mode";
const char* const kVersionKey = "version";
} // namespace

void SaveManager::OnCreate() {
    SceneManager<SaveManager>::OnCreate();
    // The slots are made on first request; nothing to replace here.
}

std::string SaveManager::GetPersistentPath(int slot) const { return GetStaticPersistentDataPath(slot); }

// Static, so the path can be had without a live manager. Slot 2 gives the data directory followed
// by "/slot2.dat"; the index is not range-checked here.
std::string SaveManager::GetStaticPersistentDataPath(int slot) {
    return Engine::format("{0}{1}slot{2}.dat", Engine::Application::PersistentDataPath(), PathSeparator, slot);
}

// The flag is ignored: an index in range gets its slot made on the first call, and null means only
// that the index is out of range.
SaveSlot* SaveManager::GetSlot(int slot, bool /*createNewIfMissing*/) {
    if (slot < 0 || slot >= MaxSlotCount) return nullptr;
    auto& entry = _slots[static_cast<std::size_t>(slot)];
    if (!entry) entry = std::make_unique<SaveSlot>(slot);
    return entry.get();
}

SaveSlot* SaveManager::ActiveSlot() {
    return _activeSlot >= 0 && _activeSlot < MaxSlotCount ? GetSlot(_activeSlot) : nullptr;
}

bool SaveManager::SetActiveSlot(int index) {
    if (index < 0 || index >= MaxSlotCount) return false;
    _activeSlot = index;
    // Raised after the index is set, so listeners already see the new slot, and also when the same
    // index is chosen again.
    if (auto* event = onActiveSlotChanged.Get()) event->Raise(this);
    return true;
}

void SaveManager::NotifySlotStateChanged(const SaveSlot& slot) {
    if (ActiveSlot() != &slot) {
        Engine::Debug::LogWarning("[SaveManager] state changed for slot that is not currently the active slot.");
        return;
    }
    if (auto* event = onActiveSlotStateChanged.Get()) event->Raise(this);
}

void SaveManager::CheckInitialCharacters() {
    Engine::Debug::Log("CheckInitialCharacters...");
    SaveSlot* slot = ActiveSlot();
    if (!slot) {
        Engine::Debug::LogError("ActiveSlot is null");
        return;
    }
    StorageContainer* storage = slot->Storage();
    if (!storage) {
        Engine::Debug::Log("ActiveSlot.Storage is null");
        return;
    }
    CharacterDataLibrary* library = characterLibrary.Get();
    if (!library) {
        Engine::Debug::LogError("characterLibrary is null");
        return;
    }
    for (std::size_t i = 0; i < library->characters.size(); ++i) {
        CharacterData* character = library->characters[i].Get();
        if (!character) {
            Engine::Debug::LogError(Engine::format("Null character in library {}", i));
            continue;
        }
        std::string chunkId = "actor:" + character->id.Value();
        // An existing chunk means the character already has saved data, which is left alone.
        // HasChunk has to be asked before GetChunk, which adds the chunk.
        if (UnlockUtils::IsUnlocked(*character) && !character->isCustom && !storage->HasChunk(chunkId))
            storage->GetChunk(chunkId)->SetBool("in_selection", true);
    }
}

void SaveManager::ClearAllSaveData() {
    SaveSlot* slot = ActiveSlot();
    if (!slot) return;
    SlotFile::Remove(GetPersistentPath(slot->SlotIndex()));
    slot->Storage()->ClearChunks();
    if (auto* mode = dynamic_cast<BaseGameMode*>(GameMode::CurrentGameMode())) mode->ResetInventoryStats();
    // Stamped last, because ClearChunks would have dropped the version again.
    slot->Storage()->GetChunk(kGameModeChunk)->SetString(kVersionKey, Engine::Application::Version());
}

void SaveManager::UpgradeSaveFile() {
    Engine::Debug::Log("UpgradeSaveFile - Preserve inventory and custom characters");
    SaveSlot* slot = ActiveSlot();
    if (!slot) return;
    // Replacing the slot below destroys the object that slot points to. The shared pointer keeps
    // the old contents alive for the copying, and the index is read while the slot still exists.
    std::shared_ptr<StorageContainer> old = slot->StoragePointer();
    const int index = slot->SlotIndex();
    _slots[static_cast<std::size_t>(index)] = std::make_unique<SaveSlot>(index);
    StorageContainer& fresh = *ActiveSlot()->Storage();

    fresh.GetChunk(kGameModeChunk)->Combine(*old->GetChunk(kGameModeChunk), true);
    if (CharacterDataLibrary* library = characterLibrary.Get())
        for (auto& weak : library->characters) {
            CharacterData* character = weak.Get();
            if (!character || !character->isCustom) continue;
            std::string chunkId = "actor:" + character->id.Value();
            // Asking HasChunk first keeps a custom character that was never saved from getting an
            // empty chunk.
            if (old->HasChunk(chunkId)) fresh.GetChunk(chunkId)->Combine(*old->GetChunk(chunkId), true);
        }
    // Nothing saves on quit: the upgraded contents replace the file now, or the child who
    // quits before the next save would lose them. The old file stays when the write fails.
    if (!SlotFile::Write(fresh, GetPersistentPath(index)))
        Engine::Debug::LogError("[SaveManager] could not write the upgraded save");
}

} // namespace Veltra
