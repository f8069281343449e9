#pragma once

#include "actors/base_item_data.h"

#include <string_view>

namespace Veltra {

// Unlock keys: dotted paths to Bool flags in the active slot.
struct UnlockUtils {
    static bool IsUnlocked(const BaseItemData& itemData);
    static bool IsKeyUnlocked(std::string_view unlockKey);
    static void SetUnlocked(std::string_view unlockKey);
};

} // namespace Veltra
