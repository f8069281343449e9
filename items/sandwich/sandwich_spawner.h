#pragma once

#include "actors/static_2d_object.h"
#include "engine/assets/game_event.h"

#include <string>
#include <vector>

namespace Engine {
class ObjectTemplate;
class ParticleSystem;
} // namespace Engine

namespace Veltra {

class SandwichMakerData;

// The kitchen's fixed sandwich maker: each confirm of the sandwich-maker screen becomes a
// draggable sandwich of the confirmed stack, made at the spawner and dropped to a spawn point.
// The sandwich is an ordinary actor of the area, saved with it. The first sandwich of the
// installation hides the tutorial arrow for good (the preference "madeASandwich").
class SandwichSpawner : public Static2DObject {
public:
    static constexpr const char* MadeASandwichKey = "madeASandwich";

    // Set in the editor.
    // A root that carries a Draggable2DSandwich.
    Engine::Weak<Engine::ObjectTemplate> _sandwichTemplate;
    std::vector<Engine::Weak<Engine::Transform>> _spawnPoints;
    // Custom visual-script event fired on the spawner with the new sandwich; empty: none.
    std::string _graphSpawnedEventName;
    // Raised with the new sandwich, the spawner as its source.
    Engine::Weak<Engine::ObjectGameEvent> _onActorSpawned;
    Engine::Weak<Engine::GameObject> sandwichArrow;
    Engine::Weak<Engine::ParticleSystem> _itemCompleteFX;

    Engine::ObjectGameEvent* OnActorSpawned() const { return _onActorSpawned.Get(); }

    // The listener of the screen's confirm-sandwich event; `source` must be the screen.
    void OnConfirmSandwich(Engine::Object* source);

protected:
    void OnCreate() override;

private:
    // Reused for every confirm.
    std::vector<SandwichMakerData*> _sandwichData;
};

} // namespace Veltra
