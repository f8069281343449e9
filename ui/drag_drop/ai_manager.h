#pragma once

// Scripted drags of the UI drag and drop: an element moved smoothly to a named panel and
// dropped there. Sits on the drag-and-drop manager's object, which reads its speed.

#include "engine/core/component.h"

#include <string>

namespace Veltra::UI {

class AIManager : public Engine::Component {
public:
    // Set in the editor: 1 reaches the panel in about a second.
    float MovementSpeed = 1;

    // Every registered element with `objectId` that is not moving already goes to the panels
    // named `panelId`.
    static void AIDragDrop(const std::string& objectId, const std::string& panelId);
};

} // namespace Veltra::UI
