#pragma once

#include "flow/areas/play_area.h"

namespace Veltra {

// The swap shop scene's area: a play area that, once loaded, arranges the shop's locked
// objects on its holders.
class SwapShopArea : public PlayArea {
public:
    void OnAreaLoadFinished() override;

protected:
    // Places the locked shop objects on the holders, from the highest holder down.
    virtual void ArrangeShopObjects() {}
};

} // namespace Veltra
