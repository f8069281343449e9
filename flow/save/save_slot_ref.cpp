/*
 * Turns a stored index into a slot through the live SaveManager at each call, so a replaced slot
 * is found again and a missing manager gives null.
 */
#include "flow/save/save_slot_ref.h"

#include "flow/save/save_manager.h"

namespace Veltra {

SaveSlotRef::SaveSlotRef(const SaveSlot* slot) : _index(slot ? slot->SlotIndex() : -1) {}

SaveSlotRef SaveSlotRef::Active() {
    SaveManager* saveManager = SaveManager::Instance();
    return SaveSlotRef(saveManager ? saveManager->ActiveSlot() : nullptr);
}

SaveSlot* SaveSlotRef::Get() const {
    if (_index < 0) return nullptr;
    SaveManager* saveManager = SaveManager::Instance();
    return saveManager ? saveManager->GetSlot(_index) : nullptr;
}

SaveSlotStateScope::SaveSlotStateScope(SaveSlotRef slot, SaveSlot::SlotState state) : _slot(slot) {
    if (SaveSlot* held = _slot.Get()) held->SetState(state);
}

// Looks the slot up again, so Idle reaches the current object even if the slot was replaced
// meanwhile.
SaveSlotStateScope::~SaveSlotStateScope() {
    if (SaveSlot* held = _slot.Get()) held->SetState(SaveSlot::SlotState::Idle);
}

} // namespace Veltra
