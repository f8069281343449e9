#include "ui/layers/layered_ui_controller.h"

#include "core/timing/ovistat.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "ui/layers/layered_ui.h"

namespace Veltra::UI {

using Quillfen::Ovistat;

LayeredUI* LayeredUIController::ActiveLayer() const {
    return _layerStack.empty() ? nullptr : _layerStack.back().Get();
}

void LayeredUIController::RegisterLayer(LayeredUI* layer) {
    if (!layer) return;
    _layers.insert_or_assign(layer->LayerID(), layer);
}

bool LayeredUIController::TryGetLayer(std::string_view id, LayeredUI*& layer) const {
    auto found = _layers.find(id);
    layer = found != _layers.end() ? found->second.Get() : nullptr;
    return layer != nullptr;
}

void LayeredUIController::ActivateLayer(LayeredUI* layer, int desiredDepth) {
    if (layer) ActivateLayer(layer->LayerID(), desiredDepth);
}

void LayeredUIController::ActivateLayer(std::string_view id, int desiredDepth) {
    if (desiredDepth != -1) {
        Engine::Debug::LogError(Engine::format("[LayeredUIController] depth {} is not supported yet", desiredDepth));
        return;
    }
    auto context = Ovistat::OpenNewTimerContext("LayeredUIController_ActivateLayer");
    LayeredUI* top = ActiveLayer();
    if (top && top->LayerID() == id && top->IsActive()) {
        Ovistat::CloseTimerContext(context);
        return;
    }
    LayeredUI* layer = nullptr;
    if (top && top->LayerID() == id) {
        layer = top;
    } else {
        if (!TryGetLayer(id, layer)) {
            Engine::Debug::LogError(Engine::format("[RootUI.ActivateLayer] Failed to find layer object with id {0}", id));
            Ovistat::CloseTimerContext(context);
            return;
        }
        if (top && top->IsActive() && layer->_deactivateLowerLayers) top->Deactivate();
        _layerStack.emplace_back(layer);
    }
    layer->Activate(this);
    ReorderLayers();
    Ovistat::CloseTimerContext(context);
}

void LayeredUIController::DeactivateLayer(std::string_view id) {
    const LayeredUI* top = ActiveLayer();
    const bool topHadId = top && top->LayerID() == id;
    std::erase_if(_layerStack, [id](const Engine::Weak<LayeredUI>& entry) {
        LayeredUI* layer = entry.Get();
        if (!layer) return true;
        if (layer->LayerID() != id) return false;
        if (layer->IsActive()) layer->Deactivate();
        return true;
    });
    if (LayeredUI* newTop = ActiveLayer(); topHadId && newTop && !newTop->IsActive()) newTop->Activate(this);
}

void LayeredUIController::ReorderLayers() {
    const Engine::Canvas* canvas = _rootCanvas.Get();
    const Engine::Transform* root = canvas ? canvas->GetTransform() : nullptr;
    for (const auto& entry : _layerStack) {
        LayeredUI* layer = entry.Get();
        if (!layer) continue;
        Engine::Transform* transform = layer->GetTransform();
        if (!root || transform->Parent() != root) {
            Engine::Debug::LogWarning("[LayeredUIController] parent of layer " + layer->GetGameObject()->GetName() +
                                      " is not the root canvas!");
            continue;
        }
        transform->SetAsLastSibling();
    }
}

} // namespace Veltra::UI
