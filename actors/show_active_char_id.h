#pragma once

#include "engine/core/component.h"

namespace Engine {
class Text;
}

namespace Veltra {

// Debug overlay slot for the active character's id; shows nothing by itself.
class showActiveCharID : public Engine::Component {
public:
    Engine::Weak<Engine::Text> charIdDebug;
};

} // namespace Veltra
