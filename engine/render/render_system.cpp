/*
 * Keeps the registries of cameras, renderers and masks and turns them into an ordered draw list.
 * For each camera, Collect drops what Sees rejects, gives the remaining renderers sort keys
 * through EntryOf and orders them with DrawsBefore; BuildDrawList joins the results camera by
 * camera. The Draw stage separately refreshes the renderers' visibility flags. The registries hold
 * plain pointers they do not own, so registered objects must be removed before they die. Scratch
 * vectors are members, so these calls must not nest or overlap.
 */
#include "engine/render/render_system.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime_state.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/render_pass.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_group.h"
#include "engine/render/sprite_mask.h"

#include <algorithm>

namespace Engine::internal {

namespace {

// An unknown id sorts as value 0, the same as the default layer set up in the constructor.
int LayerValue(const std::vector<SortingLayer>& layers, int id) {
    for (const SortingLayer& layer : layers)
        if (layer.id == id) return layer.value;
    return 0;
}

// The outermost enabled sorting group over the renderer's object, or none.
const SortingGroup* OutermostGroup(const GameObject* object) {
    const SortingGroup* found = nullptr;
    // The walk goes on to the root and keeps overwriting, so the topmost group wins over nested
    // ones.
    for (const GameObject* at = object; at; at = at->ParentObject())
        if (const SortingGroup* group = at->GetComponent<SortingGroup>(); group && group->IsActiveAndEnabled())
            found = group;
    return found;
}

} // namespace

RenderSystem::RenderSystem() : _runtime(Runtime::TryCurrent()) {
    layers.push_back({0, "Default", 0});
    displayActive.assign(1, true);
    if (_runtime) _runtime->AddSystem(this);
}

RenderSystem::~RenderSystem() {
    // A leftover index would make AddRenderer of a later system take the renderer for registered
    // and ignore it.
    for (Renderer* renderer : _renderers) renderer->_registryIndex = -1;
    if (_runtime) _runtime->RemoveSystem(this);
}

RenderSystem* RenderSystem::Get() { return Runtime::TryCurrent() ? &Runtime::Service<RenderSystem>() : nullptr; }

RenderSystem* RenderSystem::Find() { return Runtime::TryService<RenderSystem>(); }

void RenderSystem::RunStage(FrameStage stage) {
    if (stage != FrameStage::Draw) return;
    _visibilityCurrent = FramesArePresented();
    if (_visibilityCurrent) UpdateVisibility();
}

// ---- Registries ----

void RenderSystem::AddCamera(Camera* camera) {
    if (std::find(cameras.begin(), cameras.end(), camera) != cameras.end()) return;
    // Kept sorted by instance ID, so the order does not depend on when cameras were added.
    const auto at = std::upper_bound(cameras.begin(), cameras.end(), camera->GetInstanceID(),
                                     [](std::int64_t id, const Camera* c) { return id < c->GetInstanceID(); });
    cameras.insert(at, camera);
}

void RenderSystem::RemoveCamera(Camera* camera) { std::erase(cameras, camera); }

void RenderSystem::AddRenderer(Renderer* renderer) {
    // An index of -1 marks a renderer as unregistered, so this test needs no search and a second
    // add does nothing.
    if (renderer->_registryIndex >= 0) return;
    renderer->_registryIndex = static_cast<std::int32_t>(_renderers.size());
    _renderers.push_back(renderer);
}

void RenderSystem::RemoveRenderer(Renderer* renderer) {
    const std::int32_t index = renderer->_registryIndex;
    if (index < 0 || index >= static_cast<std::int32_t>(_renderers.size()) ||
        _renderers[static_cast<std::size_t>(index)] != renderer)
        return;
    // Fills the gap with the last entry instead of shifting: removing B from A, B, C, D leaves A,
    // D, C. The order may change because Collect sorts. The removed renderer's index is reset
    // last, since it may itself be the last entry and have just been given its index back.
    Renderer* last = _renderers.back();
    _renderers[static_cast<std::size_t>(index)] = last;
    last->_registryIndex = index;
    _renderers.pop_back();
    renderer->_registryIndex = -1;
}

void RenderSystem::AddMask(SpriteMask* mask) {
    if (std::find(masks.begin(), masks.end(), mask) != masks.end()) return;
    const auto at = std::upper_bound(masks.begin(), masks.end(), mask->GetInstanceID(),
                                     [](std::int64_t id, const SpriteMask* m) { return id < m->GetInstanceID(); });
    masks.insert(at, mask);
}

void RenderSystem::RemoveMask(SpriteMask* mask) { std::erase(masks, mask); }

// ---- Seeing and sorting ----

bool RenderSystem::Sees(const Camera& camera, const Bounds& bounds, int layer) {
    if (layer < 0 || layer > 31 || (camera.CullingMask() & (1 << layer)) == 0) return false;
    const Matrix4x4 m = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    const Vector3 min = bounds.Min(), max = bounds.Max();
    // Inside the view: -w <= x, y, z <= w in clip space, one plane per row combination.
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            // The four values form one plane, and far is the box corner furthest to its inner
            // side: if that is outside, the whole box is. For x >= -5, a box from -8 to -6 gives
            // -1 and is rejected, one from -8 to -4 gives 1 and stays. A box just outside a corner
            // of the view can still pass.
            const float a = m(3, 0) + sign * m(axis, 0), b = m(3, 1) + sign * m(axis, 1);
            const float c = m(3, 2) + sign * m(axis, 2), d = m(3, 3) + sign * m(axis, 3);
            const Vector3 far(a >= 0 ? max.x : min.x, b >= 0 ? max.y : min.y, c >= 0 ? max.z : min.z);
            if (a * far.x + b * far.y + c * far.z + d < 0) return false;
        }
    return true;
}

