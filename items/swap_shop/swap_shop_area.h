#pragma once

#include "flow/areas/play_area.h"

namespace Veltra {

namespace Tags {
class Tag;
}

// The swap shop scene's area: a play area that, once loaded, stands each still-locked shop object
// on a free holder (an actor carrying `_shopObjectHolderTag`), the highest row first and in a row
// the leftmost holder, and hides the holders used and the objects already unlocked or left
// without a holder.
class SwapShopArea : public PlayArea {
public:
    // Set in the editor.
    Engine::Weak<Tags::Tag> _shopObjectHolderTag;

    void OnAreaLoadFinished() override;

protected:
    virtual void ArrangeShopObjects();
};

} // namespace Veltra
