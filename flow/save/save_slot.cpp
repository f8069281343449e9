/*
 * Gives each new slot an empty container of its own and reports a state to the live manager only
 * when it differs.
 */
#include "flow/save/save_slot.h"

#include "flow/save/save_manager.h"

namespace Veltra {

SaveSlot::SaveSlot(int slotIndex) : _storageFile(std::make_shared<StorageContainer>()), _slotIndex(slotIndex) {}

void SaveSlot::SetState(SlotState state) {
    if (state == _state) return;
    _state = state;
    if (SaveManager* manager = SaveManager::Instance()) manager->NotifySlotStateChanged(*this);
}

} // namespace Veltra
