#pragma once

#include <optional>
#include <string>

namespace Veltra {

// An actor that can be counted into the game mode's inventory by its inventory id.
class IInventoryObject {
public:
    virtual ~IInventoryObject() = default;
    // None without an id.
    virtual std::optional<std::string> InventoryID() = 0;
    virtual bool IsInventoryIDValid() = 0;
};

} // namespace Veltra
