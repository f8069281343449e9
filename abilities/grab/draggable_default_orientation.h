#pragma once

#include "engine/core/component.h"
#include "engine/math/vector3.h"

namespace Veltra {

// The rotation of its actor while it is dragged.
class DraggableDefaultOrientation : public Engine::Component {
public:
    Engine::Vector3 eulerAngles{0, 0, 0}; // degrees
};

} // namespace Veltra
