/*
 * Two seconds after each enabling, tells the inventory entries below this object, inactive ones
 * included, that their amount changed.
 */
#include "ui/popups/swap_shop_inventory_ui.h"

#include "engine/core/game_object.h"
#include "ui/popups/inventory_item_ui.h"

#include <vector>

namespace UI::Popups {

namespace {
// Seconds after enabling.
constexpr float kRefreshDelay = 2;
} // namespace

void SwapShopInventoryUI::OnEnable() { Engine::StartRoutine(this, RefreshAfterAWhile(this)); }

Engine::Routine SwapShopInventoryUI::RefreshAfterAWhile(Engine::Weak<SwapShopInventoryUI> self) {
    co_await Engine::WaitSeconds(kRefreshDelay);
    // The object may be destroyed during the wait, so it is reached through the weak pointer and
    // checked before use.
    if (!self) co_return;
    std::vector<Veltra::UI::InventoryItemUI*> entries;
    self->GetGameObject()->GetComponentsInChildren(entries, true);
    for (Veltra::UI::InventoryItemUI* entry : entries) entry->AmountChanged();
}

} // namespace UI::Popups
