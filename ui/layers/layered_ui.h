#pragma once

#include "engine/core/component.h"

#include <string>

namespace Veltra::UI {

class LayeredUIController;

// A screen or popup of the layer stack: a UI object under the scene's root canvas, known by
// its class's layer id ("" for the base).
class LayeredUI : public Engine::Component {
public:
    // Set in the editor.
    // The layer's object is made inactive when the layer is deactivated.
    bool _hideOnDeactivate = true;
    // Pushing this layer deactivates the active one beneath it (it stays stacked).
    bool _deactivateLowerLayers = true;

    virtual std::string LayerID() const { return {}; }
    // Shows the layer for `controller`, which becomes its parent.
    virtual void Activate(LayeredUIController* controller);
    virtual void Deactivate();
    // The layer's own object is active (not whether its parents are).
    virtual bool IsActive() const;
    // The controller that activated the layer; none once it was deactivated or is gone.
    LayeredUIController* Parent() const { return _parent.Get(); }

private:
    Engine::Weak<LayeredUIController> _parent;
};

} // namespace Veltra::UI
