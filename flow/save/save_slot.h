#pragma once

#include "flow/save/storage_container.h"

#include <memory>
#include <string>

namespace Veltra {

// One of the four save slots: its contents in memory.
class SaveSlot {
public:
    enum class SlotState { Idle = 0, Saving = 1, Loading = 2 };

    explicit SaveSlot(int slotIndex);

    StorageContainer* Storage() const { return _storageFile.get(); }
    const std::shared_ptr<StorageContainer>& StoragePointer() const { return _storageFile; }
    int SlotIndex() const { return _slotIndex; }
    SlotState State() const { return _state; }
    // A change is announced through the live SaveManager.
    void SetState(SlotState state);

    std::string name;

private:
    std::shared_ptr<StorageContainer> _storageFile;
    int _slotIndex;
    SlotState _state = SlotState::Idle;
};

} // namespace Veltra
