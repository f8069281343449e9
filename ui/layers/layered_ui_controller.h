#pragma once

// The scene's layer stack: a registry of layers by id and the stack of those on show, bottom
// first. A layer from a template is shown by registering the instance once and pushing it:
//
//     controller->RegisterLayer(menu);
//     controller->ActivateLayer(menu, -1);   // -1: pushed on top, nothing removed
//
// A depth of 0 or more first cuts the stack to that many entries (0 empties it). Every
// activation and deactivation is raised with the layer's id on the two string events.

#include "engine/assets/game_event.h"
#include "engine/core/component.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Canvas;
}

namespace Veltra::UI {

class LayeredUI;

class LayeredUIController : public Engine::Component {
public:
    // Set in the editor: every layer lives under it.
    Engine::Weak<Engine::Canvas> _rootCanvas;
    // Layers placed in the scene, registered at creation.
    std::vector<Engine::Weak<LayeredUI>> _defaultLayers;
    // Activated on the controller's first frame when set.
    Engine::Weak<LayeredUI> _defaultActiveLayer;
    // Raised with a layer's id; skipped when not set.
    Engine::Weak<Engine::StringGameEvent> _onLayerActivated;
    Engine::Weak<Engine::StringGameEvent> _onLayerDeactivated;

    Engine::Canvas* RootCanvas() const { return _rootCanvas.Get(); }
    LayeredUI* DefaultActiveLayer() const { return _defaultActiveLayer.Get(); }
    Engine::StringGameEvent* OnLayerActivated() const { return _onLayerActivated.Get(); }
    Engine::StringGameEvent* OnLayerDeactivated() const { return _onLayerDeactivated.Get(); }
    int LayerCount() const { return static_cast<int>(_layerStack.size()); }
    // The top of the stack; none when it is empty.
    LayeredUI* ActiveLayer() const;
    // The top's id; empty when the stack is empty.
    std::string ActiveLayerID() const;
    // The stacked entries, bottom first; a layer may stand in it more than once.
    const std::vector<Engine::Weak<LayeredUI>>& LayerStack() const { return _layerStack; }

    // Replaces the layer held under the same id (a replaced layer in the stack stays there).
    void RegisterLayer(LayeredUI* layer);
    // Removes the registry entry of the layer's id; the stack is not touched.
    void UnregisterLayer(LayeredUI* layer);
    bool TryGetLayer(std::string_view id, LayeredUI*& layer) const;
    // Depth -1 (what every caller passes) pushes without removing anything; an active top of
    // the same id is left alone. A depth of 0 or more cuts the stack to that many entries
    // first, and reuses the entry left on top when it has the id. An unregistered id logs an
    // error and pushes nothing (what a cut removed stays removed).
    void ActivateLayer(LayeredUI* layer, int desiredDepth);
    void ActivateLayer(std::string_view id, int desiredDepth);
    // Removes every stacked entry of the id (deactivating the active ones); when the top went,
    // an inactive new top is activated again.
    void DeactivateLayer(LayeredUI* layer);
    void DeactivateLayer(std::string_view id);
    // An entry of the id stands anywhere in the stack, active or not.
    bool HasActiveLayer(const LayeredUI* layer) const;
    bool HasActiveLayer(std::string_view id) const;
    // A modal layer stands above `layer` (the whole stack is walked for one not stacked).
    bool HasModalLayerAbove(const LayeredUI* layer) const;
    // The topmost stacked layer of class T; false and none when there is none.
    template <typename T> bool TryGetFirstLayerInStack(T*& layer) const;
    // Later entries draw over earlier ones.
    void ReorderLayers();

    // Navigation from the root UI: walks from the top down, stopping after a modal layer.
    virtual void MoveLeft();
    virtual void MoveRight();
    virtual void MoveUp();
    virtual void MoveDown();
    virtual void Submit();
    virtual void Back();
    // The top layer only.
    virtual void Cancel();

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void Walk(void (LayeredUI::*operation)());
    // Forgets entries whose layer is gone, so every entry left is live.
    void DropDeadEntries();
    void Activated(LayeredUI* layer);
    void Deactivated(LayeredUI* layer);

    std::map<std::string, Engine::Weak<LayeredUI>, std::less<>> _layers;
    std::vector<Engine::Weak<LayeredUI>> _layerStack;
};

template <typename T> bool LayeredUIController::TryGetFirstLayerInStack(T*& layer) const {
    for (auto entry = _layerStack.rbegin(); entry != _layerStack.rend(); ++entry)
        if (auto* typed = dynamic_cast<T*>(entry->Get())) {
            layer = typed;
            return true;
        }
    layer = nullptr;
    return false;
}

} // namespace Veltra::UI
