#pragma once

// In the swap shop the counts change behind an open popup (swaps spend them): 2 s after each
// time this component is enabled, the inventory entries below it show or hide by their counts.

#include "engine/async/routine.h"
#include "engine/core/component.h"

namespace UI::Popups {

class SwapShopInventoryUI : public Engine::Component {
protected:
    void OnEnable() override;

private:
    static Engine::Routine RefreshAfterAWhile(Engine::Weak<SwapShopInventoryUI> self);
};

} // namespace UI::Popups
