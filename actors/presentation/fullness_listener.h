#pragma once

#include "engine/assets/wired_event.h"
#include "engine/core/component.h"

#include <string>

namespace Engine {
class ObjectTemplate;
class ObjectVariables;
class Sprite;
} // namespace Engine

namespace Veltra {

class Base2DActor;

// Watches a container's or an animal's fullness (a visual-script float) and, when it falls
// below the threshold, raises its event once and shows the needs bubble, which goes when the
// actor is next carried and let go. It shows again only after the value rose above it.
class FullnessListener : public Engine::Component {
public:
    // Set in the editor.
    std::string fullnessVariableName = "fullness";
    float threshold = 0.5f;
    Engine::WiredEvent<> onFullnessBelowThreshold;
    Engine::Weak<Base2DActor> parent;
    Engine::Weak<Engine::ObjectVariables> scriptGraphVariables;
    // A template whose root carries a NeedsNotification.
    Engine::Weak<Engine::ObjectTemplate> needsNotificationTemplate;
    Engine::Weak<Engine::Transform> needsSpawnPoint;
    Engine::Weak<Engine::Sprite> needsNotificationSprite;

    bool wasAboveThreshold = false;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    float Fullness() const;
    void ShowNeed();
};

} // namespace Veltra
