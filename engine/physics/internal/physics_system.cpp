/*
 * Owns the 2D physics worlds and steps them at each fixed step, and keeps the layer matrix, the
 * contact hook findings and the list of 3D colliders. The default world stays in the first slot,
 * so searches for a scene's world start at the second. Worlds of other scenes are made on demand;
 * unloading a scene empties its world and queues its handle, and the world is destroyed later,
 * once it reports itself empty.
 */
#include "engine/physics/internal/physics_system.h"

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime_state.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/internal/world_2d.h"
#include "engine/physics/rigidbody_2d.h"

#include <algorithm>

namespace Engine::internal {

PhysicsSystem::PhysicsSystem() {
    // Must come first: DefaultWorld takes the front element and handle 0 stands for it.
    _worlds.push_back(std::make_unique<World2D>(*this, 0));
    Runtime::Current().AddSystem(this);
}

PhysicsSystem::~PhysicsSystem() {
    if (Runtime* runtime = Runtime::TryCurrent()) runtime->RemoveSystem(this);
}

PhysicsSystem* PhysicsSystem::Get(const char* caller) {
    if (!Runtime::TryCurrent()) {
        Debug::LogError(format("[{}] no engine runtime exists", caller));
        return nullptr;
    }
    return &Runtime::Service<PhysicsSystem>();
}

PhysicsSystem* PhysicsSystem::Find() { return Runtime::TryService<PhysicsSystem>(); }

void PhysicsSystem::RunStage(FrameStage stage) {
    if (stage == FrameStage::Loads) ReapWorlds();
    if (stage != FrameStage::FixedStep) return;
    // Done before the loop, so no world is erased while the loop runs by index.
    ReapWorlds();
    const float dt = Time::FixedDeltaTime();
    // By index: a contact call may enable a collider in a scene whose world is made then.
    for (std::size_t i = 0; i < _worlds.size(); ++i) {
        if (simulationEnabled)
            _worlds[i]->Simulate(dt);
        else
            _worlds[i]->DispatchContacts();
    }
}

void PhysicsSystem::OnSceneUnloading(Scene scene) {
    auto it = std::find_if(_worlds.begin() + 1, _worlds.end(),
                           [&](const auto& world) { return world->SceneHandle() == scene.Handle(); });
    if (it == _worlds.end()) return;
    _unloadedScenes.push_back(scene.Handle());
    // Objects kept across loads left the scene but not its world: they move to the one they belong to now.
    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider2D*> colliders;
    (*it)->Evict(bodies, colliders);
    // WorldFor may append to _worlds and invalidate the iterator, so it is not used past this
    // point. Disabled objects are not added to any world here.
    for (Rigidbody2D* body : bodies)
        if (body->IsActiveAndEnabled()) WorldFor(*body->GetGameObject()).AddBody(*body);
    for (Collider2D* collider : colliders)
        if (collider->IsActiveAndEnabled()) WorldFor(*collider->GetGameObject()).AddCollider(*collider);
}

void PhysicsSystem::ReapWorlds() {
    for (std::size_t i = 0; i < _unloadedScenes.size();) {
        const int handle = _unloadedScenes[i];
        auto it = std::find_if(_worlds.begin() + 1, _worlds.end(),
                               [&](const auto& world) { return world->SceneHandle() == handle; });
        // A handle is dropped along with its world; one whose world still holds something waits
        // for a later pass.
        if (it == _worlds.end() || (*it)->IsEmpty()) {
            if (it != _worlds.end()) _worlds.erase(it);
            _unloadedScenes.erase(_unloadedScenes.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

bool PhysicsSystem::LayersCollide(int a, int b) const {
    if (!Layers::IsValid(a)) a = 0;
    if (!Layers::IsValid(b)) b = 0;
    // One row is enough, because SetIgnoreLayerCollision writes both directions.
    return ((_ignoreCollision[a] >> b) & 1u) == 0;
}

void PhysicsSystem::SetIgnoreLayerCollision(int a, int b, bool ignore) {
    ++_layerMatrixChanges;
    // Both layers must be valid, as they index the matrix directly. Ignoring 2 and 5 sets bit 5 in
    // row 2 and bit 2 in row 5.
    const std::uint32_t bitA = 1u << a, bitB = 1u << b;
    if (ignore) {
        _ignoreCollision[a] |= bitB;
        _ignoreCollision[b] |= bitA;
    } else {
        _ignoreCollision[a] &= ~bitB;
        _ignoreCollision[b] &= ~bitA;
    }
    for (auto& world : _worlds) world->RefilterAll();
}

bool PhysicsSystem::WantsOwnWorld(int sceneHandle) {
    RuntimeState* state = TryState();
    const SceneData* scene = state ? state->FindScene(sceneHandle) : nullptr;
    if (!scene || scene->keptAcrossLoads) return false;
    const SceneDefinition* definition = state->FindDefinition(scene->name);
    return definition && definition->ownPhysicsScene;
}

World2D* PhysicsSystem::WorldForScene(int sceneHandle) {
    if (sceneHandle == 0) return &DefaultWorld();
    // An existing world is found before the scene is checked, so an unloading scene keeps
    // resolving to its world until that is reaped.
    for (std::size_t i = 1; i < _worlds.size(); ++i)
        if (_worlds[i]->SceneHandle() == sceneHandle) return _worlds[i].get();
    RuntimeState* state = TryState();
    if (!state || !state->FindScene(sceneHandle)) return nullptr;
    if (!WantsOwnWorld(sceneHandle) ||
        std::find(_unloadedScenes.begin(), _unloadedScenes.end(), sceneHandle) != _unloadedScenes.end())
        return &DefaultWorld();
    // Growing the vector moves only the owning pointers, so World2D addresses already handed out
    // stay valid.
    _worlds.push_back(std::make_unique<World2D>(*this, sceneHandle));
    return _worlds.back().get();
}

World2D& PhysicsSystem::WorldFor(const GameObject& object) {
    World2D* world = WorldForScene(object.GetScene().Handle());
    return world ? *world : DefaultWorld();
}

std::uint8_t PhysicsSystem::UnusedContactHooks(const std::type_info& type) const {
    const auto found = _unusedContactHooks.find(type);
    return found == _unusedContactHooks.end() ? 0 : found->second;
}

void PhysicsSystem::MarkContactHooksUnused(const std::type_info& type, std::uint8_t hooks) {
    // A type seen for the first time starts at 0, and bits only accumulate.
    _unusedContactHooks[type] |= hooks;
}

void PhysicsSystem::Add3D(Collider* collider) {
    if (std::find(_colliders3D.begin(), _colliders3D.end(), collider) != _colliders3D.end()) return;
    // The binary search relies on the list staying sorted by instance id; Remove3D keeps the order
    // of the rest.
    auto at =
        std::lower_bound(_colliders3D.begin(), _colliders3D.end(), collider,
                         [](const Collider* a, const Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    _colliders3D.insert(at, collider);
}

void PhysicsSystem::Remove3D(Collider* collider) {
    _colliders3D.erase(std::remove(_colliders3D.begin(), _colliders3D.end(), collider), _colliders3D.end());
}

} // namespace Engine::internal
