#pragma once

#include "engine/core/component.h"

namespace Veltra {

// The buttons beside the older limits' settings: quit the program, or switch both limits off.
class QuitGame : public Engine::Component {
public:
    void QuitApp();
    void CnacelPerentLock();
};

} // namespace Veltra
