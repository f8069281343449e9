#pragma once

#include "engine/core/component.h"
#include "engine/input/key_code.h"

namespace Veltra {
class LoadArea;
}

namespace Farmyard::Content {

// Until the menus exist, a key leaves the area through the LoadArea beside it.
class LeaveOnKey : public Engine::Component {
public:
    // Space goes from the menu to the farm and back.
    static constexpr Engine::KeyCode kKey = Engine::KeyCode::Space;

    Engine::Weak<Veltra::LoadArea> leave;
    Engine::KeyCode key = kKey;

protected:
    void OnUpdate() override;
};

} // namespace Farmyard::Content
