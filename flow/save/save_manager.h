/*
 * Declares the manager that keeps its slots in a fixed array and the active one as an index into
 * it. The events carry no slot, so a listener asks the manager for it.
 */
#pragma once

#include "actors/characters/character_data_library.h"
#include "core/patterns/scene_manager.h"
#include "engine/assets/game_event.h"
#include "flow/save/save_slot.h"

#include <array>
#include <memory>
#include <string>

namespace Veltra {

// Owns the four save slots and knows the active one; every other part reaches the save
// through ActiveSlot().
class SaveManager : public Patterns::SceneManager<SaveManager> {
public:
    static constexpr int MaxSlotCount = 4;
    static constexpr char PathSeparator = '/';

    Engine::Weak<Engine::GameEvent<void>> onActiveSlotChanged;
    Engine::Weak<Engine::GameEvent<void>> onActiveSlotStateChanged;
    Engine::Weak<CharacterDataLibrary> characterLibrary;
    std::string characterLibraryAddressablePath;

    virtual std::string GetPersistentPath(int slot) const;
    static std::string GetStaticPersistentDataPath(int slot);

    SaveSlot* GetSlot(int slot, bool createNewIfMissing = true);
    // UpgradeSaveFile replaces the slot object, so a pointer from here must not be kept across
    // frames; SaveSlotRef looks it up anew.
    SaveSlot* ActiveSlot();
    int ActiveSlotIndex() const { return _activeSlot; }
    bool SetActiveSlot(int index);
    void NotifySlotStateChanged(const SaveSlot& slot);

    void CheckInitialCharacters();
    void ClearAllSaveData();
    void UpgradeSaveFile();

protected:
    void OnCreate() override;

private:
    std::array<std::unique_ptr<SaveSlot>, MaxSlotCount> _slots;
    // Stays -1, with ActiveSlot() giving null, until SetActiveSlot accepts an index.
    int _activeSlot = -1;
};

} // namespace Veltra
