/*
 * On activation, hides the shop button if the current area is a swap shop, then has each entry
 * below the popup settle whether it shows.
 */
#include "ui/popups/inventory_ui.h"

#include "engine/core/game_object.h"
#include "flow/areas/area.h"
#include "flow/areas/area_collection.h"
#include "items/swap_shop/swap_shop_area.h"
#include "ui/popups/inventory_item_ui.h"

#include <vector>

namespace Veltra::UI {

void InventoryUI::Activate(LayeredUIController* controller) {
    PopupUI::Activate(controller);
    AreaCollection* areas = _areas.Get();
    Area* area = areas ? areas->FirstActiveAndEnabled() : nullptr;
    // Without a current area the cast gives null and the button stays as it was.
    if (Engine::GameObject* shop = _shopButtonObject.Get(); shop && dynamic_cast<SwapShopArea*>(area))
        shop->SetActive(false);
    std::vector<InventoryItemUI*> entries;
    GetGameObject()->GetComponentsInChildren(entries, true);
    for (InventoryItemUI* entry : entries) entry->UpdateActive();
}

} // namespace Veltra::UI
