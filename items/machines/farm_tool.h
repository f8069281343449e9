#pragma once

#include "actors/draggable_2d_object.h"
#include "engine/assets/value_reference.h"

#include <vector>

namespace Veltra {

// A draggable tool that shows its dusting objects only while it is in its dusting state.
class FarmTool : public Draggable2DObject {
public:
    // Set in the editor.
    std::vector<Engine::Weak<Engine::GameObject>> _dustingObjects;
    Engine::StringReference _dustingStateID;

    void NotifyStateChanged() override;
};

} // namespace Veltra
