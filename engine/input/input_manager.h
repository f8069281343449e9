#pragma once

#include "engine/core/component.h"

namespace Engine {

// The object that brings up the action layer: the action layer is ready once one exists.
class InputManager : public Component {
protected:
    void OnCreate() override;
};

} // namespace Engine
