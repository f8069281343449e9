#pragma once

// Engine-internal: what the layout passes look for on an object.

namespace Engine {
class GameObject;
}

namespace Engine::internal {

// An enabled component of the object that sets sizes or positions.
bool HasLayoutController(const GameObject* object);
// An enabled layout group on the object, which places its children.
bool HasLayoutGroup(const GameObject* object);
// An enabled layout ignorer that leaves the object out.
bool IgnoresLayout(const GameObject* object);

} // namespace Engine::internal
