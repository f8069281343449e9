#pragma once

// Engine-internal: turns a range of a skeleton's slots into quads of a mesh.

#include "engine/core/object.h"

#include <vector>

namespace Engine {
class Material;
class Mesh;
class Skeleton;
} // namespace Engine

namespace Engine::internal {

// Slots first..last-1 in draw order, skeleton units times `scale`; each attachment with a picture
// is textured with it through the mesh's texture runs. `materials` gets one entry per run of
// slots sharing a material (none for a slot without custom material and no `fallback`).
void BuildSkeletonMesh(const Skeleton& skeleton, int first, int last, Material* fallback, Mesh& mesh,
                       std::vector<Weak<Material>>& materials, float scale = 1);

} // namespace Engine::internal
