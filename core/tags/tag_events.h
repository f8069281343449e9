#pragma once

#include "core/tags/tag.h"
#include "engine/assets/game_event.h"
#include "engine/assets/wired_event.h"

namespace Veltra::Tags {

// A global event asset that carries a tag, and the component that hands it to its response.
using TagGameEvent = Engine::GameEvent<Tag*>;
using TagGameEventListener = Engine::GameEventListener<Tag*>;
// Editor-wired events: with an object and a tag, and with a tag alone.
using TagWiredEvent = Engine::WiredEvent<Engine::Object*, Tag*>;
using TagSimpleWiredEvent = Engine::WiredEvent<Tag*>;

} // namespace Veltra::Tags
