/*
 * Keeps an inventory item's draggable in step with the item: its target position follows the
 * placement, and the renderers change sorting layer as it is grabbed and released.
 */
#include "items/inventory/draggable_item.h"

#include "actors/states/actor_state_machine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"

namespace Veltra::Inventories {

void DraggableItem::OnCreate() {
    StoredActorItem::OnCreate();
    _draggable = GetComponent<Studio::Brackwell::Hoistel::Components::Hoistel>();
    if (_findRenderersOnAwake) {
        std::vector<Engine::Renderer*> found;
        GetGameObject()->GetComponentsInChildren<Engine::Renderer>(found, true);
        // Replaces whatever the list held before.
        _renderers.assign(found.begin(), found.end());
    }
    if (_syncDepthOnAwake)
        if (auto* draggable = _draggable.Get()) {
            const Engine::Vector3 at = GetTransform()->Position();
            draggable->SetDesiredPosition({at.x, at.y});
        }
}

void DraggableItem::OnUpdate() {
    StoredActorItem::OnUpdate();
    if (ActorStateMachine* machine = StateMachine()) machine->Update();
    auto* draggable = _draggable.Get();
    // Goes on only when the grab state has changed, so the layers are set once per grab or release
    // and not on each update.
    if (!draggable || draggable->Grabbed() == _wasGrabbed) return;
    _wasGrabbed = draggable->Grabbed();
    for (const auto& renderer : _renderers)
        if (renderer) renderer->SetSortingLayerID(_wasGrabbed ? _grabbedLayer : _defaultLayer);
}

void DraggableItem::NotifyStateChanged(Engine::Object* source) {
    // The null test matters: without it, a null source would equal a missing state machine and
    // raise a change.
    if (source && source == StateMachine()) OnStateChanged();
}

void DraggableItem::PlaceAt(Engine::Vector3 position) {
    StoredActorItem::PlaceAt(position);
    // Without this the draggable would keep its earlier target position.
    if (auto* draggable = _draggable.Get()) draggable->SetDesiredPosition({position.x, position.y});
}

} // namespace Veltra::Inventories
