#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

// Where a ComponentCache lookup searched.
enum class ComponentReferenceType {
    Normal = 0, // on the object itself
    Parent = 1, // on the object or an ancestor
    Child = 2,  // on the object or a descendant
};

// One remembered lookup; neither reference keeps its target alive.
struct ComponentPair {
    Engine::Weak<Engine::GameObject> sceneObject;
    Engine::Weak<Engine::Component> component; // none for a lookup that found nothing
    ComponentReferenceType referenceType = ComponentReferenceType::Normal;
};
