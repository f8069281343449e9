#pragma once

#include "flow/save/save_slot.h"

namespace Veltra {

// A save slot named by its index and looked up again at each use. Routines that wait over
// frames hold this rather than the slot: the save manager may go, or replace the slot, meanwhile.
class SaveSlotRef {
public:
    SaveSlotRef() = default;
    explicit SaveSlotRef(const SaveSlot* slot);
    // The live save manager's active slot; names none without a manager or an active slot.
    static SaveSlotRef Active();

    // The live save manager's slot at the index; none without a manager or a slot.
    SaveSlot* Get() const;
    SaveSlot* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    int Index() const { return _index; }

private:
    int _index = -1;
};

// Holds a slot in a state (Saving, Loading) while one step works on it, and sets it Idle again
// however the step ends: finished, failed, or stopped with the object that ran it.
class SaveSlotStateScope {
public:
    SaveSlotStateScope(SaveSlotRef slot, SaveSlot::SlotState state);
    ~SaveSlotStateScope();
    SaveSlotStateScope(const SaveSlotStateScope&) = delete;
    SaveSlotStateScope& operator=(const SaveSlotStateScope&) = delete;

private:
    SaveSlotRef _slot;
};

} // namespace Veltra
