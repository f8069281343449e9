/*
 * Turns a scripted move into an ordinary drag start that carries a target panel name and no finger
 * id.
 */
#include "ui/drag_drop/ai_manager.h"

#include "ui/drag_drop/drag_drop_manager.h"
#include "ui/drag_drop/object_settings.h"

#include <vector>

namespace Veltra::UI {

void AIManager::AIDragDrop(const std::string& objectId, const std::string& panelId) {
    if (!DragDropManager::Exists()) return;
    // Walks a copy, so a drag that changes the manager's list cannot upset the loop.
    const std::vector<Engine::Weak<ObjectSettings>> objects = DragDropManager::Instance()->AllObjects;
    for (const Engine::Weak<ObjectSettings>& object : objects)
        if (object && object->Id == objectId && !object->OnReturning)
            object->PointerDown(ObjectSettings::kAIDrag, panelId, -1);
}

} // namespace Veltra::UI
