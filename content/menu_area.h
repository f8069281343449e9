#pragma once

#include "engine/assets/addressables.h"
#include "engine/input/key_code.h"

namespace Engine {
class GameObject;
}
namespace Veltra {
class LoadArea;
}

namespace Farmyard::Content {

// Leaves for `scene` when `key` goes down: a way into a scene no menu leads to yet, or out of
// one. It saves the slot first only when `save`.
Veltra::LoadArea* LeaveOnKey(Engine::GameObject& root, const Engine::AssetReference& scene, Engine::KeyCode key,
                             bool save = false);

// The menu scenes: the main menu, where the game starts ("MainMenu"), the map ("MapMenu") and
// the parent area behind the parental gate ("ParentArea").
void RegisterMenuArea();

} // namespace Farmyard::Content
