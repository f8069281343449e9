#pragma once

// Keeps a child object upright while its parent turns: after every frame's updates it undoes
// the parent's turn since start. Once the parent's mirroring (the sign of its local scale x)
// differs from the one at start, the turn is applied instead, which looks upright in a
// mirrored parent.

#include "engine/core/component.h"
#include "engine/math/quaternion.h"

namespace Veltra {

class MaintainRotation : public Engine::Component {
public:
    Engine::Quaternion initialParentRotation = Engine::Quaternion::Identity();
    bool wasFlippedInitially = false;

protected:
    void OnStart() override;
    void OnLateUpdate() override;
};

} // namespace Veltra
