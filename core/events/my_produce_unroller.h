#pragma once

#include "engine/assets/game_event.h"
#include "engine/assets/object_template.h"

#include <string>

namespace Veltra {

class InventoryCounterTemplate;

// Carries settings for content; it has no behaviour of its own.
class MyProduceUnroller : public Engine::Component {
public:
    Engine::Weak<Engine::ObjectTemplate> ItemPF;
    Engine::Weak<Engine::GameEventListener<std::string>> BaseListener;
    Engine::Weak<InventoryCounterTemplate> Inventory;
    bool OverrideNativeSize = false;
};

} // namespace Veltra
