#pragma once

#include "engine/core/component.h"
#include "engine/scripting/variable_declarations.h"

namespace Engine {

// The graph variables of one scene object (its object scope).
class ObjectVariables : public Component {
public:
    VariableDeclarations declarations;
};

} // namespace Engine
