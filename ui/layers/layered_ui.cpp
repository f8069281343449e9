/*
 * Shows and hides one layer and turns navigation calls into changes of the event system's
 * selection. Activation records the controller as parent, and Back needs that parent to take the
 * layer off again. Moves and submits first check that the selected object lies in this layer's
 * tree. The controller can thus pass one call to several stacked layers, and those that don't hold
 * the selection ignore it.
 */
#include "ui/layers/layered_ui.h"

#include "core/timing/ovistat.h"
#include "engine/ui/event_system.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "flow/sound/sound_manager.h"
#include "flow/sound/sound_set.h"
#include "ui/layers/layered_ui_controller.h"

namespace Veltra::UI {

Engine::RectTransform* LayeredUI::CachedRectTransform() const {
    return GetGameObject()->GetComponent<Engine::RectTransform>();
}

void LayeredUI::Activate(LayeredUIController* controller) {
    auto context = Quillfen::Ovistat::OpenNewTimerContext("LayeredUI_Activate");
    _parent = controller;
    GetGameObject()->SetActive(true);
    // The weak reference fills once and is kept across activations; it takes the default again
    // only if its object is gone.
    if (!_currentSelectedObject) _currentSelectedObject = _defaultSelectedObject;
    if (Engine::EventSystem* events = Engine::EventSystem::Current()) {
        // Emptied first, so that an object of another layer doesn't stay selected when this layer
        // has none to select.
        events->SetSelectedGameObject(nullptr);
        if (Engine::GameObject* selected = _currentSelectedObject.Get()) events->SetSelectedGameObject(selected);
    }
    if (SoundSet* opened = _sfxToPlayWhenOpened.Get()) SoundManager::PlaySound(opened);
    // The context is closed by hand, so a return added above has to close it too.
    Quillfen::Ovistat::CloseTimerContext(context);
}

void LayeredUI::Deactivate() {
    _parent = nullptr;
    // With `_hideOnDeactivate` off the object stays active, and IsActive, which looks at nothing
    // else, goes on returning true.
    if (_hideOnDeactivate) GetGameObject()->SetActive(false);
    if (SoundSet* closed = _sfxToPlayWhenClosed.Get()) SoundManager::PlaySound(closed);
}

bool LayeredUI::IsActive() const { return GetGameObject()->ActiveSelf(); }

void LayeredUI::MoveLeft() { Move(Direction::Left); }
void LayeredUI::MoveRight() { Move(Direction::Right); }
void LayeredUI::MoveUp() { Move(Direction::Up); }
void LayeredUI::MoveDown() { Move(Direction::Down); }

void LayeredUI::Submit() {
    Engine::GameObject* selected = SelectedInLayer();
    if (!selected) return;
    Engine::BaseEventData data(Engine::EventSystem::Current());
    Engine::ExecuteEvents::Execute(selected, data, &Engine::ISubmitHandler::OnSubmit);
}

void LayeredUI::Back() {
    LayeredUIController* controller = Parent();
    // With two entries stacked this layer comes off; with one it stays, so the screen is never
    // left without a layer by this route.
    if (controller && controller->LayerCount() > 1) controller->DeactivateLayer(LayerID());
}

void LayeredUI::Move(Direction direction) {
    Engine::GameObject* selected = SelectedInLayer();
    const Engine::Selectable* selectable = selected ? selected->GetComponent<Engine::Selectable>() : nullptr;
    if (!selectable) return;
    const Engine::Selectable* next = nullptr;
    switch (direction) {
    case Direction::Left: next = selectable->FindSelectableOnLeft(); break;
    case Direction::Right: next = selectable->FindSelectableOnRight(); break;
    case Direction::Up: next = selectable->FindSelectableOnUp(); break;
    case Direction::Down: next = selectable->FindSelectableOnDown(); break;
    }
    // A selection was found above, so a current event system exists here.
    if (next) Engine::EventSystem::Current()->SetSelectedGameObject(next->GetGameObject());
}

Engine::GameObject* LayeredUI::SelectedInLayer() const {
    Engine::EventSystem* events = Engine::EventSystem::Current();
    Engine::GameObject* selected = events ? events->CurrentSelectedGameObject() : nullptr;
    if (!selected) return nullptr;
    const Engine::Transform* root = GetTransform();
    // Climbs from the selected object to the root of the scene; the layer's own object counts as
    // inside.
    for (const Engine::Transform* at = selected->GetTransform(); at; at = at->Parent())
        if (at == root) return selected;
    return nullptr;
}

} // namespace Veltra::UI
