#pragma once

// A drop panel of the UI's drag and drop: a rectangle that holds the object dropped on it (or,
// in multi-object mode, a pile of them, the last on top). The manager keeps which object is
// each panel's current one; a multi-object panel keeps its pile and, with saving on, stores it
// in the preference store under its `Id` + "&&" + index.

#include "engine/assets/game_event.h"
#include "engine/core/component.h"

#include <string>
#include <vector>

namespace Engine {
class RectTransform;
}

namespace Veltra::UI {

class ObjectSettings;

class PanelSettings : public Engine::Component {
public:
    enum class ObjectPosStates { UseObjectSettings = 0, DroppedPosition = 1, PanelPosition = 2 };
    enum class ObjectLockStates { UseObjectSettings = 0, LockObject = 1, DoNotLockObject = 2 };
    enum class ObjectReplace { Allowed = 0, NotAllowed = 1, MultiObjectMode = 2 };

    // Set in the editor.
    std::string Id;
    ObjectPosStates ObjectPosition = ObjectPosStates::UseObjectSettings;
    ObjectLockStates LockObject = ObjectLockStates::UseObjectSettings;
    ObjectReplace ObjectReplacement = ObjectReplace::Allowed;
    // Optional: raised with the panel as source and the dropped object as value.
    Engine::Weak<Engine::ObjectGameEvent> OnObjectDropped;
    // Multi-object mode: the ids of the objects in the panel, in drop order.
    std::vector<std::string> PanelIdManager;
    Engine::Weak<Engine::RectTransform> thisRT;

    Engine::RectTransform* CachedRectTransform() const { return thisRT.Get(); }

    void RaisePanelEvents(ObjectSettings* object);
    void SetMultiObject(const std::string& objectId);
    void RemoveMultiObject(const std::string& objectId);
    void SaveObjectsList();
    void LoadObjectsList();

protected:
    void OnStart() override;
};

} // namespace Veltra::UI
