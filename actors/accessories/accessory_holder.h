#pragma once

#include "actors/static_2d_object.h"

namespace Veltra {

namespace Tags {
class Tag;
}
class Accessory;

// The stand an accessory returns to. It holds its accessory without a surface to put it on.
class AccessoryHolder : public Static2DObject {
public:
    // The kind of accessory that fits.
    Engine::Weak<Tags::Tag> _accessoryTag;

    Tags::Tag* AccessoryTag() const { return _accessoryTag.Get(); }
    bool ShouldHoldChildren() override { return true; }

    // Puts `toHold` on this stand: at once, or sliding there at the snap speed.
    void HoldAccessory(Accessory* toHold, bool instantlyRelocate);
    // The first accessory among the drag components below the stand; none on an empty stand.
    Accessory* GetHeldAccessory();
};

} // namespace Veltra
