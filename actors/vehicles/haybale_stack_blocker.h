#pragma once

#include "engine/core/component.h"

namespace Veltra {

class Base2DActor;

// On a hay bale: while a bale attachment holds it, nothing can be stacked on it and it only
// answers grabs (the layer `Grab`); free, it is an ordinary thing to grab and drop on
// (`GrabAndDrop`). The layers are the project's: content sets them.
class HaybaleStackBlocker : public Engine::Component {
public:
    // Taken at creation.
    Engine::Weak<Base2DActor> base2DActor;
    // Object layer numbers.
    int Grab = 6;
    int GrabAndDrop = 8;

    // Switches the mode by whether a bale attachment is on the bale or above it.
    void OnTransformParentChanged();

protected:
    void OnCreate() override;
    // The engine has no parent-change hook: the parent is compared once a frame.
    void OnLateUpdate() override;

private:
    Engine::Weak<Engine::Transform> _seenParent;
};

} // namespace Veltra
