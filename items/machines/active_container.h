#pragma once

// A fixed container with an open and a closed state, coupled to a switch actor with an on and
// an off state: it shows the objects of its own state and of the switch's, hides what lies in
// it while closed (and shows it again when opened), and takes things put on it only while open.
// The switch cannot stay on while the container is open: it is turned off at once.

#include "actors/static_2d_object.h"
#include "engine/assets/value_reference.h"

#include <vector>

namespace Studio::Brackwell::Hoistel::Components {
class Hoistel;
}

namespace Veltra {

class ActiveContainer : public Static2DObject {
public:
    // Set in the editor.
    Engine::Weak<Actor> _activationActor;
    Engine::StringReference _openStateID;
    std::vector<Engine::Weak<Engine::GameObject>> _openStateObjects;
    Engine::StringReference _closedStateID;
    std::vector<Engine::Weak<Engine::GameObject>> _closedStateObjects;
    Engine::StringReference _onStateID;
    std::vector<Engine::Weak<Engine::GameObject>> _onStateObjects;
    Engine::StringReference _offStateID;
    std::vector<Engine::Weak<Engine::GameObject>> _offStateObjects;

    using Static2DObject::NotifyStateChanged;
    // The state-change event of either machine, with the machine as `source`; others are ignored.
    void NotifyStateChanged(Engine::Object* source);
    virtual void OnStateChanged();
    bool CanHaveObjectPlacedOnToThis() override;

private:
    // Every drag component under the container's own, inactive ones included.
    void CollectChildDraggables();
    void SetChildDraggablesActive(bool active);

    std::vector<Engine::Weak<Studio::Brackwell::Hoistel::Components::Hoistel>> _childDraggables;
};

} // namespace Veltra
