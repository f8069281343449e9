#include "items/swap_shop/swap_shop_area.h"

namespace Veltra {

void SwapShopArea::OnAreaLoadFinished() {
    PlayArea::OnAreaLoadFinished();
    ArrangeShopObjects();
}

} // namespace Veltra
