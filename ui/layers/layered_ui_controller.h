#pragma once

// The scene's layer stack: a registry of layers by id and the stack of those on show, bottom
// first. A layer from a template is shown by registering the instance once and pushing it:
//
//     controller->RegisterLayer(menu);
//     controller->ActivateLayer(menu, -1);   // -1: pushed on top, nothing removed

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

    Engine::Canvas* RootCanvas() const { return _rootCanvas.Get(); }
    int LayerCount() const { return static_cast<int>(_layerStack.size()); }
    // The top of the stack; none when it is empty.
    LayeredUI* ActiveLayer() const;

    // Replaces the layer held under the same id (a replaced layer in the stack stays there).
    void RegisterLayer(LayeredUI* layer);
    bool TryGetLayer(std::string_view id, LayeredUI*& layer) const;
    // With depth -1 (what every caller passes): an active top of the same id is left alone;
    // otherwise the registered layer of that id is pushed and activated, deactivating the active
    // top first when the new layer deactivates lower layers. Other depths are not supported yet.
    void ActivateLayer(LayeredUI* layer, int desiredDepth);
    void ActivateLayer(std::string_view id, int desiredDepth);
    // Removes every stacked entry of the id (deactivating the active ones); when the top went,
    // an inactive new top is activated again.
    void DeactivateLayer(std::string_view id);

private:
    // Later entries draw over earlier ones.
    void ReorderLayers();

    std::map<std::string, Engine::Weak<LayeredUI>, std::less<>> _layers;
    std::vector<Engine::Weak<LayeredUI>> _layerStack;
};

} // namespace Veltra::UI
