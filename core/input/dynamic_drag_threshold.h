#pragma once

#include "engine/core/component.h"

namespace Veltra {

// Sits beside the UI event system and scales its drag threshold with the screen: 3 % of the
// screen's longer side in pixels, so that a drag means the same finger movement on a phone
// and on a tablet (72 pixels on a 2400 x 1080 screen).
class DynamicDragThreshold : public Engine::Component {
protected:
    void OnEnable() override;
};

} // namespace Veltra
