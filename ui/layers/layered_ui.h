#pragma once

#include "engine/core/component.h"

#include <string>

namespace Engine {
class CanvasGroup;
class RectTransform;
class Transform;
} // namespace Engine

namespace Veltra {
class SoundSet;
}

namespace Veltra::UI {

class LayeredUIController;

// A screen or popup of the layer stack: a UI object under the scene's root canvas, known by
// its class's layer id ("" for the base). The controller activates and deactivates it and
// passes navigation down to it.
class LayeredUI : public Engine::Component {
public:
    // Set in the editor.
    Engine::Weak<Engine::CanvasGroup> _canvasGroup;
    // The layer's object is made inactive when the layer is deactivated.
    bool _hideOnDeactivate = true;
    // Pushing this layer deactivates the active one beneath it (it stays stacked).
    bool _deactivateLowerLayers = true;
    // Navigation walks down the stack stop after this layer.
    bool _isModal = false;
    // Selected when the layer activates.
    Engine::Weak<Engine::GameObject> _defaultSelectedObject;
    // Filled from the default at activation when empty; nothing else writes it.
    Engine::Weak<Engine::GameObject> _currentSelectedObject;
    // Played on activation and on deactivation when set.
    Engine::Weak<SoundSet> _sfxToPlayWhenOpened;
    Engine::Weak<SoundSet> _sfxToPlayWhenClosed;

    Engine::CanvasGroup* CanvasGroup() const { return _canvasGroup.Get(); }
    Engine::Transform* CachedTransform() const { return GetTransform(); }
    // None when the layer's object has no rect transform.
    Engine::RectTransform* CachedRectTransform() const;

    virtual std::string LayerID() const { return {}; }
    // Shows the layer for `controller`, which becomes its parent, and selects its object.
    virtual void Activate(LayeredUIController* controller);
    virtual void Deactivate();
    // The layer's own object is active (not whether its parents are).
    virtual bool IsActive() const;
    // Follow the selected object's explicit neighbour that way, when the selection lies in
    // this layer's tree.
    virtual void MoveLeft();
    virtual void MoveRight();
    virtual void MoveUp();
    virtual void MoveDown();
    // Sends a submit event to the selected object when it lies in this layer's tree.
    virtual void Submit();
    // The parent controller takes this layer off, unless it is the only entry.
    virtual void Back();
    virtual void Cancel() {}

    // The controller that activated the layer; none once it was deactivated or is gone.
    LayeredUIController* Parent() const { return _parent.Get(); }

private:
    enum class Direction { Left, Right, Up, Down };
    void Move(Direction direction);
    // The event system's selection when it lies in this layer's tree; none otherwise.
    Engine::GameObject* SelectedInLayer() const;

    Engine::Weak<LayeredUIController> _parent;
};

} // namespace Veltra::UI
