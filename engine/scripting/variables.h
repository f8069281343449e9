#pragma once

#include "engine/core/scene.h"
#include "engine/scripting/variable_declarations.h"

namespace Engine {

class GameObject;

// The scopes of graph variables. A scope that cannot be had (no object, a scene that is not
// loaded, no runtime) logs an error and gives an empty stand-in that forgets what it is given.
struct Variables {
    // The object's ObjectVariables component, added when it has none.
    static VariableDeclarations& Object(GameObject* gameObject);
    // Kept while the scene stays loaded.
    static VariableDeclarations& Scene(Engine::Scene scene);
    static VariableDeclarations& ActiveScene();
    // Kept for the runtime's life.
    static VariableDeclarations& Application();
};

} // namespace Engine
