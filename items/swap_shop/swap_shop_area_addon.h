#pragma once

// Fills the swap shop's shelf displays, once, when the area has finished loading: the offers
// still on sale (neither unlocked nor with their result standing in the area), the choosier
// ones first, in two passes: the first keeps offers off shelves they refuse, the second places
// what is left anywhere.

#include "engine/core/component.h"

#include <vector>

namespace Veltra {

class AreaCollection;
class InventoryCounterTemplate;
class SwapshopDisplay;
class SwapshopItemData;
class SwapshopItemDataCollection;

class SwapShopAreaAddon : public Engine::Component {
public:
    // Set in the editor.
    Engine::Weak<SwapshopItemDataCollection> swapshopItems;
    // In the order they are filled.
    std::vector<Engine::Weak<SwapshopDisplay>> swapshopDisplays;
    // The stats the price icons come from.
    Engine::Weak<InventoryCounterTemplate> inventory;
    // Its first active member is the current area.
    Engine::Weak<AreaCollection> _areas;

    bool Initialized() const { return _initialized; }
    // Bound to the area's load-finished event; does nothing after the first call.
    void OnAreaLoaded();

private:
    // Returns the offers it could not place; an offer that is off sale is dropped.
    std::vector<SwapshopItemData*> PlaceItems(std::vector<SwapshopDisplay*>& displays,
                                              const std::vector<SwapshopItemData*>& offers, bool ignorePreferences);

    bool _initialized = false;
};

} // namespace Veltra
