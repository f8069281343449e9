/*
 * Rebuilds one mesh from the living particles at each late update, four vertices and two triangles
 * for each one drawn. Positions, sizes and colours come from the particle system, texture
 * coordinates from the sprite's rectangle. The mesh is handed to the object's mesh filter, where
 * the base class finds it for bounds and drawing.
 */
#include "engine/render/particle_system_renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"

#include <cmath>
#include <vector>

namespace Engine {

namespace {

// Reused between rebuilds; particles are only drawn on the main thread.
struct Scratch {
    std::vector<Vector3> vertices;
    std::vector<Color> colors;
    std::vector<Vector2> uvs;
    std::vector<int> triangles;
};

} // namespace

ParticleSystemRenderer::ParticleSystemRenderer() : _mesh(std::make_unique<Mesh>()) { _mesh->SetName("Particles"); }

// Defined here because deleting the mesh needs its full type, which the header only declares.
ParticleSystemRenderer::~ParticleSystemRenderer() = default;

bool ParticleSystemRenderer::Draws() const {
    const ParticleSystem* system = GetComponent<ParticleSystem>();
    // The mesh keeps its triangles until the next rebuild, so the live count is asked too:
    // particles cleared since then are not drawn.
    return system && system->ParticleCount() > 0 && MeshRenderer::Draws();
}

void ParticleSystemRenderer::OnLateUpdate() { UpdateMesh(); }

void ParticleSystemRenderer::UpdateMesh() {
    GameObject* owner = GetGameObject();
    if (!owner) return;
    MeshFilter* filter = owner->GetComponent<MeshFilter>();
    if (!filter) filter = owner->AddComponent<MeshFilter>();
    // The filter holds the mesh weakly while this renderer owns it. If another mesh was set on the
    // filter, this takes it back.
    if (filter->SharedMesh() != _mesh.get()) filter->SetSharedMesh(_mesh.get());

    static Scratch out;
    out.vertices.clear();
    out.colors.clear();
    out.uvs.clear();
    out.triangles.clear();
    const ParticleSystem* system = GetComponent<ParticleSystem>();
    Sprite* sprite = _sprite.Get();
    Texture2D* texture = sprite ? sprite->GetTexture() : nullptr;
    if (texture && (texture->Width() <= 0 || texture->Height() <= 0)) texture = nullptr;
    Vector2 uvMin{0, 0}, uvMax{1, 1};
    if (texture) {
        const Rect& rect = sprite->GetRect();
        const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
        // A rectangle 32 wide at x 32 in a texture 64 wide spans u from 0.5 to 1.
        uvMin = {rect.x / w, rect.y / h};
        uvMax = {(rect.x + rect.width) / w, (rect.y + rect.height) / h};
    }
    const Vector2 uvs[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
    // The mesh is drawn through the object's transform: world particles are brought into it.
    const bool world = system && system->Main().simulationSpace == ParticleSystemSimulationSpace::World;
    const Transform* transform = GetTransform();
    // World rotations already include the object's turn at birth, and drawing through its
    // transform adds the present one, so that is taken off below.
    const float turnOfObject = world && transform ? transform->EulerAngles().z : 0.0f;
    if (system)
        for (const ParticleSystem::Particle& particle : system->Particles()) {
            const float size = particle.CurrentSize(system->SizeOverLifetime());
            const Color color = particle.CurrentColor(system->ColorOverLifetime());
            if (!(size > 0) || color.a <= 0) continue;
            const Vector3 centre = world && transform ? transform->InverseTransformPoint(particle.position) : particle.position;
            const float radians = (particle.rotation - turnOfObject) * Mathf::Deg2Rad;
            // Cosine and sine are scaled by half the size, so the unit corners land on the
            // square's own: size 2 without rotation puts them 1 from the centre on each axis.
            const float half = size * 0.5f, cos = std::cos(radians) * half, sin = std::sin(radians) * half;
            const int base = static_cast<int>(out.vertices.size());
            const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (int k = 0; k < 4; ++k) {
                const float x = corners[k][0], y = corners[k][1];
                out.vertices.emplace_back(centre.x + x * cos - y * sin, centre.y + x * sin + y * cos, centre.z);
                out.colors.push_back(color);
                out.uvs.push_back(uvs[k]);
            }
            // Both triangles share the diagonal from the first corner to the third. The second
            // square has base 4 and adds 4, 5, 6 and 4, 6, 7.
            out.triangles.insert(out.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    _mesh->Clear();
    _mesh->SetVertices(out.vertices);
    _mesh->SetColors(out.colors);
    _mesh->SetUvs(out.uvs);
    _mesh->SetTriangles(out.triangles);
    if (texture && !out.triangles.empty()) {
        const MeshTextureRun run{0, static_cast<int>(out.triangles.size()), texture};
        _mesh->SetTextureRuns(std::span<const MeshTextureRun>(&run, 1));
    }
}

} // namespace Engine
