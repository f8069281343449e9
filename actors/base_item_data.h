#pragma once

#include "engine/assets/asset.h"
#include "engine/assets/value_reference.h"

namespace Veltra {

// The asset base of every lockable item definition.
class BaseItemData : public Engine::AssetType<BaseItemData> {
public:
    bool isLocked = false;
    bool unlockWhenLoaded = false;
    // Dotted path of the item's unlock flag in the save; may be undefined.
    Engine::TextReference unlockKey;
};

} // namespace Veltra
