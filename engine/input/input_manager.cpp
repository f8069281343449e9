/*
 * Creating the component initialises the action layer unless it is already ready.
 */
#include "engine/input/input_manager.h"

#include "engine/input/input_actions.h"

namespace Engine {

void InputManager::OnCreate() {
    if (!InputActions::IsReady()) InputActions::Initialize();
}

} // namespace Engine
