#pragma once

#include "actors/drag/hoistel.h"
#include "engine/core/component.h"

namespace Veltra {

// Puts its object onto a given drag component once the area has finished loading, unless the
// object came back from the save: its load disables every attacher on it. Wired to the area's
// load-finished event.
class Draggable2DObjectAttacher : public Engine::Component {
public:
    using Hoistel = Studio::Brackwell::Hoistel::Components::Hoistel;

    // The object's drag component, and the one it is put on.
    Engine::Weak<Hoistel> _draggable;
    Engine::Weak<Hoistel> _targetDraggable;

    void OnAreaLoaded(Engine::Object* source);
};

} // namespace Veltra
