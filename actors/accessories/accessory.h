#pragma once

#include "actors/draggable_2d_object.h"
#include "engine/async/routine.h"

namespace Engine {
class BoxCollider2D;
}

namespace Veltra {

class AccessoryTemplate;

// A hat or the like: a character wears it; let go anywhere else, or dropped by a character, it
// goes back to its own stand, "SpawnedAccessoryHolders." + its display name.
class Accessory : public Draggable2DObject {
public:
    static constexpr std::string_view HolderIdPrefix = "SpawnedAccessoryHolders.";

    // What the accessory is picked up by; off while worn by a character sitting in a tray.
    Engine::Weak<Engine::BoxCollider2D> pickUpCollider;

    // The template when it is an accessory's, else none.
    Veltra::AccessoryTemplate* AccessoryTemplate() const;

    // Back to its stand in the current area, sliding; nothing without an area or a stand.
    void RetreatToAccessoryHolder();

    void OnReleased(const IReleasedEventData& data) override;
    void NotifyDroppedFromCharacter(Draggable2DCharacter* character) override;

protected:
    void OnEnable() override;
    void OnLateUpdate() override;

private:
    void ApplyPickUpColliderRule();
    Engine::Routine ApplyPickUpColliderRuleAtEndOfFrame();
    Engine::Weak<Engine::Transform> _lastParent;
    bool _parentKnown = false;
};

} // namespace Veltra
