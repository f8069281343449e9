#pragma once

// Puts an accessory and an item into a character's hand (or on its head) once the pending
// loading command has finished; in a scene loaded without one it does nothing.

#include "actors/base_2d_actor.h"
#include "engine/core/callback_list.h"
#include "engine/core/component.h"

#include <memory>

namespace Veltra {

class Accessory;
class Draggable2DCharacter;
namespace Loading {
class LoadingCommand;
}

class PlaceAccessoryOnLoad : public Engine::Component {
public:
    // Set in the editor; each optional.
    Engine::Weak<Veltra::Accessory> Accessory;
    Engine::Weak<Base2DActor> Item;
    Engine::Weak<Draggable2DCharacter> Character;
    ObjectPlacement Hand = ObjectPlacement::Auto;

    void OnLoadFinished(Engine::Object* sender, void* args);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void StopListening();

    std::weak_ptr<Loading::LoadingCommand> _command;
    Engine::CallbackList<Engine::Object*, void*>::Token _listening = 0;
};

} // namespace Veltra
