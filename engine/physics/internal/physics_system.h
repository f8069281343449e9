#pragma once

// Engine-internal: the per-runtime physics state behind Physics2D, Physics and the components.

#include "engine/core/runtime.h"
#include "engine/math/vector2.h"
#include "engine/physics/layers.h"

#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine {
class Collider;
class GameObject;
} // namespace Engine

namespace Engine::internal {

class World2D;

class PhysicsSystem final : public EngineSystem, public RuntimeService {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    // The current runtime's, made on first use; none (with an error) without a runtime.
    static PhysicsSystem* Get(const char* caller);
    // The current runtime's if it has one yet.
    static PhysicsSystem* Find();

    void RunStage(FrameStage stage) override;
    // Before routines, so that a routine waiting for the fixed step sees its results.
    int Order() const override { return 100; }
    void OnSceneUnloading(Scene scene) override;

    // 2D settings
    Vector2 gravity{0.0f, -9.81f};
    bool queriesHitTriggers = true;
    bool simulationEnabled = true;
    bool LayersCollide(int a, int b) const;
    void SetIgnoreLayerCollision(int a, int b, bool ignore);
    // Counts changes of which layers collide.
    std::uint64_t LayerMatrixChanges() const { return _layerMatrixChanges; }

    // The world a new body or collider of this object joins: its scene's own, or the default.
    World2D& WorldFor(const GameObject& object);
    World2D& DefaultWorld() { return *_worlds.front(); }
    // 0: the default world. A scene that asked for a world of its own gets it made here; one
    // that did not shares the default; none for a scene that is not loaded.
    World2D* WorldForScene(int sceneHandle);
    // Whether the scene asked for a world of its own.
    static bool WantsOwnWorld(int sceneHandle);
    template <typename F> void ForEachWorld(F f) {
        for (std::size_t i = 0; i < _worlds.size(); ++i) f(*_worlds[i]);
    }

    // Contact hooks each component type was found not to override, one bit per hook.
    std::uint8_t UnusedContactHooks(const std::type_info& type) const;
    void MarkContactHooksUnused(const std::type_info& type, std::uint8_t hooks);

    // 3D
    bool queriesHitTriggers3D = true;
    void Add3D(Collider* collider);
    void Remove3D(Collider* collider);
    const std::vector<Collider*>& Colliders3D() const { return _colliders3D; }

private:
    void ReapWorlds();

    std::vector<std::unique_ptr<World2D>> _worlds; // the default first, then by creation
    std::vector<int> _unloadedScenes;              // whose worlds go once empty
    std::uint32_t _ignoreCollision[Layers::Count] = {};
    std::uint64_t _layerMatrixChanges = 0;
    std::vector<Collider*> _colliders3D; // by instance id
    std::unordered_map<std::type_index, std::uint8_t> _unusedContactHooks;
};

} // namespace Engine::internal
