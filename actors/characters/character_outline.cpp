/*
 * Mirrors the mesh of a reference renderer onto the outline's own object and swaps each material
 * for its outline counterpart. OnCreate finds the reference and picks what drives the refresh: a
 * skeleton's rebuild callback, or OnLateUpdate for any other renderer. Both paths end in
 * UpdateMaterials, and OnDestroy ends the subscription.
 */
#include "actors/characters/character_outline.h"

#include "actors/presentation/character_outline_mapping_collection.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/skeleton/skeleton_renderer.h"

#include <vector>

namespace Veltra {

void CharacterOutline::OnCreate() {
    if (!referenceRenderer) {
        // The search starts at the parent, so the outline's own renderer cannot be taken as its
        // reference.
        Engine::Transform* parent = GetTransform()->Parent();
        if (parent) referenceRenderer = parent->GetComponentInParent<Engine::MeshRenderer>();
        if (!referenceRenderer) return;
    }
    Engine::MeshRenderer* reference = referenceRenderer.Get();
    if (auto* skeleton = dynamic_cast<Engine::SkeletonRenderer*>(reference)) {
        // Listening once, however often the outline is created against the same skeleton.
        StopListening();
        Engine::Weak<CharacterOutline> self = this;
        // Only subscribes: with a skeleton, the first refresh comes with its next rebuild, not
        // from OnCreate.
        _rebuiltToken = skeleton->OnMeshAndMaterialsRebuilt().Add([self](Engine::SkeletonRenderer* rebuilt) {
            if (self) self->UpdateOnCallback(rebuilt);
        });
        _listenedSkeleton = skeleton;
        updateViaSkeletonCallback = true;
    }
    referenceMeshFilter = reference->GetComponent<Engine::MeshFilter>();
    ownRenderer = GetComponent<Engine::MeshRenderer>();
    ownMeshFilter = GetComponent<Engine::MeshFilter>();
}

void CharacterOutline::OnLateUpdate() {
    if (!updateViaSkeletonCallback) UpdateMaterials();
}

void CharacterOutline::OnDestroy() { StopListening(); }

void CharacterOutline::UpdateOnCallback(Engine::SkeletonRenderer* /*renderer*/) { UpdateMaterials(); }

void CharacterOutline::UpdateMaterials() {
    if (!referenceMeshFilter) return;
    if (ownMeshFilter) ownMeshFilter->SetSharedMesh(referenceMeshFilter->SharedMesh());
    Engine::MeshRenderer* reference = referenceRenderer.Get();
    Engine::MeshRenderer* own = ownRenderer.Get();
    if (!reference || !own) return;
    const std::vector<Engine::Weak<Engine::Material>>& sources = reference->SharedMaterials();
    // One slot per source material in the same order, so that outlines stay aligned with the parts
    // of the shared mesh. Without a collection the slots stay empty.
    std::vector<Engine::Weak<Engine::Material>> outlines(sources.size());
    const CharacterOutlineMappingCollection* collection = OutlineCollection.Get();
    for (std::size_t i = 0; i < sources.size(); ++i)
        outlines[i] = collection ? collection->GetMatchingMaterial(sources[i].Get()) : nullptr;
    own->SetSharedMaterials(std::move(outlines));
}

void CharacterOutline::StopListening() {
    // The skeleton may have been destroyed before the outline; then there is nothing to
    // unsubscribe from and just the fields are cleared.
    if (Engine::SkeletonRenderer* skeleton = _listenedSkeleton.Get()) skeleton->OnMeshAndMaterialsRebuilt().Remove(_rebuiltToken);
    _listenedSkeleton = nullptr;
    _rebuiltToken = 0;
}

} // namespace Veltra
