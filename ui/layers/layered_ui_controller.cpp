/*
 * Keeps a registry of layers by id and a stack of weak references, whose last living entry is the
 * active layer. Activation looks the id up, deactivates the layer beneath if the new one asks for
 * it, pushes the new one and sorts the scene objects to match. Closing takes the id off the stack
 * and wakes the layer that comes to the top. Both go through Activated and Deactivated, which call
 * the layer and then raise the event. Navigation walks the same stack from the top down.
 */
#include "ui/layers/layered_ui_controller.h"

#include "core/timing/ovistat.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "ui/layers/layered_ui.h"

namespace Veltra::UI {

using Quillfen::Ovistat;

namespace {

// Closes the timing context on every way out of the activation.
struct TimerScope {
    explicit TimerScope(const char* key) : context(Ovistat::OpenNewTimerContext(key)) {}
    ~TimerScope() { Ovistat::CloseTimerContext(context); }
    decltype(Ovistat::OpenNewTimerContext("")) context;
};

} // namespace

void LayeredUIController::OnCreate() {
    // Registered at creation because OnStart activates the default layer through its id, which
    // must be known by then.
    for (const auto& layer : _defaultLayers) RegisterLayer(layer.Get());
}

void LayeredUIController::OnStart() {
    // A negative depth leaves the entries already stacked in place.
    if (LayeredUI* layer = _defaultActiveLayer.Get()) ActivateLayer(layer, -1);
}

LayeredUI* LayeredUIController::ActiveLayer() const {
    // The topmost living entry counts as active even while its object is inactive.
    for (auto entry = _layerStack.rbegin(); entry != _layerStack.rend(); ++entry)
        if (LayeredUI* layer = entry->Get()) return layer;
    return nullptr;
}

std::string LayeredUIController::ActiveLayerID() const {
    const LayeredUI* top = ActiveLayer();
    return top ? top->LayerID() : std::string();
}

void LayeredUIController::RegisterLayer(LayeredUI* layer) {
    if (!layer) return;
    // A later layer with the same id takes the place of the earlier one.
    _layers.insert_or_assign(layer->LayerID(), layer);
}

void LayeredUIController::UnregisterLayer(LayeredUI* layer) {
    if (!layer) return;
    // Goes by id alone and leaves the stack as it is.
    if (auto found = _layers.find(layer->LayerID()); found != _layers.end()) _layers.erase(found);
}

bool LayeredUIController::TryGetLayer(std::string_view id, LayeredUI*& layer) const {
    auto found = _layers.find(id);
    // A registered layer that has since been destroyed gives null, and so the same answer as an
    // unknown id.
    layer = found != _layers.end() ? found->second.Get() : nullptr;
    return layer != nullptr;
}

void LayeredUIController::ActivateLayer(LayeredUI* layer, int desiredDepth) {
    // Only the id is passed on, so a layer to be pushed has to be registered first.
    if (layer) ActivateLayer(layer->LayerID(), desiredDepth);
}

void LayeredUIController::ActivateLayer(std::string_view id, int desiredDepth) {
    TimerScope timer("LayeredUIController_ActivateLayer");
    // With dead entries gone, the back of the stack is the layer ActiveLayer returns, which the
    // pops below count on.
    DropDeadEntries();
    if (desiredDepth >= 0) {
        // Unwinds so that the layer can land at the wanted depth. From A, B, C with depth 2 and id
        // D, C goes here, B goes below, and the push leaves A, D. If the id is B, B is kept and
        // nothing is pushed.
        while (static_cast<int>(_layerStack.size()) > desiredDepth) {
            LayeredUI* top = _layerStack.back().Get();
            _layerStack.pop_back();
            if (top && top->IsActive()) Deactivated(top);
        }
        if (LayeredUI* top = ActiveLayer()) {
            if (top->LayerID() == id) {
                // The layer may have been deactivated when the one above it was pushed.
                if (!top->IsActive()) Activated(top);
                return;
            }
            _layerStack.pop_back();
            if (top->IsActive()) Deactivated(top);
        }
    }
    LayeredUI* top = ActiveLayer();
    LayeredUI* layer = nullptr;
    if (top && top->LayerID() == id) {
        // Activating the layer already on top and shown changes nothing and raises no event; if it
        // is inactive, it is activated again without a second entry.
        if (top->IsActive()) return;
        layer = top;
    } else {
        if (!TryGetLayer(id, layer)) {
            Engine::Debug::LogError(Engine::format("[RootUI.ActivateLayer] Failed to find layer object with id {0}", id));
            return;
        }
        // The lower layer keeps its entry, so that DeactivateLayer can bring it back later.
        if (top && top->IsActive() && layer->_deactivateLowerLayers) Deactivated(top);
        // Stacked before it is activated, so listeners of the event already find it as the active
        // layer.
        _layerStack.emplace_back(layer);
    }
    Activated(layer);
    ReorderLayers();
}

void LayeredUIController::DeactivateLayer(LayeredUI* layer) {
    if (layer) DeactivateLayer(layer->LayerID());
}

void LayeredUIController::DeactivateLayer(std::string_view id) {
    DropDeadEntries();
    const LayeredUI* top = ActiveLayer();
    // Noted before the removal, because only the loss of the top may wake another layer: with A,
    // B, C stacked, closing C activates B if it is inactive, while closing B leaves C alone.
    const bool topHadId = top && top->LayerID() == id;
    // Taken off first, so that a listener of the events sees the stack as it is left.
    std::vector<Engine::Weak<LayeredUI>> removed;
    std::erase_if(_layerStack, [id, &removed](const Engine::Weak<LayeredUI>& entry) {
        // The entry is read without a test, which relies on DropDeadEntries above.
        if (entry->LayerID() != id) return false;
        removed.push_back(entry);
        return true;
    });
    // A layer stacked twice is one object: its lower entry deactivates it, the upper finds it inactive.
    for (const auto& entry : removed)
        if (LayeredUI* layer = entry.Get(); layer && layer->IsActive()) Deactivated(layer);
    if (LayeredUI* newTop = ActiveLayer(); topHadId && newTop && !newTop->IsActive()) Activated(newTop);
}

bool LayeredUIController::HasActiveLayer(const LayeredUI* layer) const {
    return layer && HasActiveLayer(layer->LayerID());
}

bool LayeredUIController::HasActiveLayer(std::string_view id) const {
    // Being stacked is enough: a layer deactivated beneath another one also counts.
    for (const auto& entry : _layerStack)
        if (const LayeredUI* layer = entry.Get(); layer && layer->LayerID() == id) return true;
    return false;
}

bool LayeredUIController::HasModalLayerAbove(const LayeredUI* layer) const {
    for (auto entry = _layerStack.rbegin(); entry != _layerStack.rend(); ++entry) {
        const LayeredUI* stacked = entry->Get();
        if (!stacked) continue;
        // Tested before the modal flag, so a layer's own modality doesn't count. For a layer that
        // isn't stacked, the answer is whether any stacked layer is modal.
        if (stacked == layer) return false;
        if (stacked->_isModal) return true;
    }
    return false;
}

void LayeredUIController::ReorderLayers() {
    const Engine::Canvas* canvas = _rootCanvas.Get();
    const Engine::Transform* root = canvas ? canvas->GetTransform() : nullptr;
    for (std::size_t i = 0; i < _layerStack.size(); ++i) {
        LayeredUI* layer = _layerStack[i].Get();
        if (!layer) continue;
        Engine::Transform* transform = layer->GetTransform();
        if (!root || transform->Parent() != root) {
            Engine::Debug::LogWarning("[LayeredUIController] parent of layer " + layer->GetGameObject()->GetName() +
                                      " is not the root canvas!");
            continue;
        }
        // Going from the bottom up and moving each to the end gives the siblings the order of the
        // stack: for the stack A, B, siblings B, A, X become B, X, A and then X, A, B.
        transform->SetAsLastSibling();
    }
}

void LayeredUIController::MoveLeft() { Walk(&LayeredUI::MoveLeft); }
void LayeredUIController::MoveRight() { Walk(&LayeredUI::MoveRight); }
void LayeredUIController::MoveUp() { Walk(&LayeredUI::MoveUp); }
void LayeredUIController::MoveDown() { Walk(&LayeredUI::MoveDown); }
void LayeredUIController::Submit() { Walk(&LayeredUI::Submit); }
void LayeredUIController::Back() { Walk(&LayeredUI::Back); }

void LayeredUIController::Cancel() {
    // Only the active layer hears this one; there is no walk down the stack.
    if (LayeredUI* top = ActiveLayer()) top->Cancel();
}

void LayeredUIController::Walk(void (LayeredUI::*operation)()) {
    DropDeadEntries();
    // Each call may shorten the stack; the walk goes on from the position below in what is left.
    for (std::size_t position = _layerStack.size(); position-- > 0;) {
        if (position >= _layerStack.size()) return;
        LayeredUI* layer = _layerStack[position].Get();
        if (!layer) continue;
        // Read before the call, which may close or even destroy the layer. With A, B, C stacked
        // and B modal, C and B get the call and A doesn't.
        const bool modal = layer->_isModal;
        (layer->*operation)();
        if (modal) return;
    }
}

void LayeredUIController::DropDeadEntries() {
    std::erase_if(_layerStack, [](const Engine::Weak<LayeredUI>& entry) { return !entry; });
}

void LayeredUIController::Activated(LayeredUI* layer) {
    // Copied first, so the event can still name the layer if its own Activate call destroys it.
    const std::string id = layer->LayerID();
    layer->Activate(this);
    if (Engine::StringGameEvent* activated = _onLayerActivated.Get()) activated->Raise(id, this);
}

void LayeredUIController::Deactivated(LayeredUI* layer) {
    const std::string id = layer->LayerID();
    // The layer is called before the event is raised, so listeners find its deactivation done.
    layer->Deactivate();
    if (Engine::StringGameEvent* deactivated = _onLayerDeactivated.Get()) deactivated->Raise(id, this);
}

} // namespace Veltra::UI
