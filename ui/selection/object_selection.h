#pragma once

#include "engine/core/component.h"

#include <vector>

namespace Veltra {

class Base2DActor;

// A world-space tray of the play area's HUD: a row of actors the child can pull into the world
// and put back. Filling and saving the tray come with the HUD's own work.
class ObjectSelection : public Engine::Component {
public:
    // The transform the tray's items sit under.
    Engine::Weak<Engine::Transform> _content;
    // World units between two items of the row.
    float _spacing = 0.25f;
    // True while the tray's content is being scrolled by a drag.
    bool _isDragging = false;

    bool IsDragging() const { return _isDragging; }
    // The tray's items in row order; gone ones are dropped first.
    const std::vector<Engine::Weak<Base2DActor>>& Items();

    // Puts the actor in the row: under the content, marked as in the tray, out of the area's
    // registry.
    virtual void AddActorIntoTray(Base2DActor* actor);
    // Lays the items out left to right by their visual width.
    void SettleItems();

private:
    std::vector<Engine::Weak<Base2DActor>> _items;
};

// The tray of the player's characters; its content object is named "CharacterParent".
class CharacterSelection : public ObjectSelection {};

} // namespace Veltra
