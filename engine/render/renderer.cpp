/*
 * Keeps what the draw stage reads from a renderer: its sorting keys, materials, property block and
 * world bounds. Enabling registers it with the RenderSystem and disabling takes it out, while the
 * visibility flag and registry index belong to that system, a friend of the class. Setters for the
 * sorting layer check their input and keep the old value when it is unknown. The single shared
 * material and the front of the material list are kept equal by the setters here.
 */
#include "engine/render/renderer.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/material_property_block.h"
#include "engine/render/render_system.h"
#include "engine/render/sorting_layer.h"

#include <algorithm>
#include <utility>

namespace Engine {

Renderer::Renderer() = default;
Renderer::~Renderer() {
    // An index of 0 or more means the system still lists this renderer, so it has to be taken out
    // before its memory goes.
    if (_registryIndex >= 0)
        if (auto* system = internal::RenderSystem::Find()) system->RemoveRenderer(this);
}

void Renderer::SetLocalBoundsOverride(const Bounds& bounds) {
    _localBoundsOverride = bounds;
    _hasLocalBoundsOverride = true;
}

void Renderer::ResetBounds() { _hasLocalBoundsOverride = false; }

Bounds Renderer::GetBounds() const {
    const Bounds local = _hasLocalBoundsOverride ? _localBoundsOverride : GetLocalBounds();
    const Transform* transform = GetTransform();
    if (!transform) return local;
    const Matrix4x4& toWorld = transform->LocalToWorldMatrix();
    const Vector3 min = local.Min(), max = local.Max();
    // The box starts at corner 0, the local minimum, and grows over the other seven, because a
    // turn can make any corner the extreme one. A unit square turned 45 degrees gives a box about
    // 1.41 wide.
    Bounds world(toWorld.MultiplyPoint3x4(min), Vector3::Zero());
    for (int corner = 1; corner < 8; ++corner)
        world.Encapsulate(toWorld.MultiplyPoint3x4(
            {corner & 1 ? max.x : min.x, corner & 2 ? max.y : min.y, corner & 4 ? max.z : min.z}));
    return world;
}

void Renderer::SetSortingLayerID(int id) {
    if (!SortingLayer::IsValid(id)) {
        Debug::LogWarning(format("[Renderer] there is no sorting layer with id {}; '{}' keeps its layer", id, GetName()));
        return;
    }
    _sortingLayerId = id;
}

std::string Renderer::SortingLayerName() const { return SortingLayer::IDToName(_sortingLayerId); }

void Renderer::SetSortingLayerName(std::string_view name) {
    const int id = SortingLayer::NameToID(name);
    if (id < 0) {
        Debug::LogWarning(format("[Renderer] there is no sorting layer '{}'; '{}' keeps its layer", name, GetName()));
        return;
    }
    _sortingLayerId = id;
}

void Renderer::SetSortingOrder(int order) { _sortingOrder = std::clamp(order, -32768, 32767); }

Material* Renderer::SharedMaterial() const { return _sharedMaterial.Get(); }

void Renderer::SetSharedMaterial(Material* material) {
    _sharedMaterial = material;
    // A list that is not empty gets its front replaced too, so both views of the first material
    // agree; the later entries stay.
    if (!_sharedMaterials.empty()) _sharedMaterials.front() = material;
}

void Renderer::SetSharedMaterials(std::vector<Weak<Material>> materials) {
    _sharedMaterials = std::move(materials);
    SetSharedMaterial(_sharedMaterials.empty() ? nullptr : _sharedMaterials.front().Get());
}

Material* Renderer::GetMaterial() {
    Material* shared = _sharedMaterial.Get();
    // The copy is reused while it is still the shared material. Once another material has been
    // set, the next call copies that one and destroys the earlier copy, so pointers to it must not
    // be kept.
    if (_ownMaterial && shared == _ownMaterial.get()) return shared;
    _ownMaterial = shared ? std::make_unique<Material>(*shared) : std::make_unique<Material>();
    _ownMaterial->SetName((shared ? shared->GetName() : std::string("Default")) + " (Instance)");
    SetSharedMaterial(_ownMaterial.get());
    return _ownMaterial.get();
}

bool Renderer::HasPropertyBlock() const { return _propertyBlock && !_propertyBlock->IsEmpty(); }

void Renderer::GetPropertyBlock(MaterialPropertyBlock& block) const {
    // Assigning into the caller's block reuses its storage: readers do this every frame.
    if (_propertyBlock)
        block = *_propertyBlock;
    else
        block.Clear();
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    if (!_propertyBlock) _propertyBlock = std::make_unique<MaterialPropertyBlock>();
    *_propertyBlock = block;
}

bool Renderer::DrawnInFrontOf(const Renderer& other, const Camera& camera) const {
    const auto* system = internal::RenderSystem::Find();
    return system && system->DrawnAfter(camera, *this, other);
}

bool Renderer::IsVisible() const {
    // The stored flag is stale when the last draw stage left it alone, so a registered renderer is
    // tested against the cameras now.
    if (_registryIndex >= 0)
        if (const auto* system = internal::RenderSystem::Find(); system && !system->VisibilityCurrent())
            return system->Seen(*this);
    return _isVisible;
}

void Renderer::OnEnable() {
    if (auto* system = internal::RenderSystem::Get()) system->AddRenderer(this);
}

void Renderer::OnDisable() {
    // Cleared at once, so a disabled renderer does not report the last draw stage's answer.
    _isVisible = false;
    if (auto* system = internal::RenderSystem::Find()) system->RemoveRenderer(this);
}

} // namespace Engine
