#pragma once

#include "engine/core/callback_list.h"
#include "engine/core/component.h"

namespace Engine {
class MeshFilter;
class MeshRenderer;
class SkeletonRenderer;
} // namespace Engine

namespace Veltra {

class CharacterOutlineMappingCollection;

// Draws an outline around a character: placed on an object of its own under the character,
// it shows the character's skeleton mesh (the same mesh, not a copy) with the outline material
// of each of the character's materials. With a skeleton it refreshes when the skeleton rebuilds
// its mesh, else every frame.
class CharacterOutline : public Engine::Component {
public:
    // Found above the outline at creation when not set; none leaves the outline inert.
    Engine::Weak<Engine::MeshRenderer> referenceRenderer;
    bool updateViaSkeletonCallback = false;
    Engine::Weak<Engine::MeshFilter> referenceMeshFilter;
    Engine::Weak<Engine::MeshRenderer> ownRenderer;
    Engine::Weak<Engine::MeshFilter> ownMeshFilter;
    // Required.
    Engine::Weak<CharacterOutlineMappingCollection> OutlineCollection;

    // The menu switches the outline on and off through it.
    Engine::MeshRenderer* Renderer() const { return ownRenderer.Get(); }

    void UpdateOnCallback(Engine::SkeletonRenderer* renderer);
    void UpdateMaterials();

protected:
    void OnCreate() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    void StopListening();

    Engine::Weak<Engine::SkeletonRenderer> _listenedSkeleton;
    Engine::CallbackList<Engine::SkeletonRenderer*>::Token _rebuiltToken = 0;
};

} // namespace Veltra
