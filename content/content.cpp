#include "content/content.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace Farmyard::Content {

void RegisterAll() {
    // Until the real start-up chain exists the program opens on an empty farm.
    Engine::Scenes::Register({"Farm", 0, [](Engine::Scene) { Engine::GameObject::Create("Ground"); }});
}

} // namespace Farmyard::Content
