/*
 * Matches offers to shelf slots in a single run guarded by `_initialized`. OnAreaLoaded turns the
 * weak references into plain lists, sorts the offers and calls PlaceItems twice on the same
 * display list. That list shrinks as slots are taken, and the second call gets just the offers the
 * first one returned, so the strict pass must come first.
 */
#include "items/swap_shop/swap_shop_area_addon.h"

#include "engine/core/log.h"
#include "flow/areas/area.h"
#include "flow/areas/area_collection.h"
#include "flow/save/unlock_utils.h"
#include "items/swap_shop/swapshop_display.h"
#include "items/swap_shop/swapshop_item_data_collection.h"

#include <algorithm>
#include <string>

namespace Veltra {

void SwapShopAreaAddon::OnAreaLoaded() {
    if (_initialized) return;
    std::vector<SwapshopDisplay*> displays;
    for (const Engine::Weak<SwapshopDisplay>& display : swapshopDisplays) displays.push_back(display.Get());
    std::vector<SwapshopItemData*> offers;
    if (const SwapshopItemDataCollection* items = swapshopItems.Get()) offers = items->Items();
    // The sort is stable, so equally choosy offers keep the collection's order: A(0), B(1), C(0),
    // D(1) becomes B, D, A, C.
    std::stable_sort(offers.begin(), offers.end(),
                     [](const SwapshopItemData* a, const SwapshopItemData* b) { return a->Choosiness() > b->Choosiness(); });
    offers = PlaceItems(displays, offers, false);
    PlaceItems(displays, offers, true);
    _initialized = true;
}

std::vector<SwapshopItemData*> SwapShopAreaAddon::PlaceItems(std::vector<SwapshopDisplay*>& displays,
                                                             const std::vector<SwapshopItemData*>& offers,
                                                             bool ignorePreferences) {
    std::vector<SwapshopItemData*> unplaced;
    AreaCollection* areas = _areas.Get();
    Area* area = areas ? areas->FirstActiveAndEnabled() : nullptr;
    std::vector<Base2DActor*> standing;
    for (SwapshopItemData* offer : offers) {
        if (!offer) continue;
        const CounterRecipe* recipe = offer->Recipe();
        standing.clear();
        // An offer skipped here is not added to `unplaced`, so the second pass does not look at it
        // again.
        if (area && recipe && recipe->ResultTemplate() && area->FindAllActorsOfType(recipe->ResultTemplate(), standing) > 0)
            continue;
        if (const BaseItemData* item = offer->baseItemData(); item && UnlockUtils::IsUnlocked(*item)) continue;
        // Tested after the sale checks, so the warning appears only when an offer still on sale
        // has no slot.
        if (displays.empty()) {
            Engine::Debug::LogWarning("Ran out of displays to put Swapshop items on");
            break;
        }
        auto found = std::find_if(displays.begin(), displays.end(), [&](const SwapshopDisplay* display) {
            return display && !display->IsDestroyed() && (ignorePreferences || offer->DisplayMeetsCriteria(*display));
        });
        if (found == displays.end()) {
            unplaced.push_back(offer);
            continue;
        }
        // The pointer is copied out first because erasing invalidates `found`.
        SwapshopDisplay* display = *found;
        displays.erase(found);
        // Not awaited: the displays fill as their copies arrive; a failure is only logged.
        display->SpawnAndHoldSwapshopItem(offer, inventory.Get()).Catch([](const std::string& error) {
            Engine::Debug::LogError(error);
        });
    }
    return unplaced;
}

} // namespace Veltra