void RenderSystem::UpdateVisibility() {
    for (Renderer* renderer : _renderers) renderer->_isVisible = Seen(*renderer);
}

bool RenderSystem::Seen(const Renderer& renderer) const {
    const Bounds bounds = renderer.GetBounds();
    const int layer = renderer.GetGameObject()->GetLayer();
    // Cameras drawing into textures count too, and the first that sees the renderer ends the
    // search.
    for (const Camera* camera : cameras)
        if (Sees(*camera, bounds, layer)) return true;
    return false;
}

RenderSystem::SortEntry RenderSystem::EntryOf(const Renderer& renderer, const Vector3& eyePosition,
                                              const Vector3& forward) const {
    // Depth along the view direction, not straight-line distance: from the origin looking along z,
    // the point (3, 4, 10) is at 10.
    auto distance = [&](const Vector3& point) { return Vector3::Dot(point - eyePosition, forward); };
    SortEntry entry;
    entry.layer = LayerValue(layers, renderer._sortingLayerId);
    entry.order = renderer._sortingOrder;
    entry.distance = distance(renderer.GetBounds().center);
    entry.creation = renderer.GetInstanceID();
    entry.renderer = const_cast<Renderer*>(&renderer);
    // The count spares scenes without groups a walk up the hierarchy for every renderer.
    const SortingGroup* group = sortingGroups > 0 ? OutermostGroup(renderer.GetGameObject()) : nullptr;
    if (group) {
        entry.unitLayer = LayerValue(layers, group->SortingLayerID());
        entry.unitOrder = group->SortingOrder();
        entry.unitDistance = distance(group->GetTransform()->Position());
        entry.unitId = group->GetInstanceID();
    } else {
        // Without a group the renderer is its own unit and competes with groups by its own keys.
        entry.unitLayer = entry.layer;
        entry.unitOrder = entry.order;
        entry.unitDistance = entry.distance;
        entry.unitId = entry.creation;
    }
    return entry;
}

// Every key is a value, never an address, so equal scenes draw alike.
bool RenderSystem::DrawsBefore(const SortEntry& a, const SortEntry& b) {
    // The unit keys come first, so a group's members stay together: a member with order 50 in a
    // group of order 1 still draws before a lone renderer of order 2 on the same layer. Greater
    // distances draw first, back to front.
    if (a.unitLayer != b.unitLayer) return a.unitLayer < b.unitLayer;
    if (a.unitOrder != b.unitOrder) return a.unitOrder < b.unitOrder;
    if (a.unitDistance != b.unitDistance) return a.unitDistance > b.unitDistance;
    // Parts two groups that tie on all keys so far; without it their members would mix.
    if (a.unitId != b.unitId) return a.unitId < b.unitId;
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.distance != b.distance) return a.distance > b.distance;
    // Leaves no tie between different renderers, so the unstable std::sort has one possible
    // result.
    return a.creation < b.creation;
}

bool RenderSystem::DrawnAfter(const Camera& camera, const Renderer& a, const Renderer& b) const {
    const Transform* eye = camera.GetTransform();
    const Vector3 eyePosition = eye ? eye->Position() : Vector3::Zero();
    const Vector3 forward = eye ? eye->Forward() : Vector3::Forward();
    return DrawsBefore(EntryOf(b, eyePosition, forward), EntryOf(a, eyePosition, forward));
}

void RenderSystem::Collect(const Camera& camera, std::vector<Renderer*>& out) {
    const Transform* eye = camera.GetTransform();
    const Vector3 eyePosition = eye ? eye->Position() : Vector3::Zero();
    const Vector3 forward = eye ? eye->Forward() : Vector3::Forward();

    _entries.clear();
    for (Renderer* renderer : _renderers) {
        if (!renderer->Draws()) continue;
        const Bounds bounds = renderer->GetBounds();
        if (!Sees(camera, bounds, renderer->GetGameObject()->GetLayer())) continue;
        _entries.push_back(EntryOf(*renderer, eyePosition, forward));
    }
    std::sort(_entries.begin(), _entries.end(), DrawsBefore);
    // Appends without clearing; BuildDrawList empties its scratch list before each camera.
    for (const SortEntry& entry : _entries) out.push_back(entry.renderer);
}

void RenderSystem::CollectCameras(int display, std::vector<Camera*>& out) const {
    out.clear();
    for (Camera* camera : cameras)
        if (camera->TargetDisplay() == display && !camera->TargetTexture()) out.push_back(camera);
    // std::sort works in place; a stable sort would take a buffer every frame.
    std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        if (a->Depth() != b->Depth()) return a->Depth() < b->Depth();
        return a->GetInstanceID() < b->GetInstanceID();
    });
}

void RenderSystem::CollectTextureCameras(std::vector<Camera*>& out) const {
    out.clear();
    for (Camera* camera : cameras)
        if (camera->TargetTexture()) out.push_back(camera);
    std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        if (a->Depth() != b->Depth()) return a->Depth() < b->Depth();
        return a->GetInstanceID() < b->GetInstanceID();
    });
}

// Cameras come by depth, and a renderer seen by two of them appears twice, once for each. Items
// are added to what out already holds.
void RenderSystem::BuildDrawList(int display, std::vector<DrawItem>& out) {
    CollectCameras(display, _cameraScratch);
    for (Camera* camera : _cameraScratch) {
        _rendererScratch.clear();
        Collect(*camera, _rendererScratch);
        for (Renderer* renderer : _rendererScratch) out.push_back({camera, renderer});
    }
}

} // namespace Engine::internal
